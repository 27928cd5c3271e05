// The whole game, headless, on the real gameplay scene built from data/.
// GameFrame/N: N monsters walking (rows of one monster a lane, with as many lanes as a square field
// needs, so the scene variant grows both ways), a ray cast down every lane at every physics step, 500
// running tweens and 1,000 routines waiting on timers. Reports the median and 99th-percentile frame
// and the heap allocations per frame in steady play (global operator new is replaced in this binary).
// GameStartUp: from nothing to the first frame of the default level, and the process's peak memory
// after playing that wave to its end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/combat/GameLayers.h"
#include "game/flow/GameController.h"
#include "game/flow/GameEvents.h"
#include "game/scene/GameplayScene.h"
#include "game/scene/SceneButtons.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/Physics.h"
#include "host/Random.h"
#include "host/Screen.h"
#include "host/Tweens.h"

#include "AllocationCounter.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A ray down every lane at every physics step, as a held weapon casts.
class LaneRays : public host::Behaviour {
    HOST_COMPONENT(LaneRays)
public:
    std::vector<host::Vec3> lanes;
    int64_t hits = 0;
    void OnPhysicsStep() override {
        host::RaycastHit hit;
        for (const host::Vec3& l : lanes)
            hits += host::Physics::Raycast(host::Ray{l + host::Vec3(60, 10, 0), {-1, -0.15f, 0}}, hit, 200,
                                           1u << GameLayers::Monster);
    }
};

// Routines asleep on long timers, and tweens that outlive the run.
class Busy : public host::Behaviour {
    HOST_COMPONENT(Busy)
public:
    host::Routine Sleep(float seconds) {
        for (;;) co_await host::WaitForSeconds{seconds};
    }
};

struct Game {
    std::unique_ptr<host::Host> host;
    LaneRays* rays = nullptr;

    // Loads level data with one wave of the given monsters; false if the scene refused.
    bool Load(int monsters) {
        host::Screen::SetSize(1280, 720);
        host::Random::InitState(3);
        host = std::make_unique<host::Host>();
        const int lanes = std::max(10, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(monsters)))));
        const int rows = (monsters + lanes - 1) / lanes;
        std::vector<host::Vec3> laneAt;
        const bool ok = LoadGameplayScene(*host, GK_DATA_DIR, [&](GameDataSet& d, SceneFiles& f) {
            WaveInfor w;
            w.Level = 1;
            w.HpGate = 1 << 30;  // the gate outlasts the run
            for (int r = 0; r < rows; ++r) {
                WaveIndi row;
                row.MonsterType = MonsterType::Zombie;
                row.EnemyCount = std::min(lanes, monsters - r * lanes);
                row.Time = 0;
                w.WaveIndi.push_back(row);
                w.MaxEnemy += row.EnemyCount;
            }
            d.LevelData.Level = {LevelInfor{{w}}};
            d.PlayerProfile.Level = 0;
            d.PlayerProfile.Wave = 0;
            // Lanes side by side across the field, two units apart, centred on the existing ones.
            const host::Vec3 first = d.SceneLayout.Lanes.empty() ? host::Vec3(0) : d.SceneLayout.Lanes.front();
            d.SceneLayout.Lanes.clear();
            for (int l = 0; l < lanes; ++l)
                d.SceneLayout.Lanes.push_back({first.x, first.y, 2.0f * (static_cast<float>(l) - 0.5f * static_cast<float>(lanes))});
            laneAt = d.SceneLayout.Lanes;
            f.Stage.Pools.Monster = monsters;
        });
        if (!ok) return false;
        host->RunFrame(kDt);
        auto& extra = host->CreateObject("BenchLoad");
        rays = &extra.Add<LaneRays>();
        rays->lanes = laneAt;
        auto& busy = extra.Add<Busy>();
        for (int i = 0; i < 1000; ++i) busy.StartRoutine(busy.Sleep(1e6f + static_cast<float>(i)));
        host::Tweens::SetCapacity(600, 20);
        for (int i = 0; i < 500; ++i) {
            auto& o = host->CreateObject("Tweened");
            host::Tweens::LocalMove(o.GetTransform(), {100.0f, 0.0f, 0.0f}, 1e6f).WithEase(host::Ease::OutQuad);
        }
        auto* buttons = host->FindObjectOfType<SceneButtons>(true);
        std::string why;
        if (!buttons || !buttons->Press("play", why)) return false;
        return true;
    }
    size_t Alive() const { return GameController::Instance() ? GameController::Instance()->monsters.size() : 0; }
};

void BM_GameStartUp(benchmark::State& state);
// Registered first, so it runs first and the process's peak is this wave's, not the larger scenes'.
BENCHMARK(BM_GameStartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GameFrame(benchmark::State& state) {
    host::Log::PushSink([](const host::LogLine&) {});
    Game g;
    const int n = static_cast<int>(state.range(0));
    if (!g.Load(n)) {
        host::Log::PopSink();
        state.SkipWithError("the gameplay scene did not load");
        return;
    }
    // Warm: every row released, pools and buffers at their size.
    for (int i = 0; i < 120; ++i) g.host->RunFrame(kDt);
    std::vector<double> frames;
    frames.reserve(1 << 16);
    const int64_t before = g_allocations.load();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        g.host->RunFrame(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        if (frames.size() < frames.capacity()) frames.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    const int64_t allocations = g_allocations.load() - before;
    std::sort(frames.begin(), frames.end());
    state.counters["median_ns"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["p99_ns"] = frames.empty() ? 0 : frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["alive"] = static_cast<double>(g.Alive());
    state.counters["ray_hits/frame"] = static_cast<double>(g.rays->hits) / static_cast<double>(state.iterations() + 120);
    host::Log::PopSink();
}
BENCHMARK(BM_GameFrame)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

double PeakMiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_GameStartUp(benchmark::State& state) {
    host::Log::PushSink([](const host::LogLine&) {});
    double firstFrameMs = 0;
    bool ended = false;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        host::Screen::SetSize(1280, 720);
        host::Host h;
        if (!LoadGameplayScene(h, GK_DATA_DIR)) {
            state.SkipWithError("the gameplay scene did not load");
            break;
        }
        h.RunFrame(kDt);
        firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        // Play the wave out untouched: nothing attacks, so it ends when the gate falls.
        std::string why;
        auto* buttons = h.FindObjectOfType<SceneButtons>(true);
        if (buttons) buttons->Press("play", why);
        auto token = GameEvents::Raised().Subscribe([&](std::string_view e, const host::JsonValue&) {
            if (e == "end_screen") ended = true;
        });
        for (int i = 0; i < 60 * 600 && !ended; ++i) h.RunFrame(kDt);
        GameEvents::Raised().Unsubscribe(token);
        state.ResumeTiming();
    }
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["peak_mib"] = PeakMiB();
    state.counters["wave_ended"] = ended ? 1 : 0;
    host::Log::PopSink();
}

}  // namespace

BENCHMARK_MAIN();
