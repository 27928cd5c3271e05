/*
 * Works out what a weapon's next level costs, buys it and words a refusal. BuyUpgrade takes its
 * verdict from OfferUpgrade and changes the profile only when the offer is for sale, so showing
 * and buying follow the same rules. The offer carries its own level, price and purse, from which
 * RefusalText builds the message.
 */
#include "game/flow/WeaponUpgrades.h"

#include "game/data/Counters.h"

namespace {

// A template, so one search serves the const profile of OfferUpgrade and the writable one of
// BuyUpgrade.
template <class Profile>
auto* ProfileOf(Profile& profile, WeaponType weapon) {
    // Only names the pointer type, so front() is not called and the list may be empty; both
    // returns must deduce the same type.
    decltype(&profile.WeaponProfiles.front()) none = nullptr;
    for (auto& w : profile.WeaponProfiles)
        if (w.WeaponType == weapon) return &w;
    return none;
}

int32_t TableLevels(const WeaponData& table, WeaponType weapon) {
    const auto it = table.Weapon.find(weapon);
    return it == table.Weapon.end() ? 0 : static_cast<int32_t>(it->second.WeaponIndis.size());
}

}  // namespace

UpgradeOffer OfferUpgrade(const PlayerProfile& profile, const UpgradeData& prices, const WeaponData& table,
                          WeaponType weapon) {
    UpgradeOffer offer;
    offer.Weapon = weapon;
    offer.Purse = profile.Coins;
    const WeaponProfile* w = ProfileOf(profile, weapon);
    if (!w) {
        offer.Refusal = UpgradeRefusal::NoWeapon;
        return offer;
    }
    offer.Level = w->Level;
    offer.Price = prices.PriceOf(weapon, w->Level);
    // The negative price has to be caught first, because it would pass the coin test: a purse of 0
    // is not less than -1. A weapon at level 3 with 3 table entries is refused next, as level 4
    // has no stats.
    if (offer.Price < 0)
        offer.Refusal = UpgradeRefusal::TopLevel;
    else if (w->Level >= TableLevels(table, weapon))
        offer.Refusal = UpgradeRefusal::NotInTable;
    else if (profile.Coins < offer.Price)
        offer.Refusal = UpgradeRefusal::ShortOfCoins;
    return offer;
}

UpgradeOffer BuyUpgrade(PlayerProfile& profile, const UpgradeData& prices, const WeaponData& table, WeaponType weapon) {
    const UpgradeOffer offer = OfferUpgrade(profile, prices, table, weapon);
    if (!offer.ForSale()) return offer;
    // Not null here: an offer for sale means the same search has found the weapon.
    WeaponProfile* w = ProfileOf(profile, weapon);
    w->Level = AddSaturating(w->Level, 1);
    // The offer has checked that the purse covers the price, so this cannot go below zero.
    profile.Coins -= offer.Price;
    return offer;
}

std::string RefusalText(const UpgradeOffer& offer, const std::string& name) {
    switch (offer.Refusal) {
        case UpgradeRefusal::None: return {};
        case UpgradeRefusal::NoWeapon: return "There is no " + name + " to upgrade";
        case UpgradeRefusal::TopLevel: return name + " is at its top level";
        case UpgradeRefusal::NotInTable:
            return name + " level " + std::to_string(offer.Level + 1) + " is not in the weapon table yet";
        case UpgradeRefusal::ShortOfCoins:
            return "Not enough coins: " + name + " level " + std::to_string(offer.Level + 1) + " costs " +
                   std::to_string(offer.Price) + ", you have " + std::to_string(offer.Purse);
    }
    return {};
}

const char* RefusalName(UpgradeRefusal refusal) {
    switch (refusal) {
        case UpgradeRefusal::None: return "none";
        case UpgradeRefusal::NoWeapon: return "no_weapon";
        case UpgradeRefusal::TopLevel: return "top_level";
        case UpgradeRefusal::NotInTable: return "not_in_table";
        case UpgradeRefusal::ShortOfCoins: return "short_of_coins";
    }
    return "none";
}
