#pragma once
// The base of the four hand-held weapons. While a press that began on this weapon is held, its model
// sits on the hit plane under the pointer (moved every physics step) and bonus pick-ups under the
// pointer are collected; Attack() damages the targeted hit box and spends one unit of power on the
// weapon bar. The subclasses decide when to attack and what to aim at.
#include <array>

#include "game/data/WeaponRecords.h"
#include "host/Behaviour.h"
#include "host/Math.h"
#include "host/Ray.h"
#include "host/RaycastHit.h"
#include "host/Transform.h"

class PathHit;
class ObjectPool;
class WeaponGroup;

class Weapon : public host::Behaviour {
    HOST_COMPONENT(Weapon)
public:
    static constexpr float RayLength = 100.0f;
    static constexpr uint32_t MonsterMask = 1u << 10;
    static constexpr uint32_t PlaneHitMask = 1u << 12;
    static constexpr uint32_t BonusMask = 1u << 13;
    static constexpr uint32_t GroundMask = 1u << 14;

    ::WeaponIndi WeaponIndi;
    host::Ref<host::Transform> tran_weapon;
    host::Ref<::PathHit> pathHit;
    host::Vec3 pointHit{0.0f};
    bool isAtk = false;

    Weapon() = default;
    Weapon(const Weapon& other);

    virtual void SetInfor(const ::WeaponIndi& _weaponindi, host::Transform* pointstart);
    void Off();
    virtual void Attack();
    void OnPhysicsStep() override;

    void VisitReferences(host::ReferenceVisitor& v) override;

    // The shot interval, never below one physics step: a zero from a missing table row must not
    // make a firearm fire every frame.
    float Interval() const;

protected:
    // The ray from the main camera through the pointer; false (with an error logged once a frame) when the
    // scene has no main camera.
    static bool PointerRay(host::Ray& ray);
    // The weapon bar of the in-game screen and the game's pool facade; null (with an error logged)
    // when the scene lacks them.
    static WeaponGroup* Bar();
    static ObjectPool* Pool();
    // Puts the model on the hit plane under the pointer now. A firearm's press calls it before its
    // first shot: the physics steps of the press frame ran before the press was seen, so the model
    // (and the muzzle that flashes) would still stand where the last press left it.
    void FollowPointer();

private:
    std::array<host::RaycastHit, 5> m_Gun{};
    std::array<host::RaycastHit, 1> m_Bonus{};
};
