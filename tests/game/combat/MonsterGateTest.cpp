// Monsters and the gate in the real scene: the attack rhythm, damage and death, readying after a
// death, the gate's reports and fall, hit effects and bonus drops.
#include "game/combat/BonusItem.h"
#include "game/combat/Effect.h"
#include "game/combat/GateCastle.h"
#include "game/combat/ScreenShake.h"
#include "game/combat/MonsterPose.h"
#include "game/combat/StrikeHelpers.h"
#include "game/scene/PlayFixture.h"
#include "ui/InGamePanel.h"
#include "ui/UIMainManager.h"

// Each test first loads a level with LoadOne and then drives the scene by frames, direct calls or
// simulated hits, reading results from the objects and from the named events.
class MonsterGateTest : public PlayFixture {
protected:
    // One Zombie wave, with the Zombie's level 1 stats changed by tune.
    void LoadOne(std::function<void(MonsterIndie&)> tune, MonsterType type = MonsterType::Zombie) {
        // The wave's 1000 is the gate's starting health, which later tests count down from. The
        // change is made to the level 1 record while the data set is being prepared, and an empty
        // function leaves the stats as they are.
        Load({LevelInfor{{Wave({{type, 1, 0.0f}}, 1000)}}}, [&](GameDataSet& d) {
            if (tune) tune(d.MonsterData.Monster[type].MonsterIndie[0]);
        });
    }
    // Throws when no monster has been set up, so a failed load shows here and not as a stray
    // reference.
    Monster& Only() { return *Controller().monsters.at(0); }
    GateCastle& Gate() { return *Controller().mapController->GateCastle; }
    size_t ActiveEffects(EffectType type) {
        size_t n = 0;
        for (auto* e : host_->FindObjectsOfType<Effect>()) n += e->effectType == type;
        return n;
    }
};

TEST_F(MonsterGateTest, AMonsterAtTheGateStrikesOnItsOwnRhythm) {
    LoadOne([](MonsterIndie& s) {
        // Half a strike per second means one blow every 2 s.
        s.AttackSpeed = 0.5f;
        s.Damage = 10;
    });
    Press("play");
    ASSERT_TRUE(RunUntil([&] { return Only().atk; }));
    const double contact = host_->Time();
    EXPECT_FLOAT_EQ(Only().rig->velocity.x, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return Named("gate_hit").size() == 3; }));
    auto hits = Named("gate_hit");
    for (size_t i = 0; i < hits.size(); ++i) {
        // The first blow comes a full interval after contact, so blow i is due at 2 * (i + 1) s:
        // 2, 4 and 6. Two frames of slack cover the steps in which contact and blow are noticed.
        EXPECT_NEAR(hits[i].t - contact, 2.0 * static_cast<double>(i + 1), 2 * kDt);
        EXPECT_EQ(hits[i].fields["hp"], 1000 - 10 * static_cast<int>(i + 1));
    }
}

TEST_F(MonsterGateTest, AMonsterKilledDuringAWaitStrikesNoMore) {
    LoadOne([](MonsterIndie& s) { s.AttackSpeed = 1.0f; });
    Press("play");
    ASSERT_TRUE(RunUntil([&] { return Only().atk; }));
    host::Ref<Monster> m = &Only();
    // The kill comes 0.3 s into the first 1 s wait. The 3 s that follow would hold several blows
    // if the attack went on.
    RunFor(0.3);
    ASSERT_TRUE(StrikeFromAbove(m->GetTransform().Position(), 1000));
    RunFor(3.0);
    EXPECT_TRUE(Named("gate_hit").empty());
}

TEST_F(MonsterGateTest, HitsCountDownAndADeadMonsterOnlyShowsTheEffect) {
    LoadOne([](MonsterIndie& s) { s.Hp = 8; }, MonsterType::Frankenstein);
    Monster& m = Only();
    PathHit& box = *m.pathhits.at(0);
    // Hits are given straight to the hit box, so no weapon or aim affects the count. Health goes
    // 8, 3, -2: it is not clamped at zero, and the third hit changes nothing but still adds its
    // effect, which makes three effects and one kill.
    box.TakeDamage(5, m.GetTransform().Position());
    EXPECT_EQ(m.monsterIndie.Hp, 3);
    EXPECT_FALSE(m.die);
    box.TakeDamage(5, m.GetTransform().Position());
    EXPECT_TRUE(m.die);
    EXPECT_EQ(m.monsterIndie.Hp, -2);
    box.TakeDamage(5, m.GetTransform().Position());
    EXPECT_EQ(m.monsterIndie.Hp, -2);
    EXPECT_EQ(Named("monster_killed").size(), 1u);
    EXPECT_EQ(ActiveEffects(EffectType::HitFrankenstein), 3u);
    EXPECT_EQ(Manager().Pool.monster.size(), 4u);
    // The table's record is never touched: only the monster's copy counts down.
    EXPECT_EQ(Manager().MonsterData.GetMonster(MonsterType::Frankenstein, 1)->Hp, 8);
    EXPECT_FALSE(m.pathhits[0]->collider->Enabled());
    EXPECT_EQ(m.meshrender->material.name, Manager().SpriteCollections.mat_monster[1].name);
}

// Follows one pooled body through death, sinking and reuse, to show that nothing of the death
// stays on it.
TEST_F(MonsterGateTest, AMonsterReadiedAfterADeathStandsAliveAgain) {
    LoadOne({});
    host::Ref<Monster> m = &Only();
    ASSERT_TRUE(StrikeFromAbove(m->GetTransform().Position(), 1000));
    RunFor(6.0);  // sinking
    EXPECT_LT(m->tran->LocalPosition().y, -0.5f);
    // Retry in the middle of the sink: the body is swept back with the rest only once it is in its
    // pool, so wait for that, then prepare the wave again, which takes the same object out.
    RunFor(2.2);
    // The body must be inactive, 8.2 s after the hit, before Retry; otherwise the wave could be
    // given another object.
    ASSERT_FALSE(m->Owner().ActiveSelf());
    Controller().Retry();
    // The checks below mean something only on the body that died; a fresh one would pass them
    // anyway.
    ASSERT_TRUE(Controller().monsters[0] == m.Get());
    RunFor(1.0);
    EXPECT_FALSE(m->die);
    EXPECT_EQ(m->meshrender->material.name, Manager().SpriteCollections.mat_monster[0].name);
    EXPECT_FLOAT_EQ(m->tran->LocalPosition().y, 0.0f);
    // Death switches the hit boxes off, so each must be on again or the monster could not be hit
    // there.
    for (auto& ph : m->pathhits) EXPECT_TRUE(ph->collider->Enabled());
    EXPECT_FALSE(m->fxDie->IsEmitting());
}

TEST_F(MonsterGateTest, TheGateReportsEveryBlowAndFallsOnce) {
    LoadOne({});
    GateCastle& gate = Gate();
    // With 30 health the blows leave 10 and then -10, and the reported value is not clamped. The
    // third blow meets a fallen gate, so it adds neither a report nor a second lost wave.
    gate.SetInfor(30);
    gate.TakeDamage(20);
    gate.TakeDamage(20);
    gate.TakeDamage(20);
    auto hits = Named("gate_hit");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].fields["hp"], 10);
    EXPECT_EQ(hits[1].fields["hp"], -10);
    EXPECT_EQ(hits[1].fields["hp_max"], 30);
    EXPECT_EQ(Named("wave_lost").size(), 1u);
    EXPECT_FALSE(gate.collider->Enabled());
    // By 0.4 s the fall has finished, with the gate lying 90 degrees over.
    RunFor(0.4);
    EXPECT_NEAR(gate.gate->LocalEulerDegrees().x, 90.0f, 0.5f);
    // Standing it up again puts everything back.
    gate.SetInfor(50);
    RunFor(0.1);
    EXPECT_TRUE(gate.collider->Enabled());
    EXPECT_NEAR(gate.gate->LocalEulerDegrees().x, 0.0f, 1e-3f);
    EXPECT_EQ(gate.Hp, 50);
}

TEST_F(MonsterGateTest, EffectsExpireAfterEachActivation) {
    LoadOne({});
    ObjectPool& pool = Manager().Pool;
    Effect* e = pool.InstantiateEffect(EffectType::HitGround);
    ASSERT_NE(e, nullptr);
    const float life = e->timeDestroy;
    host::Ref<Effect> ref = e;
    // The two checks lie 0.05 s on either side of the lifetime, so an effect that ends early or
    // late fails.
    RunFor(life - 0.05);
    EXPECT_TRUE(ref->Owner().ActiveSelf());
    RunFor(0.1);
    EXPECT_FALSE(ref->Owner().ActiveSelf());
    Effect* again = pool.InstantiateEffect(EffectType::HitGround);
    EXPECT_EQ(again, ref.Get()) << "the pool hands the same effect out again";
    // The reused effect must get its full lifetime again. Time left over from the first use would
    // switch it off before this check.
    RunFor(life - 0.05);
    EXPECT_TRUE(ref->Owner().ActiveSelf());
    RunFor(0.1);
    EXPECT_FALSE(ref->Owner().ActiveSelf());

    Effect* now = pool.InstantiateEffect(EffectType::Vetchem);
    ASSERT_NE(now, nullptr);
    // With a delay of 0 the effect is off at once, without a frame being run.
    now->DestroyNow(0);
    EXPECT_FALSE(now->Owner().ActiveSelf());
    EXPECT_EQ(pool.InstantiateHitMonster(static_cast<MonsterType>(7)), nullptr);
}

TEST_F(MonsterGateTest, ADroppedBonusHopsUpAndBecomesPickableWhenItLands) {
    LoadOne({});
    BonusItem* b = Manager().Pool.InstantiateBonus(BonusType::Bullet);
    ASSERT_NE(b, nullptr);
    // The bonus is placed at height 0 but comes to rest at height 3, with x and z unchanged.
    b->GetTransform().SetPosition({10, 0, 2});
    b->SetInfor();
    // The landing falls between 1.4 s and 1.55 s. Before it the collider is off, so the bonus
    // cannot be picked up in the air.
    RunFor(1.4);
    EXPECT_FALSE(b->collider->Enabled());
    EXPECT_GT(b->GetTransform().Position().y, 3.0f) << "it hops above its landing point";
    RunFor(0.15);
    EXPECT_TRUE(b->collider->Enabled());
    const host::Vec3 p = b->GetTransform().Position();
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.y, 3.0f, 1e-4f);
    EXPECT_NEAR(p.z, 2.0f, 1e-4f);
    EXPECT_EQ(b->weaponType, WeaponType::M134);
}

TEST_F(MonsterGateTest, ThePoseFollowsTheAnimator) {
    LoadOne({});
    Monster& m = Only();
    auto* pose = m.animator->Owner().Get<MonsterPose>();
    ASSERT_NE(pose, nullptr);
    MonsterPose::Part* leg = nullptr;
    for (auto& p : pose->parts)
        if (p.swing == MonsterPose::Swing::Leg) leg = &p;
    ASSERT_NE(leg, nullptr);
    // Half a second of standing gives the angle that the walk is compared with.
    RunFor(0.5);
    const float standing = leg->transform->LocalEulerDegrees().x;
    const host::Color alive = leg->renderer->material.color;
    m.Move(1);
    float most = 0;
    for (int i = 0; i < 30; ++i) {
        Frame();
        const float d = std::abs(leg->transform->LocalEulerDegrees().x - standing);
        // Angles wrap at 360, so the shorter way round is taken: from 350 to 10 the plain
        // difference is 340, the real one 20.
        most = std::max(most, std::min(d, 360.0f - d));
    }
    EXPECT_GT(most, 10.0f) << "legs swing while walking";
    m.pathhits[0]->TakeDamage(1000, m.GetTransform().Position());
    RunFor(1.0);  // past the hit flash
    EXPECT_LT(leg->renderer->material.color.r, alive.r) << "the dead material darkens every part";
    const host::Quat fallen = glm::normalize(host::FromEulerDegrees(pose->death.euler));
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 0.9999 allows about 1.6 degrees of difference.
    EXPECT_GT(std::abs(glm::dot(pose->pivot->LocalRotation(), fallen)), 0.9999f) << "the body has fallen over";
}

namespace {
// A transform's world matrix worked out afresh from the local values along its parent chain.
host::Mat4 FromLocals(const host::Transform& t) {
    // Scale applies first, then rotation, then translation, and the parent's matrix goes on the
    // left. Working from local values only, it does not rely on the world position that the test
    // compares it with.
    host::Mat4 m = glm::translate(host::Mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                   glm::scale(host::Mat4(1.0f), t.LocalScale());
    return t.Parent() ? FromLocals(*t.Parent()) * m : m;
}
}  // namespace

// Limb turns are written when the model is next looked at: whoever looks first (something hung
// under a limb, the limb itself, a clone) sees this frame's pose, not the one last read.
TEST_F(MonsterGateTest, EveryReaderSeesTheLimbsOfThisFrame) {
    LoadOne({});
    Monster& m = Only();
    auto* pose = m.animator->Owner().Get<MonsterPose>();
    ASSERT_NE(pose, nullptr);
    MonsterPose::Part* arm = nullptr;
    for (auto& p : pose->parts)
        if (p.swing == MonsterPose::Swing::Arm) arm = &p;
    ASSERT_NE(arm, nullptr);
    host::Transform& tag = host_->CreateObject("Tag", arm->transform.Get()).GetTransform();
    // The tag sits one unit away from the arm's origin, since a point on the origin would not move
    // when the arm turns.
    tag.SetLocalPosition({0.0f, -1.0f, 0.0f});
    m.Move(1);
    RunFor(0.3);
    for (int i = 0; i < 10; ++i) {
        (void)tag.Position();  // everything read, so only this frame's writes can make it dirty again
        Frame();
        // The tag is read before FromLocals. That function reads the arm's own rotation, which
        // could bring the pose up to date and hide a stale position.
        const host::Vec3 seen = tag.Position();
        // Column 3 of the matrix holds the translation, which is the world position.
        const host::Vec3 fresh(FromLocals(tag)[3]);
        EXPECT_LT(glm::length(seen - fresh), 1e-4f) << "frame " << i;
    }
    Frame();
    // The clone is made straight after the frame, before anything reads the original, so copying
    // must itself bring the limbs up to date.
    host::SceneObject& copy = host_->Instantiate(m.Owner());
    host::Transform* copiedArm = copy.GetTransform().Find("Model/Rig/Pivot/" + arm->transform->Owner().Name());
    ASSERT_NE(copiedArm, nullptr);
    const host::Quat want = arm->transform->LocalRotation();
    EXPECT_GT(std::abs(glm::dot(copiedArm->LocalRotation(), want)), 0.99999f) << "the clone takes this frame's turn";
}

namespace {
// How far a part has turned from its rest pose, in degrees.
float TurnedFromRest(const MonsterPose::Part& p) {
    // The dot product of two unit quaternions is the cosine of half the angle between them: 0.5
    // means 60 degrees, so a turn of 120. The minimum keeps rounding just above 1 from making acos
    // return NaN.
    const float d = std::min(1.0f, std::abs(glm::dot(p.transform->LocalRotation(), p.rest)));
    return glm::degrees(2.0f * std::acos(d));
}
}  // namespace

TEST_F(MonsterGateTest, TheAttackSwingLandsOnEachBlowEvenAfterAHit) {
    LoadOne([](MonsterIndie& s) {
        // Blows are 2 s apart, and the large health lets the monster survive the hit given below.
        s.AttackSpeed = 0.5f;
        s.Hp = 100000;
    });
    Monster& m = Only();
    auto* pose = m.animator->Owner().Get<MonsterPose>();
    ASSERT_NE(pose, nullptr);
    const MonsterPose::Part* arm = nullptr;
    for (auto& p : pose->parts)
        if (p.swing == MonsterPose::Swing::Arm) arm = &p;
    ASSERT_NE(arm, nullptr);
    Press("play");
    ASSERT_TRUE(RunUntil([&] { return m.atk; }));
    // Dividing by the full raise turns the samples into fractions: 0 is the rest pose and 1 the
    // arm fully up.
    const float full = pose->motion.armRaise;
    // Raise at each frame; the blows are the gate's reports.
    std::vector<std::pair<double, float>> raise;
    bool hit = false;
    while (Named("gate_hit").size() < 5) {
        Frame();
        raise.emplace_back(host_->Time(), TurnedFromRest(*arm) / full);
        // A hit between the second and third blow leaves the controller at speed 1, not the attack's.
        if (!hit && Named("gate_hit").size() == 2 && host_->Time() - Named("gate_hit")[1].t > 0.5) {
            m.pathhits[0]->TakeDamage(1, m.GetTransform().Position());
            hit = true;
        }
        // Ends the test if the blows stop coming, as the loop would otherwise run forever.
        ASSERT_LT(host_->Time(), 60.0);
    }
    // Gives the first sample at or after t, or the last one if t lies beyond them. The small slack
    // keeps rounding from skipping the frame of the blow itself.
    auto at = [&](double t) {
        for (auto& [when, r] : raise)
            if (when >= t - 1e-6) return r;
        return raise.back().second;
    };
    for (const auto& blow : Named("gate_hit")) {
        EXPECT_LT(at(blow.t), 0.25f) << "the arm comes down as the blow lands, at " << blow.t;
        // Even for the first blow, 0.8 s earlier is about 1.2 s after contact, so it lies within
        // the recorded samples.
        EXPECT_GT(at(blow.t - 0.8), 0.7f) << "and is wound up before it, at " << blow.t;
    }
}

TEST_F(MonsterGateTest, AHitKnocksTheModelBackWhileTheMonsterKeepsItsGround) {
    LoadOne([](MonsterIndie& s) { s.Hp = 100000; });
    Monster& m = Only();
    auto* pose = m.animator->Owner().Get<MonsterPose>();
    ASSERT_NE(pose, nullptr);
    Press("play");
    RunFor(3.0);
    // The monster must still be walking, because at the gate its velocity is zero and the
    // comparison below would prove little.
    ASSERT_FALSE(m.atk);
    const host::Vec3 velocity = m.rig->velocity;
    const host::Vec3 box = m.pathhits[0]->GetTransform().LocalPosition();
    EXPECT_NEAR(pose->pivot->LocalPosition().z, 0.0f, 1e-4f);
    m.pathhits[0]->TakeDamage(1, m.GetTransform().Position());
    // Looks during the short push, when the model should be more than half of knockBack behind.
    RunFor(0.07);
    EXPECT_LT(pose->pivot->LocalPosition().z, -0.5f * pose->motion.knockBack) << "the model is pushed back";
    EXPECT_EQ(m.rig->velocity, velocity) << "the monster walks on at its pace";
    EXPECT_EQ(m.pathhits[0]->GetTransform().LocalPosition(), box) << "its hit box stays on it";
    RunFor(pose->motion.knockSeconds);
    EXPECT_NEAR(pose->pivot->LocalPosition().z, 0.0f, 1e-4f) << "and returns";
    // Every hit flinches anew, not only the first while the hit flag is held.
    m.pathhits[0]->TakeDamage(1, m.GetTransform().Position());
    RunFor(0.15);
    m.pathhits[0]->TakeDamage(1, m.GetTransform().Position());
    RunFor(0.05);
    EXPECT_LT(pose->pivot->LocalPosition().z, -0.5f * pose->motion.knockBack);
}

// The strongest shake seen over a run of frames; every frame also says whether the gate's pieces
// and its health bar are back to themselves.
struct Felt {
    float shake = 0;
    // Both stay true once a single frame has shown the effect, so a brief flash is not lost.
    bool flashed = false, pulsed = false;
};

TEST_F(MonsterGateTest, ABlowFlashesTheGateShakesTheViewAndPulsesTheBarAndTheFallShakesHarder) {
    LoadOne(nullptr);
    Press("play");
    Frame();
    auto* fb = Gate().feedback.Get();
    ASSERT_NE(fb, nullptr);
    ASSERT_FALSE(fb->renderers.empty());
    auto* shake = host_->FindObjectOfType<ScreenShake>();
    ASSERT_NE(shake, nullptr);
    host::Transform* bar = &UIMainManager::Instance()->InGamePanel->hp->GetTransform();
    host::MeshRenderer* piece = fb->renderers[0].Get();
    // The resting colour and scale are saved before the first blow, as both the change and the
    // return are judged against them.
    const host::Color base = piece->material.color;
    const host::Vec3 barScale = bar->LocalScale();
    auto feel = [&](double seconds) {
        Felt f;
        const double end = host_->Time() + seconds;
        while (host_->Time() < end) {
            // Each frame is sampled before the next one runs, so the moment right after the blow
            // counts too. The loop is timed by the scaled clock, but the shake is read on the
            // unscaled one.
            f.shake = std::max(f.shake, glm::length(shake->Offset(host_->UnscaledTime())));
            f.flashed = f.flashed || piece->material.color != base;
            f.pulsed = f.pulsed || bar->LocalScale().x > barScale.x + 1e-3f;
            Frame();
        }
        return f;
    };

    Gate().TakeDamage(10);
    const Felt blow = feel(1.0);
    EXPECT_TRUE(blow.flashed);
    EXPECT_TRUE(blow.pulsed);
    EXPECT_GT(blow.shake, 0.0f);
    EXPECT_EQ(piece->material.color, base) << "the flash is over";
    EXPECT_EQ(bar->LocalScale(), barScale);
    // The shake must end at exactly zero, or the view would stay displaced.
    EXPECT_EQ(shake->Offset(host_->UnscaledTime()), host::Vec3(0.0f));
    EXPECT_EQ(Gate().Hp, 990) << "only the look changes";

    // Taking all 990 points that are left brings the gate down in one blow.
    Gate().TakeDamage(Gate().Hp);
    const Felt fall = feel(1.5);
    EXPECT_TRUE(fall.flashed);
    EXPECT_GT(fall.shake, 2.0f * blow.shake);
    EXPECT_EQ(piece->material.color, base);
}
