/*
 * Assembles the controller and, for each weapon entry, an inactive object carrying its model parts
 * and the components its type needs. The entry's index doubles as its WeaponType, which selects
 * the weapon class and the controller slot. Firearms share one helper for the animator and
 * particles; the flamethrower adds a body, a trigger volume and an optional looping sound.
 * Everything a weapon shows hangs under its own transform, so it moves and switches with that
 * object.
 */
#include "game/combat/weapons/WeaponObjects.h"

#include <string>

#include "game/combat/weapons/FlamegGun.h"
#include "game/combat/weapons/Gun.h"
#include "game/combat/weapons/Knife.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/data/WeaponType.h"
#include "host/Animator.h"
#include "host/BoxCollider.h"
#include "host/Log.h"
#include "host/MeshRenderer.h"
#include "host/ParticleSystem.h"
#include "host/RigidBody.h"
#include "host/SoundSource.h"

namespace {

// Matches the name exactly, case included; an unknown one is logged and falls back to a box, so a
// bad name still leaves something to see.
host::MeshShape ShapeNamed(const std::string& name) {
    static constexpr std::pair<const char*, host::MeshShape> shapes[] = {
        {"Box", host::MeshShape::Box},         {"Sphere", host::MeshShape::Sphere},
        {"Capsule", host::MeshShape::Capsule}, {"Cylinder", host::MeshShape::Cylinder},
        {"Plane", host::MeshShape::Plane},     {"Cone", host::MeshShape::Cone},
    };
    for (auto& [n, s] : shapes)
        if (name == n) return s;
    host::Log::Warning("Weapons: unknown model shape \"" + name + "\", drawn as a box");
    return host::MeshShape::Box;
}

void AddModel(host::Host& host, host::SceneObject& weapon, const WeaponVisuals::Weapon& v) {
    for (size_t i = 0; i < v.Parts.size(); ++i) {
        const auto& part = v.Parts[i];
        // Parts are numbered from 0, so the second part of a weapon named Colt becomes Colt_Part1.
        // As children of the weapon they need no switching of their own.
        auto& o = host.CreateObject(v.Name + "_Part" + std::to_string(i), &weapon.GetTransform());
        o.GetTransform().SetLocalPosition(part.Offset);
        auto& mr = o.Add<host::MeshRenderer>();
        mr.shape = ShapeNamed(part.Shape);
        mr.size = part.Size;
        mr.material.name = v.Name;
        mr.material.color = part.Color;
    }
}

// The system gets a child object of its own so that it can sit at an offset from the weapon's
// origin.
host::ParticleSystem* AddParticles(host::Host& host, host::SceneObject& weapon, const std::string& name,
                                   const WeaponVisuals::Particles& p) {
    auto& o = host.CreateObject(name, &weapon.GetTransform());
    o.GetTransform().SetLocalPosition(p.Offset);
    auto& ps = o.Add<host::ParticleSystem>();
    ApplyParticles(ps, p);
    return &ps;
}

// W must have the members animator_gun, fxShotPoint and fxCartouche. The result keeps its concrete
// type, so the caller can go on to set members that only that class has. A particle pointer is
// left unset when the data has no such block, so the weapon must cope with either one missing.
template <class W>
W& AddFirearmParts(host::Host& host, host::SceneObject& o, const WeaponVisuals::Weapon& v) {
    auto& w = o.Add<W>();
    auto& animator = o.Add<host::Animator>();
    animator.controller = v.Model;
    w.animator_gun = &animator;
    if (v.HasMuzzle) w.fxShotPoint = AddParticles(host, o, v.Name + "_ShotPoint", v.Muzzle);
    if (v.HasCartridges) w.fxCartouche = AddParticles(host, o, v.Name + "_Cartouche", v.Cartridges);
    return w;
}

}  // namespace

void ApplyParticles(host::ParticleSystem& ps, const WeaponVisuals::Particles& p) {
    ps.duration = p.Duration;
    ps.looping = p.Looping;
    ps.emissionRate = p.EmissionRate;
    ps.burstCount = p.BurstCount;
    ps.particleLifetime = p.Lifetime;
    ps.startSpeed = p.Speed;
    ps.startSize = p.Size;
    ps.color = p.Color;
    // Particle objects become active together with their weapon, so playing on wake would set off
    // the muzzle flash at every equip.
    ps.playOnWake = false;
}

WeaponController& BuildWeaponObjects(host::Host& host, const WeaponVisuals& visuals, host::Transform* parent,
                                     host::Transform* managers, host::Transform* start) {
    auto& controllerObject = host.CreateObject("WeaponController", managers);
    auto& controller = controllerObject.Add<WeaponController>();
    controller.pointstart = start;
    // Sized before the loop, so a weapon without visuals leaves a null slot, which WeaponOf
    // reports, and not a short list.
    controller.weapons.resize(4);
    // Without a start point the weapons are placed at the world origin.
    const host::Vec3 startAt = start ? start->Position() : host::Vec3(0.0f);

    for (size_t i = 0; i < visuals.Weapons.size() && i < 4; ++i) {
        const auto& v = visuals.Weapons[i];
        auto& o = host.CreateObject(v.Name, parent);
        o.GetTransform().SetPosition(startAt);
        // Switched off before anything is added, so no weapon wakes or starts until it is equipped.
        o.SetActive(false);
        AddModel(host, o, v);
        Weapon* weapon = nullptr;
        // The visuals must be in WeaponType order: swapping two entries would give a model the
        // wrong weapon class. Colt and M134 share the Gun class and differ here only in their
        // data.
        switch (static_cast<WeaponType>(i)) {
            case WeaponType::Army_Knife: {
                auto& knife = o.Add<Knife>();
                knife.deltx = visuals.Knife.Deltx;
                knife.swipeEvery = visuals.Knife.SwipeEvery;
                weapon = &knife;
                break;
            }
            case WeaponType::Colt:
            case WeaponType::M134: weapon = &AddFirearmParts<Gun>(host, o, v); break;
            case WeaponType::Mini_Flamegun: {
                auto& flame = AddFirearmParts<FlamegGun>(host, o, v);
                // The flame's contacts reach the flamethrower through the body they belong to.
                o.Add<host::RigidBody>().isKinematic = true;
                auto& volume = host.CreateObject(v.Name + "_Flame", &o.GetTransform());
                volume.GetTransform().SetLocalPosition(v.FlameOffset);
                auto& box = volume.Add<host::BoxCollider>();
                // A trigger reports overlaps without pushing anything away.
                box.isTrigger = true;
                box.size = v.FlameSize;
                // The volume has its own switch, off at first, so equipping the weapon does not by
                // itself put the flame's contacts into play.
                volume.SetActive(false);
                flame.colliderfake = &volume;
                // With no sound named, no source is made and sfxFiring stays unset.
                if (!v.FiringSound.empty()) {
                    auto& roar = o.Add<host::SoundSource>();
                    roar.clip = v.FiringSound;
                    roar.loop = true;
                    flame.sfxFiring = &roar;
                }
                weapon = &flame;
                break;
            }
        }
        // weapon is set by now, since the index is below 4 and each of the four types has a case.
        // The root transform is the one moved, so parts, particles and flame volume follow the
        // pointer with it.
        weapon->tran_weapon = &o.GetTransform();
        controller.weapons[i] = weapon;
    }
    return controller;
}
