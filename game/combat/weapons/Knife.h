#pragma once
// The knife: always at hand and never spent. Dragging draws a trail of straight slash segments on the
// hit plane, split wherever the swipe turns, and every physics step the pointer ray strikes a monster
// the moment it reaches one of its hit boxes, once per crossing.
#include <array>

#include "game/combat/weapons/MouseDirection.h"
#include "game/combat/weapons/Weapon.h"

class Monster;
class Effect;
class SlashTrail;

class Knife : public Weapon {
    HOST_COMPONENT(Knife)
public:
    // Trail length, in world units, of a slash effect at local scale 1 along its forward axis.
    float deltx = 2.46f;
    ::MouseDirection mouseDirection = ::MouseDirection::None;
    // The ribbon the swipe draws; may be empty (nothing drawn).
    host::Ref<SlashTrail> trail;
    // World units of swipe between two "swipe" events (the swish heard when the blade cuts air);
    // 0 raises none.
    float swipeEvery = 4.0f;

    Knife() = default;
    Knife(const Knife& other);

    void OnPhysicsStep() override;
    void OnUpdate() override;

    void VisitReferences(host::ReferenceVisitor& v) override;

private:
    // The press is taken by whichever callback of the frame meets it first, so the physics steps of
    // the press frame already stretch the new stroke, never the previous one.
    void HandlePointer();
    void InstantiateEf();
    void CreateSlashKnife();
    void HitMonster();
    void CountSwipe(const host::Vec3& at);
    ::MouseDirection GetDirection();

    host::Vec3 start{0.0f};
    host::Vec3 end{0.0f};
    host::Vec3 lastMouseCoordinate{0.0f};
    std::array<host::RaycastHit, 5> m_Results{};
    std::array<host::RaycastHit, 5> m_Monster{};
    host::Ref<::Monster> monsterhit;
    host::Ref<::Effect> ef;
    host::Ray ray;
    bool rayValid = false;
    // False until the stroke has met the hit plane: a stroke whose press missed it opens its first
    // segment where the pointer next meets the plane instead of at a stale point.
    bool hasStart = false;
    int64_t pressFrame = -1;
    float travel = 0.0f;  // of the stroke since its last swipe event
    host::Vec3 lastPoint{0.0f};
    bool hasLastPoint = false;
};
