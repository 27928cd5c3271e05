/*
 * Runs one monster's life from readying to its return to the pool. SetInfor stands it up with a
 * fresh record, Move sends it towards the gate, and contact with the gate starts a routine that
 * strikes until atk is cleared. Damage lowers the hit points in monsterIndie; when they run out,
 * Die stops the monster and a last routine swaps its material, reports the kill, sinks the body
 * and hands it back. The atk and die flags tie these steps together, and MonsterPose reads hits,
 * speed and skinChanges to animate the model.
 */
#include "game/combat/Monster.h"

#include <vector>

#include "game/combat/Effect.h"
#include "game/combat/GateCastle.h"
#include "game/combat/PathHit.h"
#include "game/data/AnimatorParamater.h"
#include "game/data/EnumText.h"
#include "game/flow/GameController.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameManager.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/Tweens.h"

// Fields are listed by hand, so a new designer field left out here keeps its default in every
// copy. The hit count, the gate and the attack handle are left out on purpose.
Monster::Monster(const Monster& o)
    : host::Behaviour(o),
      speed(o.speed),
      atk(o.atk),
      die(o.die),
      monsterIndie(o.monsterIndie),
      animator(o.animator),
      tran(o.tran),
      meshrender(o.meshrender),
      rig(o.rig),
      pathhits(o.pathhits),
      fxDie(o.fxDie),
      timetakedamage(o.timetakedamage) {}

void Monster::VisitReferences(host::ReferenceVisitor& visitor) {
    visitor(animator);
    visitor(tran);
    visitor(meshrender);
    visitor(rig);
    visitor(pathhits);
    visitor(fxDie);
    visitor(gateCastle);
}

void Monster::SetInfor(const MonsterIndie& _monsterIndie) {
    // The attack routine is made when the monster touches the gate; readying forgets the old one.
    if (eAttack.IsValid()) StopRoutine(eAttack);
    eAttack = {};
    fallTween_.Cancel();
    sinkTween_.Cancel();
    if (auto* fx = fxDie.Get()) fx->Stop();
    atk = false;
    die = false;
    // OnContactBegin ignores the gate while this is set, so clearing it lets the new life attack.
    gateCastle = nullptr;
    monsterIndie = _monsterIndie;
    GameManager* gm = GameManager::Instance().Get();
    if (auto* mr = meshrender.Get(); mr && gm && !gm->SpriteCollections.mat_monster.empty()) {
        mr->material = gm->SpriteCollections.mat_monster[0];
        // The pose compares this with the count it last saw, so it only ever goes up and is not
        // reset for a new life.
        ++skinChanges;
    }
    // Undoes the sink in IDestroy, which leaves tran 3 units down.
    if (auto* t = tran.Get()) t->SetLocalPosition({0.0f, 0.0f, 0.0f});
    if (auto* r = rig.Get()) r->velocity = {0.0f, 0.0f, 0.0f};
    if (auto* a = animator.Get()) {
        a->speed = 1.0f;
        a->SetBool(AnimatorParamater::Hit, false);
        a->SetTrigger(AnimatorParamater::Idle);
    }
    // Die switched these off; without this a reused monster could not be hit.
    for (auto& p : pathhits)
        if (auto* ph = p.Get(); ph && ph->collider) ph->collider->SetEnabled(true);
}

void Monster::Move(float _speed) {
    // A body does not walk: a monster killed before its row is released stays where it fell.
    if (die) return;
    atk = false;
    speed = _speed;
    // The gate lies towards negative x. A record speed of 2 with _speed 1.5 gives an x velocity of
    // -3.
    if (auto* r = rig.Get()) r->velocity = host::Vec3(-monsterIndie.Speed * _speed, 0.0f, 0.0f);
    if (auto* a = animator.Get()) a->SetTrigger(AnimatorParamater::Move);
    if (eAttack.IsValid()) StopRoutine(eAttack);
}

void Monster::OnContactBegin(host::Collider& other) {
    // Further contacts with the gate in the same life are ignored, so a second attack routine is
    // not started beside the first.
    if (!other.Owner().CompareTag("Castle") || die || gateCastle) return;
    auto* gate = other.Owner().Get<GateCastle>();
    if (!gate) {
        host::Log::Error("Monster: the object tagged Castle (" + other.Owner().Name() + ") carries no GateCastle");
        return;
    }
    atk = true;
    gateCastle = gate;
    eAttack = StartRoutine(IAttack());
}

void Monster::ReserveRoutineFrames(size_t monsters) {
    // A routine's body runs only once started: making one and dropping it sizes its frame. Routines
    // that share a frame size share the reservation, since one monster may run them all at once.
    std::vector<size_t> sizes;
    for (auto make : {&Monster::IAttack, &Monster::AniTakeDamage, &Monster::IDestroy}) {
        { host::Routine probe = (this->*make)(); }
        sizes.push_back(host::RoutineFrames::LastAllocated());
    }
    for (size_t bytes : sizes) {
        size_t sharing = 0;
        // Counts the routines whose frames round up to the same number of 64-byte blocks, itself
        // included. Frames of 200, 250 and 300 bytes take 4, 4 and 5 blocks, so for 10 monsters
        // the first two each ask for 20 and the third for 10.
        for (size_t other : sizes) sharing += (other + 63) / 64 == (bytes + 63) / 64;
        host::RoutineFrames::Reserve(bytes, monsters * sharing);
    }
}

// The wait comes before the blow: at an attack speed of 2 the first damage lands half a second
// after contact, then every half second.
host::Routine Monster::IAttack() {
    if (auto* r = rig.Get()) r->velocity = {0.0f, 0.0f, 0.0f};
    if (auto* a = animator.Get()) {
        a->SetTrigger(AnimatorParamater::Atk);
        a->speed = monsterIndie.AttackSpeed;
    }
    // Designer data guarantees a positive attack speed; a zero would strike every frame.
    const float interval = monsterIndie.AttackSpeed > 0 ? 1.0f / monsterIndie.AttackSpeed : 1.0f;
    while (atk) {
        co_await host::WaitForSeconds{interval};
        // Die or Move may have cleared atk during the wait, and a stopped monster must not land
        // one more blow.
        if (!atk) break;
        GateCastle* gate = gateCastle.Get();
        if (!gate) {
            host::Log::Error("Monster: the gate under attack is gone");
            break;
        }
        gate->TakeDamage(monsterIndie.Damage);
    }
}

void Monster::TakeDamage(int32_t damage) {
    // Hits on a body are dropped, so Die runs once per life. The killing blow may leave Hp below
    // zero: 5 less 8 is reported as -3.
    if (monsterIndie.Hp <= 0) return;
    ++hits;
    monsterIndie.Hp = monsterIndie.Hp - damage;
    if (GameEvents::Listening())
        GameEvents::Raise("monster_hit", {{"type", std::string(EnumName(monsterIndie.MonsterType))},
                                          {"damage", damage},
                                          {"hp", monsterIndie.Hp}});
    if (monsterIndie.Hp <= 0) Die();
    StartRoutine(AniTakeDamage());
}

host::Routine Monster::AniTakeDamage() {
    host::Animator* a = animator.Get();
    if (!a) co_return;
    a->SetBool(AnimatorParamater::Hit, true);
    a->speed = timetakedamage;
    // The same number speeds up the animation and shortens the wait: the default 4 holds the
    // flinch for a quarter of a second.
    co_await host::WaitForSeconds{timetakedamage > 0 ? 1.0f / timetakedamage : 0.25f};
    if (auto* b = animator.Get()) {
        b->SetBool(AnimatorParamater::Hit, false);
        b->speed = 1.0f;
    }
}

void Monster::HitEffect(const host::Vec3& point) {
    GameManager* gm = GameManager::Instance().Get();
    if (!gm) {
        host::Log::Error("Monster: there is no GameManager for the hit effect");
        return;
    }
    gm->Pool.InstantiateHitMonster(monsterIndie.MonsterType, point);
}

void Monster::Die() {
    // Ends the attack loop at its next check, while die keeps Move and new gate contacts from
    // waking the body.
    atk = false;
    die = true;
    if (auto* r = rig.Get()) r->velocity = {0.0f, 0.0f, 0.0f};
    if (auto* fx = fxDie.Get()) fx->Play();
    if (auto* a = animator.Get()) {
        a->SetTrigger(AnimatorParamater::Die);
        fallTween_ = host::Tweens::MoveY(a->GetTransform(), 0.0f, 0.2f);
    }
    for (auto& p : pathhits)
        if (auto* ph = p.Get(); ph && ph->collider) ph->collider->SetEnabled(false);
    StartRoutine(IDestroy());
}

host::Routine Monster::IDestroy() {
    GameManager* gm = GameManager::Instance().Get();
    if (auto* mr = meshrender.Get(); mr && gm && gm->SpriteCollections.mat_monster.size() > 1) {
        mr->material = gm->SpriteCollections.mat_monster[1];
        ++skinChanges;
    }
    if (auto* gc = GameController::Instance().Get()) {
        gc->RemoveMonster(this);
        gc->CreateBonus(this);
    } else {
        host::Log::Error("Monster: there is no GameController to count the kill");
    }
    co_await host::WaitForSeconds{5.0f};
    if (auto* t = tran.Get()) sinkTween_ = host::Tweens::LocalMoveY(*t, -3.0f, 1.5f);
    // The sink takes 1.5 seconds, so it has finished well before the body goes back to the pool, 8
    // seconds after this routine began.
    co_await host::WaitForSeconds{3.0f};
    Destroy();
}

// The type in monsterIndie picks the pool, so the record must stay as SetInfor left it until this
// runs.
void Monster::Destroy() {
    if (auto* gm = GameManager::Instance().Get())
        gm->Pool.DestroyMonster(&Owner(), monsterIndie.MonsterType);
    else
        host::Log::Error("Monster: there is no GameManager to return " + Owner().Name() + " to");
}
