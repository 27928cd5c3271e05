/*
 * Draws the weapon upgrade cards and carries out purchases against the player profile held by the
 * game manager. OnUpdate compares the purse and weapon levels with shown_, the snapshot Refresh
 * takes as it draws, and redraws only on a difference. Buy makes the purchase or puts the reason
 * for the refusal in the note, then redraws at once.
 */
#include "ui/UpgradePanel.h"

#include "core/singleton/Singleton.h"
#include "game/data/EnumText.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/WeaponUpgrades.h"
#include "host/Log.h"
#include "ui/HomePanel.h"
#include "ui/LabelText.h"

using Kestrel::Core::Runtime::Singleton::Singleton;

namespace {

// The search resumes after the inserted value, so a value that contains the key is not filled
// again and the loop ends: "{name}" filled with "{name}2" is replaced once. The key must not be
// empty, since an empty one would match without end.
void FillText(std::string& text, std::string_view key, const std::string& value) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

}  // namespace

void UpgradePanel::VisitReferences(host::ReferenceVisitor& v) {
    v(home);
    v(purse);
    v(note);
    for (Card& c : cards) {
        v(c.level);
        v(c.price);
        v(c.strip);
    }
}

void UpgradePanel::Buy(size_t weapon) {
    // Between waves only: a tap during the home screen's out-animation buys nothing.
    if (HomePanel* h = home.Get(); !h || !h->IsVisible()) return;
    GameManager* gm = Singleton<GameManager>::Instance().Get();
    if (!gm) {
        host::Log::Error("UpgradePanel: there is no GameManager to buy from");
        return;
    }
    if (weapon >= cards.size()) return;
    const auto type = static_cast<WeaponType>(weapon);
    // The offer describes the weapon before the purchase, hence Level + 1 below: an offer at level
    // 2 is announced as level 3.
    const UpgradeOffer offer = BuyUpgrade(gm->PlayerProfile, gm->Upgrades, gm->WeaponData, type);
    const std::string weaponName(EnumName(type));
    if (offer.ForSale()) {
        scratch_.assign(boughtFormat);
        FillText(scratch_, "{name}", cards[weapon].name);
        label_text::Fill(scratch_, "{level}", offer.Level + 1);
        label_text::Set(note, scratch_);
        GameEvents::Raise("upgrade_bought", {{"weapon", weaponName},
                                             {"level", offer.Level + 1},
                                             {"price", offer.Price},
                                             {"coins", gm->PlayerProfile.Coins}});
    } else {
        label_text::Set(note, RefusalText(offer, cards[weapon].name));
        GameEvents::Raise("upgrade_refused", {{"weapon", weaponName},
                                              {"reason", RefusalName(offer.Refusal)},
                                              {"coins", gm->PlayerProfile.Coins}});
    }
    Refresh();
}

void UpgradePanel::Refresh() {
    const GameManager* gm = Singleton<GameManager>::Instance().Get();
    if (!gm) return;
    const PlayerProfile& p = gm->PlayerProfile;
    // Entry 0 is the purse and entry i + 1 the level of card i, the layout OnUpdate relies on: 50
    // coins with levels 1 and 3 give {50, 1, 3}.
    shown_.assign(1, p.Coins);
    scratch_.assign(purseFormat);
    label_text::Fill(scratch_, "{coins}", p.Coins);
    label_text::Set(purse, scratch_);
    for (size_t i = 0; i < cards.size(); ++i) {
        Card& card = cards[i];
        const UpgradeOffer offer = OfferUpgrade(p, gm->Upgrades, gm->WeaponData, static_cast<WeaponType>(i));
        shown_.push_back(offer.Level);
        scratch_.assign(levelFormat);
        FillText(scratch_, "{name}", card.name);
        label_text::Fill(scratch_, "{level}", offer.Level);
        label_text::Set(card.level, scratch_);
        // The price still shows when only coins are missing; any other refusal counts as nothing
        // left to buy and shows topText.
        const bool more = offer.ForSale() || offer.Refusal == UpgradeRefusal::ShortOfCoins;
        if (more) {
            scratch_.assign(priceFormat);
            label_text::Fill(scratch_, "{price}", offer.Price);
        } else {
            scratch_.assign(topText);
        }
        label_text::Set(card.price, scratch_);
        if (host::Image* strip = card.strip.Get()) {
            const host::Color c = offer.ForSale() ? affordable : more ? tooDear : top;
            if (strip->color != c) {
                strip->color = c;
                strip->SetAllDirty();
            }
        }
    }
}

void UpgradePanel::OnUpdate() {
    HomePanel* h = home.Get();
    if (!h || !h->IsVisible()) {
        // The next visit starts without the last one's message.
        if (!shown_.empty()) label_text::Set(note, std::string());
        // An empty snapshot fails the size test below, so the next visit redraws; it also means
        // the note is cleared once, not on each hidden update.
        shown_.clear();
        return;
    }
    const GameManager* gm = Singleton<GameManager>::Instance().Get();
    if (!gm) return;
    const PlayerProfile& p = gm->PlayerProfile;
    // The size test comes first so that shown_ is not read out of range, and the loop stops at the
    // first difference.
    bool same = shown_.size() == cards.size() + 1 && shown_[0] == p.Coins;
    for (size_t i = 0; same && i < cards.size(); ++i)
        same = i < p.WeaponProfiles.size() && shown_[i + 1] == p.WeaponProfiles[i].Level;
    if (!same) Refresh();
}
