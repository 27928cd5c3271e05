/*
 * Follows the weapon bar through a wave as weapons are selected, spent and refilled. Selection
 * goes through taps and the UI hit test, while attacks and bonuses are direct calls to ChangPower
 * and Recive. A wave start takes each button's power from the player's profiles, and later changes
 * stay in the bar. The list of equipped weapons comes from game events, so it tells a weapon
 * really taken up from a button merely highlighted.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "ui/InGamePanel.h"
#include "ui/WeaponGroup.h"
#include "ui/WeaponItem.h"

namespace {

using W = WeaponType;

struct WeaponBarTest : ScreensFixture {
    WeaponGroup& Bar() { return *ui->InGamePanel->weaponGroup; }
    // The enum value doubles as the button's index, so the items must stand in WeaponType order.
    WeaponItem& Item(W type) { return *Bar().weaponItems[static_cast<size_t>(type)]; }
    std::string Power(W type) { return Item(type).txpower->text; }
    std::vector<std::string> Powers() {
        std::vector<std::string> out;
        for (auto& item : Bar().weaponItems) out.push_back(item->txpower->text);
        return out;
    }
    std::vector<bool> Highlights() {
        std::vector<bool> out;
        for (auto& item : Bar().weaponItems) out.push_back(item->bg->ActiveSelf());
        return out;
    }
    // The start of a wave, as play starts it.
    void StartWave() {
        // SetInfor equips the knife itself, so the record is cleared last and then holds only what
        // the test causes.
        ui->InGamePanel->SetInfor();
        Settle();
        equipped.clear();
    }
};

TEST_F(WeaponBarTest, AWaveStartsFromTheProfilesWithTheKnifeInHand) {
    ui->InGamePanel->SetInfor();
    // The knife's profile holds a power of 1, but its button shows the infinity sign because the
    // knife spends nothing.
    EXPECT_EQ(Powers(), (std::vector<std::string>{"∞", "30", "120", "60"}));
    EXPECT_EQ(Highlights(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Bar().IndexSelect(), 0);
    EXPECT_EQ(equipped, std::vector<W>{W::Army_Knife});
    EXPECT_EQ(weapons->weaponCurrent, W::Army_Knife);
}

TEST_F(WeaponBarTest, ATapOnAButtonEquipsItsWeaponEvenWhenAlreadySelected) {
    StartWave();
    Tap("minigun");
    EXPECT_EQ(equipped, std::vector<W>{W::M134});
    EXPECT_EQ(Bar().IndexSelect(), 2);
    EXPECT_EQ(Highlights(), (std::vector<bool>{false, false, true, false}));
    Tap("minigun");  // taken up again at the weapon start point
    Tap("flamethrower");
    EXPECT_EQ(equipped, (std::vector<W>{W::M134, W::M134, W::Mini_Flamegun}));
    EXPECT_EQ(Highlights(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(WeaponBarTest, APowerOfNDeliversNAttacksThenTheBarFallsBackToTheKnife) {
    // Has to be set before StartWave, which is when the bar reads the profiles. From 3, two
    // attacks leave 1.
    game->PlayerProfile.WeaponProfiles[2].Power = 3;
    StartWave();
    Tap("minigun");
    Bar().ChangPower();
    Bar().ChangPower();
    EXPECT_EQ(Power(W::M134), "1");
    EXPECT_EQ(Bar().IndexSelect(), 2);
    EXPECT_FALSE(Item(W::M134).Empty());
    // The third attack takes the power from 1 to 0, and the same call selects the knife again,
    // which adds the second equipped entry.
    Bar().ChangPower();
    // Spent: greyed, and it says so in place of the count.
    EXPECT_EQ(Power(W::M134), "Empty");
    EXPECT_TRUE(Item(W::M134).Empty());
    EXPECT_EQ(Item(W::M134).face->color, Item(W::M134).empty.face);
    EXPECT_EQ(Item(W::M134).icon->color, Item(W::M134).empty.icon);
    EXPECT_NE(Item(W::M134).empty.face, Item(W::M134).ready.face);
    EXPECT_EQ(Bar().IndexSelect(), 0);
    EXPECT_EQ(Highlights(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(equipped, (std::vector<W>{W::M134, W::Army_Knife}));

    Tap("minigun");  // spent: ignored
    EXPECT_EQ(equipped.size(), 2u);
    EXPECT_EQ(Bar().IndexSelect(), 0);

    for (int i = 0; i < 5; ++i) Bar().ChangPower();  // the knife spends nothing
    EXPECT_EQ(Power(W::Army_Knife), "∞");
    EXPECT_EQ(equipped.size(), 2u);

    Bar().Recive(W::M134, 2);  // a bonus makes it tappable again, in its own colours
    EXPECT_EQ(Item(W::M134).face->color, Item(W::M134).ready.face);
    EXPECT_EQ(Item(W::M134).icon->color, Item(W::M134).ready.icon);
    Tap("minigun");
    EXPECT_EQ(equipped.back(), W::M134);
    EXPECT_EQ(Power(W::M134), "2");
}

TEST_F(WeaponBarTest, BonusesAddPowerToTheirWeaponWithoutSwitching) {
    StartWave();
    Tap("pistol");
    equipped.clear();
    Bar().Recive(W::M134, 5);
    Bar().Recive(W::Colt, 2);  // the weapon in hand
    // The minigun goes from 120 to 125 and the pistol from 30 to 32.
    EXPECT_EQ(Powers(), (std::vector<std::string>{"∞", "32", "125", "60"}));
    EXPECT_EQ(Bar().IndexSelect(), 1);
    EXPECT_TRUE(equipped.empty());
    Bar().ChangPower();
    EXPECT_EQ(Power(W::Colt), "31");

    // A knife bonus shows a number in place of "∞"; the knife still spends nothing.
    Bar().Recive(W::Army_Knife, 3);
    // The profile's power of 1 still counts behind the infinity sign, so a bonus of 3 makes 4.
    EXPECT_EQ(Power(W::Army_Knife), "4");
    Tap("knife");
    Bar().ChangPower();
    EXPECT_EQ(Power(W::Army_Knife), "4");

    // A bonus as large as an int holds stops the power there instead of wrapping it negative.
    Bar().Recive(W::M134, std::numeric_limits<int32_t>::max());
    // The minigun already held 125, so the plain sum would pass the largest 32-bit value.
    EXPECT_EQ(Power(W::M134), "2147483647");
}

TEST_F(WeaponBarTest, TheNextWaveStartsAgainFromTheUntouchedProfiles) {
    StartWave();
    Tap("pistol");
    Bar().ChangPower();
    Bar().Recive(W::Mini_Flamegun, 10);
    // By now the bar holds 29 for the pistol and 70 for the flamethrower; the new start has to
    // bring back 30 and 60.
    StartWave();
    EXPECT_EQ(Powers(), (std::vector<std::string>{"∞", "30", "120", "60"}));
    EXPECT_EQ(Bar().IndexSelect(), 0);
    EXPECT_EQ(game->PlayerProfile.WeaponProfiles, Profiles());
}

TEST_F(WeaponBarTest, MissingProfilesAndUnknownBonusTypesAreLoggedNotFatal) {
    // Three profiles for four buttons leave the flamethrower, index 3, without one. It then
    // behaves like a spent weapon: it reads Empty and ignores taps.
    game->PlayerProfile.WeaponProfiles.resize(3);
    StartWave();
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "The player has no weapon profile for weapon bar button 3"));
    EXPECT_EQ(Power(W::Mini_Flamegun), "Empty");
    Tap("flamethrower");
    EXPECT_TRUE(equipped.empty());

    // 7 lies beyond the four buttons, so the call has to leave every count as it was instead of
    // indexing past the end.
    Bar().Recive(static_cast<W>(7), 5);
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "The weapon bar has no button 7 to add bonus power to"));
    EXPECT_EQ(Powers(), (std::vector<std::string>{"∞", "30", "120", "Empty"}));
}

}  // namespace
