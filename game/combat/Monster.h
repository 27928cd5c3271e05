#pragma once
// A monster: stands where the flow put it, walks to the gate when its row is released, strikes the
// gate on its own rhythm, takes damage through its hit boxes, dies, sinks and returns to its pool.
#include <vector>

#include "game/data/MonsterRecords.h"
#include "host/Animator.h"
#include "host/Behaviour.h"
#include "host/MeshRenderer.h"
#include "host/ParticleSystem.h"
#include "host/RigidBody.h"
#include "host/Transform.h"
#include "host/Tween.h"

class PathHit;
class GateCastle;

class Monster : public host::Behaviour {
    HOST_COMPONENT(Monster)
public:
    // First, in one line (the second of the object): what the pose reads of its monster every frame.
    float speed = 0.0f;
    bool atk = false;
    bool die = false;
    // Hits taken while alive, counted for the pose's flinch; nothing in play reads it.
    uint32_t hits = 0;
    // Counts the materials handed to meshrender, so the pose reads the skin's tint only when it moved.
    uint32_t skinChanges = 0;
    MonsterIndie monsterIndie;
    host::Ref<host::Animator> animator;
    host::Ref<host::Transform> tran;
    // Holds the living or the dead material; the pose behaviour tints the model's parts from it.
    host::Ref<host::MeshRenderer> meshrender;
    host::Ref<host::RigidBody> rig;
    std::vector<host::Ref<PathHit>> pathhits;
    host::Ref<host::ParticleSystem> fxDie;
    float timetakedamage = 4.0f;
    host::RoutineHandle eAttack;
    host::Ref<::GateCastle> gateCastle;

    Monster() = default;
    // A copy is a fresh monster: the designer fields only, no routine or tween of the original.
    Monster(const Monster& o);

    void SetInfor(const MonsterIndie& _monsterIndie);
    void Move(float _speed);
    virtual void TakeDamage(int32_t damage);
    void HitEffect(const host::Vec3& point);
    virtual void Die();
    void Destroy();

    void OnContactBegin(host::Collider& other) override;
    void VisitReferences(host::ReferenceVisitor& visitor) override;

    // Readies the frames of the routines a monster runs in play (its attack at the gate, its hit
    // animation, its end) for this many monsters, so a wave's arrivals allocate nothing.
    void ReserveRoutineFrames(size_t monsters);

private:
    host::Routine AniTakeDamage();
    host::Routine IAttack();
    host::Routine IDestroy();

    // Tweens keep running on a pooled (inactive) object: the fall and the sink of a previous life are
    // cancelled when the monster is readied again, so they cannot move the new one.
    host::Tween fallTween_;
    host::Tween sinkTween_;
};
