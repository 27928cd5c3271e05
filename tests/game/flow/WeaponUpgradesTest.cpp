#include <gtest/gtest.h>

#include <limits>

#include "game/flow/WeaponUpgrades.h"

namespace {

using W = WeaponType;

// Two levels of each weapon in the table; prices for levels 2 and 3 of the pistol, so its level 3
// is priced but not in the table.
struct WeaponUpgradesTest : ::testing::Test {
    PlayerProfile profile;
    UpgradeData prices;
    WeaponData table;

    void SetUp() override {
        profile.WeaponProfiles = {{W::Army_Knife, 1, 1}, {W::Colt, 1, 30}, {W::M134, 1, 120}, {W::Mini_Flamegun, 1, 60}};
        for (W w : {W::Army_Knife, W::Colt, W::M134, W::Mini_Flamegun})
            table.Weapon[w].WeaponIndis = {WeaponIndi{w, 1, 0, 10, 0.1f}, WeaponIndi{w, 2, 0, 20, 0.1f}};
        prices.CoinsPerWin = 40;
        prices.FullGateBonus = 20;
        prices.Prices[W::Colt] = {100, 300};
        prices.Prices[W::M134] = {150};
    }
};

TEST_F(WeaponUpgradesTest, AWinPaysMoreTheMoreOfTheGateStandsAndThePurseSaturates) {
    EXPECT_EQ(prices.WinCoins(1.0f), 60);
    EXPECT_EQ(prices.WinCoins(0.5f), 50);
    EXPECT_EQ(prices.WinCoins(0.0f), 40);
    EXPECT_EQ(prices.WinCoins(-3.0f), 40);
    EXPECT_EQ(prices.WinCoins(std::numeric_limits<float>::quiet_NaN()), 40);
    profile.Earn(60);
    profile.Earn(-5);  // nothing is ever taken by a win
    EXPECT_EQ(profile.Coins, 60);
    profile.Coins = std::numeric_limits<int32_t>::max() - 10;
    profile.Earn(60);
    EXPECT_EQ(profile.Coins, std::numeric_limits<int32_t>::max());
}

TEST_F(WeaponUpgradesTest, ABuyTakesThePriceAndRaisesTheLevelOrSaysWhyNot) {
    profile.Coins = 120;
    // Short of coins: nothing changes.
    UpgradeOffer offer = BuyUpgrade(profile, prices, table, W::M134);
    EXPECT_EQ(offer.Refusal, UpgradeRefusal::ShortOfCoins);
    EXPECT_EQ(RefusalText(offer, "Minigun"), "Not enough coins: Minigun level 2 costs 150, you have 120");
    EXPECT_EQ(profile.WeaponProfiles[2].Level, 1);
    EXPECT_EQ(profile.Coins, 120);

    offer = BuyUpgrade(profile, prices, table, W::Colt);
    EXPECT_TRUE(offer.ForSale());
    EXPECT_EQ(profile.WeaponProfiles[1].Level, 2);
    EXPECT_EQ(profile.Coins, 20);

    // Level 3 is priced but the table stops at 2: refused however rich the purse.
    profile.Coins = 1000;
    offer = BuyUpgrade(profile, prices, table, W::Colt);
    EXPECT_EQ(offer.Refusal, UpgradeRefusal::NotInTable);
    EXPECT_EQ(profile.WeaponProfiles[1].Level, 2);
    EXPECT_EQ(profile.Coins, 1000);
    // No price at all: the designers stop the weapon there.
    EXPECT_EQ(BuyUpgrade(profile, prices, table, W::Army_Knife).Refusal, UpgradeRefusal::TopLevel);
    EXPECT_EQ(BuyUpgrade(profile, prices, table, W::M134).Refusal, UpgradeRefusal::None);
    EXPECT_EQ(BuyUpgrade(profile, prices, table, W::M134).Refusal, UpgradeRefusal::TopLevel);
    EXPECT_EQ(profile.Coins, 850);
    profile.WeaponProfiles.pop_back();
    EXPECT_EQ(BuyUpgrade(profile, prices, table, W::Mini_Flamegun).Refusal, UpgradeRefusal::NoWeapon);
}

}  // namespace
