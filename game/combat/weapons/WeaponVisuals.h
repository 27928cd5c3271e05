#pragma once
// Designer values of the weapon objects (data/weapons.json): each weapon's model, its firing
// particles, the flame's contact volume and the knife's slash mark.
#include <string>
#include <vector>

#include "host/Json.h"
#include "host/JsonSchema.h"
#include "host/Math.h"

struct WeaponVisuals {
    static constexpr const char* FileName = "weapons.json";
    static const host::Schema& Schema();

    struct Part {  // a simple solid drawn for the model
        std::string Shape = "Box";  // a host mesh shape name
        host::Vec3 Size{1.0f};
        host::Vec3 Offset{0.0f};
        host::Color Color{};
    };
    struct Particles {
        float Duration = 0.1f;
        bool Looping = false;
        float EmissionRate = 0.0f;
        int32_t BurstCount = 0;
        float Lifetime = 0.2f;
        float Speed = 1.0f;
        float Size = 0.2f;
        host::Color Color{};
        host::Vec3 Offset{0.0f};  // from the model's origin
    };
    struct Weapon {
        std::string Name;
        std::string Model;  // the front-end's model or clip set name for the animation controller
        std::vector<Part> Parts;
        bool HasMuzzle = false;
        Particles Muzzle;   // the muzzle flash, or the flame's look
        std::string FiringSound;  // a sound held in a loop while the weapon fires; empty for none
        bool HasCartridges = false;
        Particles Cartridges;
        host::Vec3 FlameSize{0.0f};    // the flame's contact volume (flamethrower only)
        host::Vec3 FlameOffset{0.0f};  // its centre from the model's origin
    };
    struct TrailLook {  // the ribbon drawn along a swipe
        float Life = 0.3f;
        float Width = 0.6f;
        float CoreWidth = 0.2f;
        host::Color Color{};
        host::Color CoreColor{};
        float Lift = 0.1f;
        int32_t MaxPoints = 96;
    };
    struct Slash {
        float Deltx = 2.46f;        // trail length at scale 1
        float Width = 0.35f;
        std::string Sprite;
        host::Color Color{};
        float TimeDestroy = 1.0f;   // seconds a closed segment stays to fade
        int32_t Preload = 8;
        float SwipeEvery = 4.0f;    // units of swipe between two swish sounds
        TrailLook Trail;
    };

    std::vector<Weapon> Weapons;  // in WeaponType order
    Slash Knife;
};

void from_json(const host::JsonValue& j, WeaponVisuals& v);
void from_json(const host::JsonValue& j, WeaponVisuals::Part& v);
void from_json(const host::JsonValue& j, WeaponVisuals::Particles& v);
void from_json(const host::JsonValue& j, WeaponVisuals::Weapon& v);
void from_json(const host::JsonValue& j, WeaponVisuals::Slash& v);
void from_json(const host::JsonValue& j, WeaponVisuals::TrailLook& v);
