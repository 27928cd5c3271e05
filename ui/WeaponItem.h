#pragma once
// One weapon bar button: its own copy of a player weapon profile, the power it has left, and the
// selection highlight. A weapon out of power greys its button and says so in place of the count.
#include <cstdint>
#include <string>

#include "game/data/WeaponRecords.h"
#include "host/Behaviour.h"
#include "host/Image.h"
#include "host/SceneObject.h"
#include "host/TextLabel.h"

class WeaponItem : public host::Behaviour {
    HOST_COMPONENT(WeaponItem)
public:
    // The knife never runs out.
    static constexpr const char* EndlessText = "∞";

    host::Ref<host::Image> icon;
    host::Ref<host::SceneObject> bg;
    host::Ref<host::TextLabel> txpower;

    // The looks of a button with power and of an empty one: the button's own fill, the icon's tint
    // and the count's caption. The builder takes the first from the button as built.
    struct Look {
        host::Color face{1.0f, 1.0f, 1.0f, 1.0f};
        host::Color icon{1.0f, 1.0f, 1.0f, 1.0f};
        host::Color caption{1.0f, 1.0f, 1.0f, 1.0f};
        int32_t fontSize = 32;
    };
    host::Ref<host::Image> face;
    Look ready, empty;
    std::string emptyText;  // in place of the count; an empty text keeps the "0"

    // True when the weapon has no power left and is drawn as such.
    bool Empty() const;

    WeaponItem() = default;
    WeaponItem(const WeaponItem&) = default;

    void SetInfor(const WeaponProfile& _weaponProfile, int32_t _index);
    // On equips the button's weapon, even when it already was on (it is equipped again at its start).
    void ChangState(bool isOn);
    // Spends one unit; true while power remains. The knife spends nothing.
    bool IsChangedPower();
    void ReciveBonus(int32_t amount);
    // The button's tap handler: a button with no power left ignores taps.
    void OnUser();

    const WeaponProfile& Profile() const { return weaponProfile; }
    int32_t Index() const { return index; }

    void VisitReferences(host::ReferenceVisitor& v) override {
        v(icon);
        v(bg);
        v(txpower);
        v(face);
    }

private:
    // The count (or "∞" while endless, or the empty caption) in the look it calls for.
    void ShowPower(bool endless);

    WeaponProfile weaponProfile;
    int32_t index = 0;
};
