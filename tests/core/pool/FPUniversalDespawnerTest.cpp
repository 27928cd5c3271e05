/*
 * Runs despawner components in a simulated Host, moving time on by hand and checking when objects
 * go back to their pool. The fixture loads a scene with a FastPoolManager before each test.
 * Templates are configured first, then pooled through PoolOf under the one id their despawners
 * target. The returns tested are triggered by a delay, a sound ending or particles dying; the rest
 * covers particle reset, a missing pool and a missing manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/pool/FPUniversalDespawner.h"
#include "core/pool/FastPoolManager.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/ParticleSystem.h"
#include "host/SoundSource.h"

using namespace host;
using namespace Kestrel::Core::Runtime::Pool;

namespace {

constexpr int32_t kPoolId = 11;

struct FPUniversalDespawnerTest : ::testing::Test {
    Host host;
    LogCapture log;
    SceneObject* managerObject = nullptr;

    void SetUp() override {
        host.LoadScene("despawn", [&](Host& h) {
            managerObject = &h.CreateObject("Pools");
            managerObject->Add<FastPoolManager>();
        });
    }
    // Frames of half a second.
    void Seconds(float s) {
        // Adding 0.5 before the cast rounds to whole frames: 1.5 s gives 3.5, cut to 3 frames.
        for (int i = 0; i < static_cast<int>(s * 2.0f + 0.5f); ++i) host.RunFrame(0.5f);
    }
    FastPoolManager::PoolPtr PoolOf(SceneObject& tmpl, PoolItemNotificationType type) {
        auto pool = FastPoolManager::CreatePool(kPoolId, &tmpl, true, 0, 0);
        // Setting the type after creation is early enough only because nothing is preloaded;
        // preloaded clones would already have been put back under the former type.
        pool->NotificationType = type;
        return pool;
    }
};

}  // namespace

TEST_F(FPUniversalDespawnerTest, DelayedReturnAfterEachTakeOutAndAPutBackCancelsIt) {
    for (auto type : {PoolItemNotificationType::Interface, PoolItemNotificationType::SendMessage,
                      PoolItemNotificationType::BroadcastMessage}) {
        SCOPED_TRACE(static_cast<int>(type));
        SceneObject& tmpl = host.CreateTemplate("HitEffect");
        auto& d = tmpl.Add<FPUniversalDespawner>();
        d.TargetPoolID = kPoolId;
        d.DespawnDelayed = true;
        d.Delay = 2.0f;
        // The despawner must be configured before this call: a warm pool clones from a copy made
        // at creation, so later changes to the template would not reach its objects.
        auto pool = PoolOf(tmpl, type);

        SceneObject* o = pool->FastInstantiate();  // a fresh clone: armed by its start
        Seconds(2.0f);
        EXPECT_TRUE(o->ActiveSelf());  // started a frame after the take-out
        Seconds(0.5f);
        EXPECT_FALSE(o->ActiveSelf());
        EXPECT_EQ(pool->Cached(), 1);

        EXPECT_EQ(pool->FastInstantiate(), o);  // from the cache: armed by the notification
        // No start frame this time: the countdown begins at the take-out, so the object is still
        // out after three frames and gone after the fourth.
        Seconds(1.5f);
        EXPECT_TRUE(o->ActiveSelf());
        Seconds(0.5f);
        EXPECT_FALSE(o->ActiveSelf());

        pool->FastInstantiate();
        // The first countdown has 1.0 s left at the put-back. Had it survived, it would end 1.0 s
        // into the next take-out, before the check at 1.5 s.
        Seconds(1.0f);
        pool->FastDestroy(o);  // early: the pending return is cancelled
        EXPECT_EQ(pool->FastInstantiate(), o);
        Seconds(1.5f);  // past the cancelled return's time
        EXPECT_TRUE(o->ActiveSelf());
        Seconds(0.5f);
        EXPECT_FALSE(o->ActiveSelf());
        EXPECT_EQ(pool->Cached(), 1);
        // CreatePool hands back the existing pool for a known id, so the next pass needs this one
        // unregistered. The zero-length frame completes pending destruction without moving time
        // on.
        FastPoolManager::DestroyPool(pool);
        host.RunFrame(0.0f);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FPUniversalDespawnerTest, ReturnsOnceItsSoundStopsOrItsParticlesDie) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&, FPUniversalDespawner&)> build;
    };
    const std::vector<Case> cases = {
        {"sound of 1.5 s",
         [](SceneObject& t, FPUniversalDespawner& d) {
             auto& s = t.Add<SoundSource>();
             s.clip = "hit";
             s.clipDuration = 1.5f;
             s.playOnWake = true;
             d.DespawnOnAudioSourceStop = true;
         }},
        {"particles in a child that live 1.5 s",
         [](SceneObject& t, FPUniversalDespawner& d) {
             auto& p = t.GetHost().CreateObject("Sparks", &t.GetTransform()).Add<ParticleSystem>();
             p.duration = 0.5f;
             p.burstCount = 3;
             // With no steady emission, no particle is born after the burst to outlive it and
             // shift the expected time.
             p.emissionRate = 0.0f;
             p.particleLifetime = 1.5f;
             d.DespawnOnParticlesDead = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& tmpl = host.CreateTemplate("Effect");
        auto& d = tmpl.Add<FPUniversalDespawner>();
        d.TargetPoolID = kPoolId;
        c.build(tmpl, d);
        auto pool = PoolOf(tmpl, PoolItemNotificationType::Interface);
        SceneObject* o = pool->FastInstantiate();
        // Checks each second from its start (a frame after the take-out): alive at 1 s, gone at 2 s,
        // and the return itself waits one more frame.
        Seconds(2.0f);
        // Counted in frames: start on the first, checks on the third and fifth, return on the
        // sixth. Four have run here, six at the next check.
        EXPECT_TRUE(o->ActiveSelf());
        Seconds(1.0f);
        EXPECT_FALSE(o->ActiveSelf());
        EXPECT_EQ(pool->Cached(), 1);
        FastPoolManager::DestroyPool(pool);
        host.RunFrame(0.0f);
    }
}

TEST_F(FPUniversalDespawnerTest, ResetParticleSystemRestartsAndClearsTheParticles) {
    SceneObject& tmpl = host.CreateTemplate("Smoke");
    auto& p = tmpl.Add<ParticleSystem>();
    // With this off, a playing system after the second take-out can be put down to the despawner's
    // reset.
    p.playOnWake = false;
    p.duration = 5.0f;
    p.emissionRate = 20.0f;
    auto& d = tmpl.Add<FPUniversalDespawner>();
    d.TargetPoolID = kPoolId;
    d.DespawnOnParticlesDead = true;
    d.ResetParticleSystem = true;
    auto pool = PoolOf(tmpl, PoolItemNotificationType::Interface);
    SceneObject* o = pool->FastInstantiate();
    host.RunFrame(0.1f);  // its start finds the particle system
    pool->FastDestroy(o);
    EXPECT_EQ(pool->FastInstantiate(), o);
    auto* ps = o->Get<ParticleSystem>();
    EXPECT_TRUE(ps->IsPlaying());
    host.RunFrame(0.5f);
    EXPECT_GT(ps->ParticleCount(), 0u);
    pool->FastDestroy(o);
    EXPECT_EQ(ps->ParticleCount(), 0u);
}

TEST_F(FPUniversalDespawnerTest, WithNoPoolOfItsIdItBecomesTheTemplateOfANewOne) {
    SceneObject& o = host.CreateObject("Loose");
    auto& d = o.Add<FPUniversalDespawner>();
    d.TargetPoolID = 99;
    d.DespawnDelayed = true;
    d.Delay = 0.5f;
    Seconds(1.5f);
    EXPECT_FALSE(o.ActiveSelf());
    auto pool = FastPoolManager::Instance()->Pools().Find(99);
    ASSERT_NE(pool, nullptr);
    // The one cached entry is the object itself, since a lookup by id preloads nothing.
    EXPECT_EQ(pool->Cached(), 1);
    EXPECT_EQ(pool->Name(), "Loose_SceneSource");
}

TEST_F(FPUniversalDespawnerTest, WithoutAManagerItLogsAndTheObjectStaysOut) {
    host.Destroy(*managerObject);
    SceneObject& o = host.CreateObject("Bullet");
    auto& d = o.Add<FPUniversalDespawner>();
    d.DespawnDelayed = true;
    d.Delay = 0.5f;
    Seconds(1.5f);
    EXPECT_TRUE(o.ActiveSelf());
    // Stops the test here if the log is empty, before its first line is indexed.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text,
              "FastPoolManager is not present in the scene or being disabled! AutoDespawn will not working on "
              "GameObject Bullet");
}
