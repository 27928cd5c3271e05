#pragma once
// What a bonus pick-up shows: over each bonus on the field, the icon of the weapon it refills; when
// one is picked up, that weapon's icons fly from it to its button on the weapon bar with a "+N".
// Presentation only: the charges themselves are granted by the bonus (BonusItem::OnRecive).
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/WeaponType.h"
#include "host/Behaviour.h"
#include "host/Image.h"
#include "host/Math.h"
#include "host/TextLabel.h"
#include "host/Tween.h"
#include "ui/ParticleAttractor.h"
#include "ui/WeaponGroup.h"

class BonusMarks : public host::Behaviour {
    HOST_COMPONENT(BonusMarks)
public:
    // Designer values (data/feedback.json, BonusMarks).
    float Height = 2.2f;        // world units above the bonus's origin
    float FlySeconds = 0.55f;   // the "+N" on its way to the button
    host::Color PlusColor{1.0f, 0.95f, 0.4f, 1.0f};

    host::Ref<WeaponGroup> bar;                         // whose buttons the icons fly to
    std::vector<host::Ref<host::Image>> icons;          // over the bonuses, reused
    std::vector<host::Ref<host::TextLabel>> pluses;     // the flying "+N", reused
    std::vector<host::Ref<ParticleAttractor>> flights;  // by WeaponType; may hold empties

    BonusMarks() = default;
    BonusMarks(const BonusMarks&) = default;

    static BonusMarks* Current();

    // A bonus for weaponType worth amount was picked up at world.
    void Picked(WeaponType weaponType, int32_t amount, const host::Vec3& world);

    void OnWake() override;
    void OnLateUpdate() override;
    void OnDeactivate() override;
    void VisitReferences(host::ReferenceVisitor& v) override {
        v(bar);
        v(icons);
        v(pluses);
        v(flights);
    }

private:
    host::Transform* ButtonOf(WeaponType weaponType) const;
    std::string SpriteOf(WeaponType weaponType) const;

    std::vector<host::Tween> plusTweens_;
    size_t nextPlus_ = 0;
};
