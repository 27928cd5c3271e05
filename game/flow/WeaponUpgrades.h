#pragma once
// Spending the purse on weapon levels, between waves. A weapon's next level is for sale when
// upgrades.json prices it and the weapon table holds its stats; the purse must hold the price.
#include <cstdint>
#include <string>

#include "game/data/UpgradeData.h"
#include "game/data/WeaponData.h"
#include "game/flow/PlayerProfile.h"

enum class UpgradeRefusal : uint8_t {
    None,         // for sale and affordable
    NoWeapon,     // the profile has no such weapon
    TopLevel,     // no price for the next level: the designers stop the weapon here
    NotInTable,   // priced, but the weapon table holds no stats for that level
    ShortOfCoins  // the purse holds less than the price
};

struct UpgradeOffer {
    WeaponType Weapon = WeaponType::Army_Knife;
    int32_t Level = 0;   // the weapon's level now (0 without a profile)
    int32_t Price = -1;  // of the next level; -1 when it has none
    int32_t Purse = 0;
    UpgradeRefusal Refusal = UpgradeRefusal::None;

    bool ForSale() const { return Refusal == UpgradeRefusal::None; }
};

// What raising weapon one level would take now.
UpgradeOffer OfferUpgrade(const PlayerProfile& profile, const UpgradeData& prices, const WeaponData& table,
                          WeaponType weapon);
// Raises the weapon one level and takes its price from the purse when the offer allows; the offer as
// it stood (its Refusal says why nothing was bought).
UpgradeOffer BuyUpgrade(PlayerProfile& profile, const UpgradeData& prices, const WeaponData& table, WeaponType weapon);

// The reason of a refusal, to show the player ("" when none); name is how the screen calls the weapon.
std::string RefusalText(const UpgradeOffer& offer, const std::string& name);
const char* RefusalName(UpgradeRefusal refusal);
