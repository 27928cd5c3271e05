#pragma once
// A bonus pick-up: pops out of a dead monster, lands, and recharges a weapon when picked up.
#include <cstdint>
#include <vector>

#include "game/data/BonusType.h"
#include "game/data/WeaponType.h"
#include "host/Behaviour.h"
#include "host/Collider.h"
#include "host/Tween.h"

class BonusItem : public host::Behaviour {
    HOST_COMPONENT(BonusItem)
public:
    BonusType bonusType = BonusType::None;
    WeaponType weaponType = WeaponType::Army_Knife;
    host::Ref<host::Collider> collider;
    int32_t amount = 0;

    BonusItem() = default;
    // A copy starts with no jump of its own.
    BonusItem(const BonusItem& o)
        : host::Behaviour(o), bonusType(o.bonusType), weaponType(o.weaponType), collider(o.collider), amount(o.amount) {}

    // The drop: a 3-unit hop up from where it was put; pickable once it has landed.
    void SetInfor();
    void OnRecive();
    void Destroy();

    void VisitReferences(host::ReferenceVisitor& visitor) override { visitor(collider); }

    // The bonuses live in a scene now (of every host), in the order their objects were made: the
    // order a scan of the scene finds them in, without the scan.
    static const std::vector<BonusItem*>& Live() { return live_; }

    void OnActivate() override;
    void OnDeactivate() override;

private:
    // Tweens keep running on a pooled (inactive) object, so a bonus swept back mid-hop and handed
    // out again must not be steered, or switched on, by its previous hop.
    host::Tween jump_;
    inline static std::vector<BonusItem*> live_;
};
