/*
 * Buys weapon levels by tapping the home screen's upgrade cards, then compares the shop events,
 * coins, profile levels and card texts. The fixture extends the shared one and fills in its own
 * level table and prices after the base setup has created the game and the panels. The same test
 * runs on a portrait and a landscape canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "host/Canvas.h"
#include "ui/UpgradePanel.h"

namespace {

using W = WeaponType;

// The home screen's upgrade cards at a phone's and a desktop's size, tapped through the UI's hit
// test as the mouse and the first finger both reach it.
struct UpgradePanelTest : ScreensFixture, ::testing::WithParamInterface<host::Vec2> {
    std::vector<std::string> bought, refused;
    GameEvents::Handler::Token shop = 0;

    void SetUp() override {
        ScreensFixture::SetUp();
        ui->Owner().Get<host::Canvas>()->SetPixelSize(GetParam());
        for (W w : {W::Army_Knife, W::Colt, W::M134, W::Mini_Flamegun})
            game->WeaponData.Weapon[w].WeaponIndis = {WeaponIndi{w, 1, 0, 10, 0.1f}, WeaponIndi{w, 2, 0, 20, 0.1f}};
        // The first price buys level 2 and the second level 3. The table built above stops at
        // level 2, so the pistol has one upgrade to sell and the minigun a second one that cannot
        // be delivered.
        game->Upgrades.Prices[W::Colt] = {100};
        game->Upgrades.Prices[W::M134] = {150, 300};  // level 3 is not in the table
        shop = GameEvents::Raised().Subscribe([this](std::string_view e, const host::JsonValue& f) {
            if (e == "upgrade_bought") bought.push_back(f["weapon"].get<std::string>());
            if (e == "upgrade_refused") refused.push_back(f["reason"].get<std::string>());
        });
        Settle();
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        GameEvents::Raised().Unsubscribe(shop);
        ScreensFixture::TearDown();
    }
    UpgradePanel& Panel() { return *ui->HomePanel->Owner().Get<UpgradePanel>(); }
    std::string Note() { return Panel().note->text; }
};

TEST_P(UpgradePanelTest, ATapOnACardBuysItsNextLevelOrSaysWhyNot) {
    // 120 coins cover the pistol's 100 but not the minigun's 150, so one purse gives both a
    // refusal and a purchase.
    game->PlayerProfile.Coins = 120;
    Frames(1);
    EXPECT_EQ(Panel().purse->text, "120");
    EXPECT_EQ(Panel().cards[1].price->text, "Buy 100");

    Tap("upgrade_minigun");
    EXPECT_EQ(refused, std::vector<std::string>{"short_of_coins"});
    EXPECT_EQ(Note(), "Not enough coins: Minigun level 2 costs 150, you have 120");
    EXPECT_EQ(game->PlayerProfile.WeaponProfiles[2].Level, 1);

    Tap("upgrade_pistol");
    EXPECT_EQ(bought, std::vector<std::string>{"Colt"});
    EXPECT_EQ(game->PlayerProfile.WeaponProfiles[1].Level, 2);
    EXPECT_EQ(game->PlayerProfile.Coins, 20);
    EXPECT_EQ(Panel().purse->text, "20");
    EXPECT_EQ(Panel().cards[1].level->text, "Pistol Lv 2");
    EXPECT_EQ(Panel().cards[1].price->text, "Max");
    EXPECT_EQ(Note(), "Pistol is now level 2");

    game->PlayerProfile.Coins = 1000;
    Tap("upgrade_minigun");
    Tap("upgrade_minigun");  // level 3 is priced, but the table stops at 2
    EXPECT_EQ(game->PlayerProfile.WeaponProfiles[2].Level, 2);
    // Only the first tap was paid for: 1000 - 150 = 850. Charging 300 for the second would have
    // left 550.
    EXPECT_EQ(game->PlayerProfile.Coins, 850);
    EXPECT_EQ(refused, (std::vector<std::string>{"short_of_coins", "not_in_table"}));
    EXPECT_EQ(Note(), "Minigun level 3 is not in the weapon table yet");
    Tap("upgrade_knife");
    EXPECT_EQ(refused.back(), "top_level");

    // Once the home screen is on its way out, a tap buys nothing.
    ui->HomePanel->Hide();
    // Buy is called directly because the fading screen lets taps through, and a tap would
    // therefore not exercise the panel's own refusal.
    Panel().Buy(0);
    Panel().Buy(1);
    EXPECT_EQ(bought.size(), 2u);
    EXPECT_EQ(refused.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Screens, UpgradePanelTest, ::testing::Values(host::Vec2{720, 1280}, host::Vec2{1280, 720}),
                         [](const ::testing::TestParamInfo<host::Vec2>& i) {
                             // Gives the names 720x1280 and 1280x720. The casts matter: a float's
                             // text has a decimal point, which test names may not contain.
                             return std::to_string(static_cast<int>(i.param.x)) + "x" +
                                    std::to_string(static_cast<int>(i.param.y));
                         });

}  // namespace
