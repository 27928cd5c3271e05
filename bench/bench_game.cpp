// The whole game, headless, on the real gameplay scene built from data/.
// GameWalking/N and GameAttacking/N: one wave of N zombies (rows of one monster a lane, with as many
// lanes as a square field needs, so the scene variant grows both ways), a ray cast down every lane at
// every physics step, 500 running tweens and 1,000 routines waiting on timers. Every size is brought
// to the same state before a fixed window of frames is timed: GameWalking from five seconds after
// play, every row released and every monster walking; GameAttacking once every monster, set down
// just short of the gate, has reached it and struck. Only the monster type the wave uses is pooled,
// and the gate's trigger spans every lane. Reports the median and 99th-percentile frame (main-thread
// CPU time) and the heap allocations (global operator new is replaced in this binary) in the window
// and since play.
// GameStartUp: from nothing to the first frame of the default level, and the process's peak memory
// after playing that wave to its end; scripts/bench runs it in a process of its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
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
    std::vector<host::Vec3> lanes;
    int64_t allocationsAtPlay = 0;

    // Loads level data with one wave of the given monsters and presses play; false if the scene
    // refused.
    bool Load(int monsters) {
        host::Screen::SetSize(1280, 720);
        host::Random::InitState(3);
        host = std::make_unique<host::Host>();
        const int laneCount = std::max(10, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(monsters)))));
        const int rows = (monsters + laneCount - 1) / laneCount;
        const bool ok = LoadGameplayScene(*host, GK_DATA_DIR, [&](GameDataSet& d, SceneFiles& f) {
            WaveInfor w;
            w.Level = 1;
            w.HpGate = 1 << 30;  // the gate outlasts the run
            for (int r = 0; r < rows; ++r) {
                WaveIndi row;
                row.MonsterType = MonsterType::Zombie;
                row.EnemyCount = std::min(laneCount, monsters - r * laneCount);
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
            for (int l = 0; l < laneCount; ++l)
                d.SceneLayout.Lanes.push_back({first.x, first.y, 2.0f * (static_cast<float>(l) - 0.5f * static_cast<float>(laneCount))});
            lanes = d.SceneLayout.Lanes;
            // Only zombies are pooled, as many as the wave holds.
            for (auto it = f.Looks.Types.begin(); it != f.Looks.Types.end();)
                it = it->first == MonsterType::Zombie ? std::next(it) : f.Looks.Types.erase(it);
            f.Stage.Pools.Monster = monsters;
            // The gate's trigger runs along the gate's own x axis, across the lanes.
            f.Stage.Gate.TriggerSize.x = std::max(f.Stage.Gate.TriggerSize.x, 2.0f * static_cast<float>(laneCount) + 4.0f);
        });
        if (!ok) return false;
        host->RunFrame(kDt);
        auto& extra = host->CreateObject("BenchLoad");
        rays = &extra.Add<LaneRays>();
        rays->lanes = lanes;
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
        allocationsAtPlay = g_allocations.load();
        int count = 0;
        ForEachMonster([&](Monster&) { ++count; });
        return count == monsters;
    }
    // Visits the wave's monsters without allocating, so the counts since play are the game's own.
    template <class F>
    void ForEachMonster(F f) const {
        if (auto* gc = GameController::Instance().Get())
            for (const auto& m : gc->monsters)
                if (Monster* monster = m.Get()) f(*monster);
    }
    // How many of the monsters are walking (released, alive, not at the gate) and how many attacking.
    std::pair<int, int> WalkingAndAttacking() const {
        int walking = 0, attacking = 0;
        ForEachMonster([&](const Monster& m) {
            walking += !m.die && !m.atk && m.speed > 0;
            attacking += !m.die && m.atk;
        });
        return {walking, attacking};
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) host->RunFrame(kDt);
    }
    // Sets every monster down in its lane a few units short of the gate's trigger, keeping its
    // place in the lane's spread; they walk the rest and begin their attacks as any arrival does.
    void SetDownBeforeTheGate() {
        ForEachMonster([&](Monster& m) {
            host::Transform& t = m.GetTransform();
            const host::Vec3 at = t.Position();
            const float fromStart = at.x - lanes.front().x;
            const float spread = fromStart - 5.0f * std::round(fromStart / 5.0f);
            t.SetPosition({5.0f + spread, at.y, at.z});
        });
    }
};

// The rows go two seconds after play, one row a frame: 10,000 monsters (100 rows) are all walking
// by four seconds, and the first row reaches the gate some fourteen seconds after it went.
constexpr int kWindow = 120;                                // two seconds of game time
constexpr int kToWalking = static_cast<int>(5.0f / kDt);    // every row released
constexpr int kToSetDown = static_cast<int>(4.0f / kDt);
constexpr int kToAttacking = static_cast<int>(5.0f / kDt);  // walk in, begin, strike once

double ThreadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

// Times the window of frames; the state it starts from is the caller's. Refuses the run unless
// every monster is walking (or attacking) at both ends of the window.
void TimeWindow(benchmark::State& state, Game& g, bool attacking) {
    const int n = static_cast<int>(state.range(0));
    auto inState = [&] {
        const auto [walking, attack] = g.WalkingAndAttacking();
        return (attacking ? attack : walking) == n;
    };
    auto refuse = [&](const char* when) {
        const auto [walking, attack] = g.WalkingAndAttacking();
        state.SkipWithError((std::string(when) + ": " + std::to_string(walking) + " walking and " + std::to_string(attack) +
                             " attacking of " + std::to_string(n))
                                .c_str());
    };
    if (!inState()) return refuse("before the window");
    // The bench's own allocations (this list, the counters below) are kept out of the game's count.
    const int64_t beforeList = g_allocations.load();
    std::vector<double> frames;
    frames.reserve(kWindow);
    const int64_t benchOwn = g_allocations.load() - beforeList;
    const int64_t before = g_allocations.load();
    const int64_t raysBefore = g.rays->hits;
    for (auto _ : state) {
        const double t0 = ThreadCpuNs();
        g.host->RunFrame(kDt);
        frames.push_back(ThreadCpuNs() - t0);
    }
    const int64_t after = g_allocations.load();
    const int64_t allocations = after - before;
    if (!inState()) return refuse("after the window");
    std::sort(frames.begin(), frames.end());
    state.counters["median_ns"] = frames[frames.size() / 2];
    state.counters["p99_ns"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames.size());
    state.counters["allocs_since_play"] = static_cast<double>(after - g.allocationsAtPlay - benchOwn);
    state.counters["ray_hits/frame"] = static_cast<double>(g.rays->hits - raysBefore) / static_cast<double>(frames.size());
}

void BM_GameWalking(benchmark::State& state) {
    host::Log::PushSink([](const host::LogLine&) {});
    Game g;
    if (!g.Load(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the gameplay scene did not load with the wave");
    } else {
        g.Run(kToWalking);
        TimeWindow(state, g, false);
    }
    host::Log::PopSink();
}

void BM_GameAttacking(benchmark::State& state) {
    host::Log::PushSink([](const host::LogLine&) {});
    Game g;
    if (!g.Load(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the gameplay scene did not load with the wave");
    } else {
        g.Run(kToSetDown);
        g.SetDownBeforeTheGate();
        g.Run(kToAttacking);
        TimeWindow(state, g, true);
    }
    host::Log::PopSink();
}

void BM_GameStartUp(benchmark::State& state);
// Registered first, so that run alone or not its peak is this wave's, not the larger scenes'.
BENCHMARK(BM_GameStartUp)->Iterations(1)->Unit(benchmark::kMillisecond);
// A fixed count of frames, not one Google Benchmark picks: every size is timed over the same span.
BENCHMARK(BM_GameWalking)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(kWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameAttacking)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(kWindow)->Unit(benchmark::kMicrosecond);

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
