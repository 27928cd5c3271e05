// The built-in player's cost per frame against the size of the field: the same first wave on 5 to
// 100,000 lanes (each lane an object of the scene, built before the buttons). Its step must stay
// flat: it looks at the live monsters and bonuses and at the buttons it found once, never over
// every object of the scene.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/flow/GameController.h"
#include "game/runner/AutoPlayer.h"
#include "game/scene/GameplayScene.h"
#include "host/Host.h"
#include "host/Random.h"
#include "host/Screen.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;
}  // namespace

static void BM_AutoPlayerStep(benchmark::State& state) {
    host::Screen::SetSize(1280, 720);
    host::Random::InitState(3);
    auto h = std::make_unique<host::Host>();
    const int64_t lanes = state.range(0);
    // Past the data's cap on purpose: the adjust step runs after the checks, as a test's own data does.
    if (!LoadGameplayScene(*h, GK_DATA_DIR, [lanes](GameDataSet& d, SceneFiles&) {
            for (auto& level : d.LevelData.Level)
                for (auto& wave : level.WaveInfors) wave.HpGate = 1 << 30;  // the wave outlasts the run
            const host::Vec3 first = d.SceneLayout.Lanes.front();
            d.SceneLayout.Lanes.clear();
            for (int64_t l = 0; l < lanes; ++l)
                d.SceneLayout.Lanes.push_back({first.x, first.y, 4.0f * static_cast<float>(l - lanes / 2)});
        })) {
        state.SkipWithError("the scene did not load");
        return;
    }
    AutoPlayer player(*h);
    // Into the wave: the player taps play once the home screen has been up for a moment.
    for (int i = 0; i < 180; ++i) {
        player.Step();
        h->RunFrame(kDt);
    }
    for (auto _ : state) {
        state.PauseTiming();
        h->RunFrame(kDt);
        state.ResumeTiming();
        player.Step();
    }
    state.counters["objects"] = static_cast<double>(h->LiveObjectCount());
}
BENCHMARK(BM_AutoPlayerStep)->Arg(5)->Arg(1000)->Arg(100000)->Iterations(600)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
