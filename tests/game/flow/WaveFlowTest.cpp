// Waves played through the real scene, headless: losing, winning, row timing, progression.
#include <cmath>

#include "game/combat/Effect.h"
#include "game/combat/PathHit.h"
#include "game/flow/CameraController.h"
#include "host/BoxCollider.h"
#include "host/Camera.h"
#include "game/combat/StrikeHelpers.h"
#include "game/scene/PlayFixture.h"

namespace {

LevelInfor Level(std::vector<WaveInfor> waves) { return LevelInfor{std::move(waves)}; }

}  // namespace

class WaveFlowTest : public PlayFixture {};

TEST_F(WaveFlowTest, NothingAttacksSoTheGateFallsAndTheWaveIsLost) {
    // Zombie level 1: 3 damage a blow, 0.8 blows a second, 1.2 units a second.
    Load({Level({Wave({{MonsterType::Zombie, 2, 0.0f}, {MonsterType::Zombie, 1, 60.0f}}, 6)})});
    ASSERT_NE(First("wave_prepared"), nullptr);
    EXPECT_EQ(First("wave_prepared")->fields["max_enemy"], 3);
    EXPECT_TRUE(CameraController::Instance()->camready->ActiveSelf());

    Press("play");
    const double tapped = host_->Time();
    EXPECT_TRUE(CameraController::Instance()->camingame->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return First("wave_lost") != nullptr; }));
    const double fell = First("wave_lost")->t;

    auto hits = Named("gate_hit");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].fields["hp"], 3);
    EXPECT_EQ(hits[1].fields["hp"], 0);
    EXPECT_EQ(hits[1].fields["hp_max"], 6);
    EXPECT_DOUBLE_EQ(hits[1].t, fell);

    // The fail shot at once, and everything still alive walks on at twice its speed, the row that
    // has not been released included.
    auto* cams = CameraController::Instance().Get();
    EXPECT_TRUE(cams->camendfail->ActiveSelf());
    EXPECT_FALSE(cams->camingame->ActiveSelf());
    EXPECT_EQ(&host::Camera::Main()->Owner(), cams->camendfail.Get());
    ASSERT_EQ(Controller().monsters.size(), 3u);
    for (auto& m : Controller().monsters) EXPECT_FLOAT_EQ(m->rig->velocity.x, -2.4f);
    EXPECT_EQ(Controller().GameState, GameState::End);
    auto* gate = Controller().mapController->GateCastle.Get();
    EXPECT_FALSE(gate->collider->Enabled());
    const int32_t blowsAtFall = static_cast<int32_t>(Named("gate_hit").size());

    // The lose panel three seconds after the fall.
    ASSERT_TRUE(RunUntil([&] { return First("end_screen") != nullptr; }));
    EXPECT_NEAR(First("end_screen")->t - fell, 3.0, kDt + 1e-6);
    EXPECT_EQ(First("end_screen")->fields["win"], false);
    EXPECT_NEAR(gate->gate->LocalEulerDegrees().x, 90.0f, 0.5f);
    EXPECT_EQ(Named("gate_hit").size(), static_cast<size_t>(blowsAtFall)) << "a fallen gate takes no blows";

    // The waiting row is still released, 2 + 0 + 60 s after the tap, at the normal speed.
    ASSERT_TRUE(RunUntil([&] { return Named("row_released").size() == 2; }));
    // Two waits in a row may each end up to a frame late.
    EXPECT_NEAR(Named("row_released")[1].t - tapped, 62.0, 2 * kDt);
    EXPECT_FLOAT_EQ(Controller().monsterstart[1][0]->rig->velocity.x, -1.2f);
}

TEST_F(WaveFlowTest, DamagingEveryMonsterThroughItsHitBoxesWinsTheWave) {
    Load({Level({Wave({{MonsterType::Zombie, 2, 0.0f}, {MonsterType::Bat, 1, 1.0f}}, 100)})});
    Press("play");
    RunFor(0.5);
    std::vector<host::Ref<Monster>> all(Controller().monsters.begin(), Controller().monsters.end());
    ASSERT_EQ(all.size(), 3u);
    // Zombie level 1 has 30 hit points: a first blow leaves it standing.
    ASSERT_TRUE(StrikeFromAbove(all[0]->GetTransform().Position(), 20));
    EXPECT_EQ(all[0]->monsterIndie.Hp, 10);
    EXPECT_TRUE(Named("monster_killed").empty());

    for (auto& m : all) {
        ASSERT_TRUE(StrikeFromAbove(m->GetTransform().Position(), 100)) << m->Owner().Name();
        EXPECT_TRUE(m->die);
    }
    // Kills count at the moment of death; the last one wins the wave.
    EXPECT_EQ(Named("monster_killed").size(), 3u);
    ASSERT_EQ(Named("wave_won").size(), 1u);
    EXPECT_EQ(Controller().countMonster, 0);
    EXPECT_TRUE(Controller().monsters.empty());
    EXPECT_TRUE(CameraController::Instance()->camingame->ActiveSelf()) << "a won wave keeps the in-game shot";
    // The dead lose their hit boxes: a further strike finds nothing.
    EXPECT_FALSE(StrikeFromAbove(all[0]->GetTransform().Position(), 100));

    // One hit effect per strike, of the monster's own kind.
    size_t zombieHits = 0, batHits = 0;
    for (auto* e : host_->FindObjectsOfType<Effect>()) {
        zombieHits += e->effectType == EffectType::HitZombie;
        batHits += e->effectType == EffectType::Bat;
    }
    EXPECT_EQ(zombieHits, 3u);
    EXPECT_EQ(batHits, 1u);

    const double won = Named("wave_won")[0].t;
    ASSERT_TRUE(RunUntil([&] { return First("end_screen") != nullptr; }));
    EXPECT_NEAR(First("end_screen")->t - won, 3.0, kDt + 1e-6);
    EXPECT_EQ(First("end_screen")->fields["win"], true);
    // The bodies go back to their pools 8 s after death.
    RunFor(5.2);
    for (auto& m : all) EXPECT_FALSE(m->Owner().ActiveSelf());
}

TEST_F(WaveFlowTest, RowsWalkOnTheirDelaysFromStandingPlacesBehindEachOther) {
    Load({Level({Wave({{MonsterType::Zombie, 3, 1.0f}, {MonsterType::Zombie, 2, 4.0f}, {MonsterType::Zombie, 0, 2.0f}},
                      100)})});
    auto& rows = Controller().monsterstart;
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(rows[0].size(), 3u);
    ASSERT_EQ(rows[1].size(), 2u);
    const auto& lanes = Controller().mapController->lane;
    for (size_t i = 0; i < 2; ++i)
        for (size_t j = 0; j < rows[i].size(); ++j) {
            const host::Vec3 p = rows[i][j]->GetTransform().Position();
            const host::Vec3 lane = lanes[j]->Position();
            const float z = p.z - lane.z;
            EXPECT_NEAR(p.x, lane.x + 5.0f * static_cast<float>(i) + z, 1e-4f);
            const auto& zs = Controller().zs;
            EXPECT_TRUE(std::any_of(zs.begin(), zs.end(), [&](float v) { return std::abs(v - z) < 1e-5f; }));
            EXPECT_NEAR(rows[i][j]->GetTransform().EulerDegrees().y, 270.0f, 1e-3f);
            EXPECT_FLOAT_EQ(rows[i][j]->rig->velocity.x, 0.0f) << "standing until released";
        }

    Press("play");
    const double tapped = host_->Time();
    ASSERT_TRUE(RunUntil([&] { return Named("row_released").size() == 3; }, 20));
    auto released = Named("row_released");
    EXPECT_NEAR(released[0].t - tapped, 3.0, 2 * kDt);
    EXPECT_NEAR(released[1].t - tapped, 7.0, 3 * kDt);
    EXPECT_NEAR(released[2].t - tapped, 9.0, 4 * kDt) << "an empty row still costs its delay";
    EXPECT_EQ(released[2].fields["count"], 0);
    EXPECT_FLOAT_EQ(rows[1][0]->rig->velocity.x, -1.2f);
}

TEST_F(WaveFlowTest, NextRetryAndPreviousMoveTheProgressAndWrap) {
    // Waves are told apart by their gate's hit points: level index * 100 + wave index.
    auto wave = [](int32_t hp) { return Wave({{MonsterType::Zombie, 1, 0.0f}}, hp); };
    Load({Level({wave(100), wave(101)}), Level({wave(200), wave(201)}), Level({wave(300)})});
    auto& profile = Manager().PlayerProfile;
    struct Case {
        const char* name;
        int32_t level, wave;      // progress before
        const char* action;       // "next", "retry", "previous"
        int32_t toLevel, toWave;  // progress after
        int32_t playedHp;         // the wave then prepared
    };
    const Case cases[] = {
        {"wraps the level", 4, 0, "retry", 4, 0, 200},
        {"wraps the wave", 1, 3, "retry", 1, 3, 201},
        {"next within a level", 0, 0, "next", 0, 1, 101},
        {"next past a level's last wave", 0, 1, "next", 1, 0, 200},
        {"next past the last level plays the first again", 2, 0, "next", 3, 0, 100},
        {"previous from a level's first wave", 2, 0, "previous", 1, 0, 200},
        {"previous within a level", 1, 1, "previous", 1, 0, 200},
        {"previous from the very first wave stays", 0, 0, "previous", 0, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profile.Level = c.level;
        profile.Wave = c.wave;
        const std::string action = c.action;
        if (action == "retry") Controller().Retry();
        // NextWave counts the waves of the level the controller is playing: prepare that one first.
        if (action == "next") {
            Controller().Retry();
            Controller().NextWave();
        }
        if (action == "previous") Controller().Previous();
        EXPECT_EQ(profile.Level, c.toLevel);
        EXPECT_EQ(profile.Wave, c.toWave);
        EXPECT_EQ(Controller().waveInfor.HpGate, c.playedHp);
        EXPECT_EQ(Controller().mapController->GateCastle->Hp, c.playedHp);
    }
}

TEST_F(WaveFlowTest, RetryAfterALossSweepsTheFieldAndStandsTheGateUp) {
    Load({Level({Wave({{MonsterType::Wolf_Boy, 3, 0.0f}}, 8)})});
    Press("play");
    ASSERT_TRUE(RunUntil([&] { return First("end_screen") != nullptr; }));
    std::vector<host::Ref<Monster>> before(Controller().monsters.begin(), Controller().monsters.end());
    Press("retry");
    for (auto& m : before) EXPECT_FALSE(m->Owner().ActiveSelf() && m->rig->velocity.x != 0.0f);
    auto* gate = Controller().mapController->GateCastle.Get();
    EXPECT_EQ(gate->Hp, 8);
    EXPECT_TRUE(gate->collider->Enabled());
    ASSERT_EQ(Controller().monsters.size(), 3u);
    for (auto& m : Controller().monsters) {
        EXPECT_FLOAT_EQ(m->rig->velocity.x, 0.0f);
        EXPECT_FALSE(m->atk);
    }
    EXPECT_TRUE(CameraController::Instance()->camready->ActiveSelf());
    EXPECT_EQ(Named("wave_prepared").size(), 2u);
}
