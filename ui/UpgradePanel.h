#pragma once
// The home screen's weapon upgrades: the purse, one card per weapon with its level and the price of
// the next (a tap on the card buys it), and a line saying why a tap bought nothing. Only while the
// home screen shows, so between waves.
#include <cstdint>
#include <string>
#include <vector>

#include "host/Behaviour.h"
#include "host/Image.h"
#include "host/Object.h"
#include "host/TextLabel.h"

class HomePanel;

class UpgradePanel : public host::Behaviour {
    HOST_COMPONENT(UpgradePanel)
public:
    struct Card {
        host::Ref<host::TextLabel> level;  // "{name}" and "{level}" filled in
        host::Ref<host::TextLabel> price;  // the buy strip's caption
        host::Ref<host::Image> strip;      // the buy strip, coloured by what a tap would do
        std::string name;                  // the weapon as the screen calls it
    };
    host::Ref<HomePanel> home;
    host::Ref<host::TextLabel> purse;
    host::Ref<host::TextLabel> note;
    std::vector<Card> cards;  // in weapon order

    // Formats: "{coins}" in the purse's, "{name}" and "{level}" in a card's, "{price}" in the buy
    // strip's; the strip shows topText once nothing more can be bought.
    std::string purseFormat = "{coins}", levelFormat = "{name} Lv {level}", priceFormat = "{price}";
    std::string topText = "Max", boughtFormat = "{name} is now level {level}";
    host::Color affordable{0.2f, 0.66f, 0.3f, 1.0f}, tooDear{0.35f, 0.35f, 0.38f, 1.0f}, top{0.2f, 0.2f, 0.22f, 0.6f};

    UpgradePanel() = default;
    UpgradePanel(const UpgradePanel&) = default;

    // A card's tap handler: buys the next level of that weapon (by weapon order) or says why not.
    void Buy(size_t weapon);
    // Brings the purse and the cards up to date.
    void Refresh();

    void OnUpdate() override;
    void VisitReferences(host::ReferenceVisitor& v) override;

private:
    std::string scratch_;
    std::vector<int32_t> shown_;  // the purse and each level as last shown
};
