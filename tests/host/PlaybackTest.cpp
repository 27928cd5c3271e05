/*
 * Checks how long particle effects, sounds and animator state last as the host's frames advance.
 * Each test gets its own fixture and so a fresh host, sets up a component, moves time on with Run
 * and then reads the component's state. Run times are picked to fall on either side of a lifetime
 * or duration, so changing one number usually means reworking the others.
 */
#include <gtest/gtest.h>

#include "host/Animator.h"
#include "host/Host.h"
#include "host/ParticleSystem.h"
#include "host/SoundSource.h"

using namespace host;

namespace {
struct PlaybackTest : ::testing::Test {
    Host host;
    // Frames of 0.1 s until `seconds` of game time have passed.
    void Run(float seconds) {
        // The added half rounds to the nearest frame: a product of 5.9999 still gives 6 frames,
        // where plain truncation would give 5.
        for (int i = 0, n = static_cast<int>(seconds * 10.0f + 0.5f); i < n; ++i) host.RunFrame(0.1f);
    }
    // Returns an idle system whose five particles appear only once a test calls Play.
    ParticleSystem& Burst(SceneObject& o, float lifetime) {
        auto& p = o.Add<ParticleSystem>();
        p.playOnWake = false;
        p.emissionRate = 0;
        p.burstCount = 5;
        p.duration = 0.5f;
        p.particleLifetime = lifetime;
        // It came alive (and played on wake) the moment it was added to an active object.
        p.Stop(false);
        p.Clear(false);
        return p;
    }
};
}  // namespace

TEST_F(PlaybackTest, ABurstStaysAliveUntilItsLastParticleDies) {
    auto& p = Burst(host.CreateObject("fx"), 1.0f);
    EXPECT_FALSE(p.IsAlive());
    p.Play();
    EXPECT_TRUE(p.IsAlive());
    EXPECT_EQ(p.ParticleCount(), 5u);
    Run(0.6f);  // emission over, particles still flying
    EXPECT_FALSE(p.IsEmitting());
    EXPECT_TRUE(p.IsAlive());
    // Now 1.1 s after Play, past the 1.0 s lifetime of the burst.
    Run(0.5f);
    EXPECT_FALSE(p.IsAlive());
    EXPECT_EQ(p.ParticleCount(), 0u);

    // Over, it is passed over by the playback step; played again it lives its life again.
    Run(0.5f);
    p.Play();
    ASSERT_EQ(p.ParticleCount(), 5u);
    // Held by value, since the particle itself moves during the frames that follow.
    const Vec3 start = p.Particles().front().position;
    Run(0.3f);
    EXPECT_NE(p.Particles().front().position, start);
    Run(1.0f);
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(PlaybackTest, StopLetsParticlesLiveOutAndClearEndsThemAtOnce) {
    auto& p = Burst(host.CreateObject("fx"), 2.0f);
    p.looping = true;
    p.emissionRate = 20;
    p.Play();
    Run(3.0f);
    EXPECT_TRUE(p.IsAlive());  // a looping system never ends on its own
    p.Stop();
    Run(1.0f);
    EXPECT_TRUE(p.IsAlive());
    // 2.1 s after Stop, so even a particle emitted just before it has outlived its 2 s.
    Run(1.1f);
    EXPECT_FALSE(p.IsAlive());

    p.Play();
    p.Stop();
    EXPECT_TRUE(p.IsAlive());
    p.Clear();
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(PlaybackTest, DescendantsCountOnlyWhenAsked) {
    auto& root = host.CreateObject("fx");
    auto& child = host.CreateObject("spark", &root.GetTransform());
    auto& parent = Burst(root, 0.3f);
    auto& sub = Burst(child, 1.0f);
    parent.Play();  // with children
    EXPECT_TRUE(sub.IsAlive());
    // The parent's 0.5 s emission and 0.3 s particles are over, while the child's 1 s particles
    // still fly.
    Run(0.5f);
    EXPECT_FALSE(parent.IsAlive(false));
    EXPECT_TRUE(parent.IsAlive(true));
    parent.Clear(true);
    EXPECT_FALSE(parent.IsAlive(true));
    parent.Play(false);
    EXPECT_FALSE(sub.IsAlive());
}

TEST_F(PlaybackTest, SwitchingOffDropsParticlesAndPlayOnWakeReplays) {
    auto& o = host.CreateObject("fx");
    auto& p = Burst(o, 5.0f);
    p.playOnWake = true;
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_TRUE(p.IsAlive());
    o.SetActive(false);
    EXPECT_FALSE(p.IsAlive());
    p.playOnWake = false;
    // No Play call here: the flag is consulted at each switch-on, so clearing it keeps the system
    // idle.
    o.SetActive(true);
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(PlaybackTest, SoundPlaysForItsClipDurationUnlessLooping) {
    auto& o = host.CreateObject("sfx");
    auto& s = o.Add<SoundSource>();
    s.clipDuration = 0.45f;
    s.Play();
    // Four frames reach 0.4 s, short of the 0.45 s clip; the fifth passes its end.
    Run(0.4f);
    EXPECT_TRUE(s.IsPlaying());
    Run(0.1f);
    EXPECT_FALSE(s.IsPlaying());
    s.loop = true;
    s.Play();
    Run(2.0f);
    EXPECT_TRUE(s.IsPlaying());
    o.SetActive(false);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(PlaybackTest, AnimatorKeepsTriggersBooleansAndScaledTime) {
    const int32_t hit = Animator::StringToHash("Hit");
    EXPECT_EQ(hit, Animator::StringToHash("Hit"));
    EXPECT_EQ(static_cast<uint32_t>(Animator::StringToHash("")), 2166136261u);
    EXPECT_EQ(Animator::NameOf(hit), "Hit");
    auto& a = host.CreateObject("m").Add<Animator>();
    a.SetTrigger(Animator::StringToHash("Move"));
    a.SetBool(hit, true);
    a.speed = 2;
    // Half a second at speed 2 gives a state time of 1.0.
    Run(0.5f);
    EXPECT_EQ(a.LastTrigger(), Animator::StringToHash("Move"));
    EXPECT_TRUE(a.GetBool(hit));
    EXPECT_FALSE(a.GetBool(Animator::StringToHash("Die")));
    EXPECT_NEAR(a.StateTime(), 1.0f, 1e-4f);
    // A new trigger restarts the state time at once, with no frame run in between.
    a.SetTrigger(Animator::StringToHash("Die"));
    EXPECT_EQ(a.StateTime(), 0.0f);
}
