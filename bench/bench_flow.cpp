// The gameplay scene played headless: the cost of a frame with a wave on the field, and of
// preparing a wave again (monsters back to their pools and out again), with the scene objects
// created while doing so counted (pools are warm, so it must stay 0).
#include <benchmark/benchmark.h>

#include "game/flow/GameController.h"
#include "game/scene/GameplayScene.h"
#include "game/scene/SceneButtons.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/Random.h"
#include "host/Screen.h"

namespace {

// A wave of `count` zombies in rows of five, all released at once, with a gate that never falls.
std::unique_ptr<host::Host> Scene(int32_t count) {
    host::Screen::SetSize(1280, 720);
    host::Random::InitState(3);
    auto h = std::make_unique<host::Host>();
    const bool ok = LoadGameplayScene(*h, GK_DATA_DIR, [&](GameDataSet& d, SceneFiles& files) {
        WaveInfor w;
        w.Level = 1;
        w.HpGate = 1 << 30;
        for (int32_t left = count; left > 0; left -= 5) {
            WaveIndi row;
            row.MonsterType = MonsterType::Zombie;
            row.EnemyCount = std::min(left, 5);
            w.WaveIndi.push_back(row);
            w.MaxEnemy += row.EnemyCount;
        }
        d.LevelData.Level = {LevelInfor{{w}}};
        d.PlayerProfile.Level = d.PlayerProfile.Wave = 0;
        files.Stage.Pools.Monster = count;
    });
    if (!ok) return nullptr;
    h->RunFrame(1.0f / 60.0f);
    return h;
}

void BM_FrameWithAWaveOnTheField(benchmark::State& state) {
    host::LogCapture quiet;
    auto h = Scene(static_cast<int32_t>(state.range(0)));
    if (!h) {
        state.SkipWithError("the scene did not load");
        return;
    }
    GameController::Instance()->TapToPlay();
    // Walk them up to the gate, so the frames measured include the attacks.
    for (int i = 0; i < 60 * 25; ++i) h->RunFrame(1.0f / 60.0f);
    for (auto _ : state) h->RunFrame(1.0f / 60.0f);
    state.counters["monsters"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithAWaveOnTheField)->Arg(5)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_PrepareTheWaveAgain(benchmark::State& state) {
    host::LogCapture quiet;
    auto h = Scene(static_cast<int32_t>(state.range(0)));
    if (!h) {
        state.SkipWithError("the scene did not load");
        return;
    }
    GameController& gc = *GameController::Instance();
    gc.Retry();
    const size_t before = h->LiveObjectCount();
    for (auto _ : state) gc.Retry();
    state.counters["objects_created"] = static_cast<double>(h->LiveObjectCount() - before);
}
BENCHMARK(BM_PrepareTheWaveAgain)->Arg(5)->Arg(25)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
