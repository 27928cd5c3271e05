/*
 * Plays batches of wave runs and turns their results into a table and a chart. RunBalance takes
 * the waves in order and makes one job per skill and run for each. It hands that batch to
 * RunInProcess or RunInWorkers, and both play a job through PlayBalanceRun and return the runs in
 * job order. That order ties a result to its player's purse, so a wave must be finished and its
 * coins spent before the next wave's jobs can be built. Once all waves are played,
 * SummariseBalance folds the runs into rows, which PrintBalanceTable and BalanceSvg rely on being
 * sorted.
 */
#include "game/runner/Balance.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <optional>
#include <tuple>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string_view>
#include <thread>

#include "game/combat/weapons/WeaponController.h"
#include "game/data/EnumText.h"
#include "game/data/GameDataLoader.h"
#include "game/data/WeaponType.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/runner/AutoPlayer.h"
#include "game/runner/ExitCodes.h"
#include "game/scene/GameplayScene.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/Random.h"
#include "host/Screen.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
// Set where fork, pipe and poll can be had; elsewhere the worker code is left out and RunBalance
// plays the runs in its own process.
#define GK_BALANCE_WORKERS 1
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

constexpr const char* kLead = "gatekeeper --headless --balance: ";
// Matches the arrays of four in BalanceJob, BalanceRun and BalanceRow, and the four weapon columns
// of the table. Raising it alone would index past their ends.
constexpr size_t kWeapons = 4;

// Folds v into h and draws one number from a generator started there. Calls are chained, each
// taking the last result as h, so the order in which values go in matters. The unsigned sums wrap,
// which is well defined.
uint64_t Mix(uint64_t h, uint64_t v) {
    HandRandom r(h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2)));
    return r.Next();
}

// Gives -1 for a name that is no weapon's, so a caller must check before using the result as an
// index.
int32_t WeaponIndex(std::string_view name) {
    for (size_t i = 0; i < kWeapons; ++i)
        if (EnumName(static_cast<WeaponType>(i)) == name) return static_cast<int32_t>(i);
    return -1;
}

// Collects one run's figures from the game's timeline.
class RunTally {
public:
    explicit RunTally(host::Host& host, BalanceRun& run) : host_(host), run_(run) {
        // The handler keeps this and writes through run_, so the tally must stay where it was
        // built, and both the host and the run must outlive it.
        token_ = GameEvents::Raised().Subscribe([this](std::string_view event, const host::JsonValue& f) { On(event, f); });
    }
    // The event source is shared by the whole process. Left subscribed, the handler would be
    // called during the next run with a tally that is gone.
    ~RunTally() { GameEvents::Raised().Unsubscribe(token_); }
    RunTally(const RunTally&) = delete;
    RunTally& operator=(const RunTally&) = delete;

    bool Started() const { return startedAt_ >= 0; }
    double StartedAt() const { return startedAt_; }
    bool Ended() const { return ended_; }

private:
    void On(std::string_view event, const host::JsonValue& f) {
        if (event == "play_started") {
            // Only the first start sets the clock; a later one in the same run leaves it alone.
            if (startedAt_ < 0) startedAt_ = host_.Time();
        } else if (event == "wave_won" || event == "wave_lost") {
            // The first result after play stands. Once ended_ is set the other branches are closed
            // too, so what happens after the wave's end changes no figure.
            if (ended_ || startedAt_ < 0) return;
            ended_ = true;
            run_.ended = 1;
            run_.won = event == "wave_won";
            run_.seconds = static_cast<float>(host_.Time() - startedAt_);
            // A lost wave counts as an empty gate, whatever the last gate_hit reported.
            if (!run_.won) run_.gateLeft = 0;
        } else if (event == "gate_hit" && !ended_) {
            // 30 of 120 hit points gives 0.25. A missing or zero hp_max gives 0 instead of a
            // division by zero. A gate that is never hit keeps the 1.0 that PlayBalanceRun starts
            // with.
            const double hp = f.value("hp", 0.0), most = f.value("hp_max", 0.0);
            run_.gateLeft = most > 0 ? static_cast<float>(std::clamp(hp / most, 0.0, 1.0)) : 0.0f;
        } else if (event == "monster_killed" && !ended_) {
            // Put down to the weapon in hand: a flame still burning after a switch counts for the new one.
            if (auto* weapons = WeaponController::Instance().Get()) {
                // As a size_t a negative weapon becomes a huge number, so the one test below
                // rejects both ends of the range.
                const auto w = static_cast<size_t>(weapons->weaponCurrent);
                if (w < kWeapons) ++run_.kills[w];
            }
        } else if (event == "power" && !ended_) {
            const int32_t w = WeaponIndex(f.value("weapon", std::string()));
            if (w < 0) return;
            const int32_t now = f.value("power", 0);
            auto& last = lastPower_[static_cast<size_t>(w)];
            // Spending is the sum of the drops between readings. Readings of 100, 80, 100 and 70
            // come to 20 + 30 = 50: the first sets the base, since -1 means no reading yet, and
            // the rise moves the base without counting.
            if (last >= 0 && now < last) run_.power[static_cast<size_t>(w)] += last - now;
            last = now;
        }
    }

    host::Host& host_;
    BalanceRun& run_;
    GameEvents::Handler::Token token_ = 0;
    double startedAt_ = -1;
    bool ended_ = false;
    std::array<int32_t, kWeapons> lastPower_{-1, -1, -1, -1};
};

// The runs' own log lines are not the tool's output; an error in one is counted as a fault.
class QuietLog {
public:
    // errors is held by reference until the sink is popped, so it must outlive this object.
    explicit QuietLog(int32_t& errors) {
        host::Log::PushSink([&errors](const host::LogLine& line) {
            if (line.level == host::LogLevel::Error) ++errors;
        });
    }
    // Takes off the top sink without naming it, so these objects must end in the reverse order of
    // their making, as scopes do.
    ~QuietLog() { host::Log::PopSink(); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

// A batch to play: a job's skill is an index into skills. RunBalance builds one for each wave and
// gathers the jobs of all waves in another.
struct Plan {
    std::vector<BalanceJob> jobs;
    std::vector<PlayerModel> skills;
};

using Progress = std::function<void(size_t done)>;

// The result at i belongs to plan.jobs[i], the same promise RunInWorkers makes, so the caller need
// not know which of them played.
std::vector<BalanceRun> RunInProcess(const RunnerOptions& o, const Plan& plan, double cap, const Progress& progress) {
    std::vector<BalanceRun> runs;
    runs.reserve(plan.jobs.size());
    for (size_t i = 0; i < plan.jobs.size(); ++i) {
        const BalanceJob& job = plan.jobs[i];
        runs.push_back(PlayBalanceRun(o, plan.skills[static_cast<size_t>(job.skill)], job, cap));
        // PlayBalanceRun does not know its job's place in the plan and leaves the number at -1.
        runs.back().job = static_cast<int32_t>(i);
        progress(i + 1);
    }
    return runs;
}

#ifdef GK_BALANCE_WORKERS

// One write may take only part of the data or be interrupted by a signal, so it goes on until all
// bytes are out. False means the pipe failed.
bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A read of 0 bytes means the other end is closed, and gives false. A worker learns that way that
// there are no more jobs, and the parent that a worker is gone.
bool ReadAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The parent's view of one worker. busy is the number of the job it is playing, or -1 when it has
// none.
struct Worker {
    pid_t pid = -1;
    int jobs = -1;     // the parent writes job numbers here
    int results = -1;  // and reads the runs back here
    int32_t busy = -1;
};

// Each worker is a process of its own: the game's generator, screen, log sinks and singletons are
// per process, so workers share nothing. The parent hands out one job at a time, which keeps every
// core busy however long each wave lasts; which worker plays a job changes nothing in its result.
std::vector<BalanceRun> RunInWorkers(const RunnerOptions& o, const Plan& plan, double cap, int32_t count,
                                     const Progress& progress, std::string& error) {
    std::vector<Worker> workers;
    // A fork copies buffered output as well; text still waiting here could then be written by
    // parent and child alike.
    std::cout.flush();
    std::cerr.flush();
    for (int32_t w = 0; w < count; ++w) {
        // A pipe runs one way, so each worker needs two: down carries job numbers to it, up
        // carries its runs back.
        int down[2], up[2];
        if (::pipe(down) != 0 || ::pipe(up) != 0) {
            error = "could not make a pipe to a worker";
            break;
        }
        const pid_t pid = ::fork();
        // The child stays in this branch and leaves by _exit, which skips the destructors and exit
        // handlers it inherited from the parent.
        if (pid == 0) {
            ::close(down[1]);
            ::close(up[0]);
            // The child also inherits the parent's ends of the earlier workers' pipes. If the
            // second worker kept the first one's jobs end open, the first would never see it
            // close, and the parent would wait for it forever.
            for (const Worker& other : workers) {
                ::close(other.jobs);
                ::close(other.results);
            }
            int32_t index = 0;
            // Sleeps until a job number comes, and ends when the parent closes its end.
            while (ReadAll(down[0], &index, sizeof index)) {
                if (index < 0 || static_cast<size_t>(index) >= plan.jobs.size()) break;
                const BalanceJob& job = plan.jobs[static_cast<size_t>(index)];
                BalanceRun run = PlayBalanceRun(o, plan.skills[static_cast<size_t>(job.skill)], job, cap);
                run.job = index;
                // The struct goes over as raw bytes. Both sides are the same program, so the
                // layout agrees, but BalanceRun must hold no pointers, strings or vectors.
                if (!WriteAll(up[1], &run, sizeof run)) break;
            }
            ::_exit(0);
        }
        ::close(down[0]);
        ::close(up[1]);
        // The workers already started are not left behind: the set error skips the play loop, and
        // the last loop stops and collects them.
        if (pid < 0) {
            ::close(down[1]);
            ::close(up[0]);
            error = "could not start a worker process";
            break;
        }
        workers.push_back({pid, down[1], up[0], -1});
    }

    // Results come in whatever order the waves end, so there is a place for each from the start.
    std::vector<BalanceRun> runs(plan.jobs.size());
    size_t next = 0, done = 0;
    // Gives the worker the next job or, with none left, closes its jobs pipe, which ends its loop.
    // next moves on only after a full write, so a number that could not be sent is still there for
    // another worker.
    auto give = [&](Worker& w) {
        if (next < plan.jobs.size()) {
            const auto index = static_cast<int32_t>(next);
            if (WriteAll(w.jobs, &index, sizeof index)) {
                w.busy = index;
                ++next;
                return;
            }
        }
        w.busy = -1;
        if (w.jobs >= 0) ::close(w.jobs);
        w.jobs = -1;
    };
    for (Worker& w : workers) give(w);
    while (done < plan.jobs.size() && error.empty()) {
        // Built anew each round, since workers fall idle as the jobs run out. who[i] is the worker
        // behind fds[i].
        std::vector<pollfd> fds;
        std::vector<Worker*> who;
        for (Worker& w : workers)
            if (w.busy >= 0) {
                fds.push_back({w.results, POLLIN, 0});
                who.push_back(&w);
            }
        // With no descriptors and no timeout, poll would wait forever.
        if (fds.empty()) {
            error = "every worker stopped before the runs were done";
            break;
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            // A signal is no failure; the wait starts over.
            if (errno == EINTR) continue;
            error = "could not wait for the workers";
            break;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            // A hang-up or error is let through as well: the read below then fails, and the
            // message can name the wave that worker was playing.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *who[i];
            BalanceRun run;
            // A worker has one job at a time, so its next run must bear the number in busy.
            // Anything else is treated like a lost worker.
            if (!ReadAll(w.results, &run, sizeof run) || run.job != w.busy) {
                const BalanceJob& job = plan.jobs[static_cast<size_t>(w.busy)];
                error = "a worker stopped while playing level " + std::to_string(job.level + 1) + " wave " +
                        std::to_string(job.wave + 1) + " as " + plan.skills[static_cast<size_t>(job.skill)].Name +
                        " (run " + std::to_string(job.run + 1) + ")";
                // Leaves the inner loop; the outer one ends because error is now set.
                break;
            }
            runs[static_cast<size_t>(run.job)] = run;
            progress(++done);
            give(w);
        }
    }
    // The jobs pipe must be closed before the wait, or a worker waiting for a number would never
    // leave. After an error a worker may be deep in a wave, so it is told to stop. waitpid then
    // collects it, so that no dead process is left over.
    for (Worker& w : workers) {
        if (w.jobs >= 0) ::close(w.jobs);
        ::close(w.results);
        if (!error.empty()) ::kill(w.pid, SIGTERM);
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // After an error some entries are still the defaults, with job at -1, so the caller must look
    // at error first.
    return runs;
}

#endif

// Formats in a stream of its own, so the caller's stream keeps its settings.
std::string Fixed(double v, int digits) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << v;
    return s.str();
}

}  // namespace

// Depends on the job's place alone and leaves out the weapon levels: the same wave, skill and run
// draw the same seed even when the player has bought other upgrades.
uint64_t BalanceSeed(uint64_t seed, const BalanceJob& job) {
    uint64_t h = Mix(seed, 0x6261u);
    for (int32_t v : {job.level, job.wave, job.skill, job.run}) h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(v)));
    return h;
}

// Reports trouble through run.faults instead of throwing, so one bad run does not end the batch.
// What the tally had gathered by then is kept.
BalanceRun PlayBalanceRun(const RunnerOptions& options, const PlayerModel& model, const BalanceJob& job, double cap) {
    BalanceRun run;
    run.gateLeft = 1.0f;
    const uint64_t seed = BalanceSeed(options.seed, job);
    // Declared outside the try block, so it outlives the host, and errors logged while the host is
    // torn down are still counted.
    QuietLog quiet(run.faults);
    try {
        // Screen and generator belong to the process and would carry over from the run before.
        // They are set before the host exists, so that anything drawn while the scene loads
        // follows from the seed too.
        host::Screen::SetSize(options.width, options.height);
        host::Random::InitState(seed);
        host::Host h;
        // Subscribed before the scene loads so that no event is missed. Declared after the host,
        // it is also destroyed before it, as it holds a reference to it.
        RunTally tally(h, run);
        const bool loaded = LoadGameplayScene(h, options.dataDir, [&](GameDataSet& data, SceneFiles&) {
            data.PlayerProfile.Level = job.level;
            data.PlayerProfile.Wave = job.wave;
            // With an empty purse at the start, the coins found there after a win are what this
            // wave brought.
            data.PlayerProfile.Coins = 0;
            for (size_t w = 0; w < data.PlayerProfile.WeaponProfiles.size() && w < job.levels.size(); ++w)
                data.PlayerProfile.WeaponProfiles[w].Level = job.levels[w];
        });
        if (!loaded) {
            ++run.faults;
            return run;
        }
        // The hand gets a seed of its own, derived from the run's, so the job still settles it.
        AutoPlayer player(h, model, Mix(seed, 0x68616e64u));
        // The start screen waits for the tap on play, so the cap counts from then, with a minute
        // for a player that never manages to tap it.
        constexpr double kEpsilon = 1e-9;
        while (!tally.Ended()) {
            // With a cap of 120 and play tapped at 2.5 s, the run may last until 122.5 s on the
            // host's clock.
            const double limit = tally.Started() ? tally.StartedAt() + cap : 60.0;
            // Ten steps of 0.1 add up to just under 1 in doubles. Without the margin, a time
            // summed from frames could fall short of the limit and let one more frame run.
            if (h.Time() + kEpsilon >= limit) break;
            // The player moves first, so the frame that follows sees its pointer.
            player.Step();
            h.RunFrame(options.dt);
        }
        // A run cut off after play gets the whole cap, one whose play was never tapped gets 0.
        // Both keep ended at 0 and are counted as timeouts.
        if (!tally.Ended()) run.seconds = static_cast<float>(tally.Started() ? cap : 0.0);
        if (const auto* gm = h.FindObjectOfType<GameManager>(true); gm && run.won) run.coins = gm->PlayerProfile.Coins;
        // Adds the host's count to the errors the log sink has counted. Later code only asks
        // whether the sum is above 0.
        run.faults += static_cast<int32_t>(h.Faults());
    } catch (...) {
        ++run.faults;
    }
    return run;
}

std::vector<BalanceRow> SummariseBalance(const std::vector<BalanceJob>& jobs, const std::vector<BalanceRun>& runs) {
    std::vector<BalanceRow> rows;
    // Finds the job's row or appends one. It looks from the back because jobs come wave by wave,
    // which puts the match near the end. The reference holds until the next append, so it is
    // fetched anew for each run.
    auto rowOf = [&](const BalanceJob& j) -> BalanceRow& {
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (it->level == j.level && it->wave == j.wave && it->skill == j.skill) return *it;
        BalanceRow r;
        r.level = j.level;
        r.wave = j.wave;
        r.skill = j.skill;
        rows.push_back(r);
        return rows.back();
    };
    for (size_t i = 0; i < jobs.size() && i < runs.size(); ++i) {
        BalanceRow& r = rowOf(jobs[i]);
        const BalanceRun& run = runs[i];
        ++r.runs;
        // Counts runs with faults, not faults: a run with five adds 1.
        r.faults += run.faults > 0;
        if (!run.ended) ++r.timeouts;
        if (run.won) {
            ++r.wins;
            r.gateLeftWon += run.gateLeft;
            r.secondsWon += run.seconds;
        } else if (run.ended) {
            r.secondsLost += run.seconds;
        }
        // Power, kills and levels are summed over all runs, timeouts included, unlike the gate and
        // the seconds, which go by result.
        for (size_t w = 0; w < kWeapons; ++w) {
            r.power += run.power[w];
            r.kills[w] += run.kills[w];
            r.levels[w] += jobs[i].levels[w];
        }
    }
    for (BalanceRow& r : rows) {
        // Of 20 runs with 12 wins and 3 timeouts, 5 were lost, so secondsLost is divided by 5. Up
        // to here the fields hold sums; a mean with nothing to count stays 0.
        const int32_t lost = r.runs - r.wins - r.timeouts;
        if (r.wins) {
            r.gateLeftWon /= r.wins;
            r.secondsWon /= r.wins;
        }
        if (lost > 0) r.secondsLost /= lost;
        if (r.runs) {
            r.power /= r.runs;
            for (double& k : r.kills) k /= r.runs;
            for (double& l : r.levels) l /= r.runs;
        }
    }
    // The table starts a heading when the level changes, and the chart drops repeated waves by
    // comparing neighbours, so both need this order.
    std::stable_sort(rows.begin(), rows.end(), [](const BalanceRow& a, const BalanceRow& b) {
        return std::tie(a.level, a.wave, a.skill) < std::tie(b.level, b.wave, b.skill);
    });
    return rows;
}

void PrintBalanceTable(std::ostream& out, const std::vector<BalanceRow>& rows, const std::vector<PlayerModel>& skills) {
    int32_t level = -1;
    for (const BalanceRow& r : rows) {
        // level starts at -1, below any real level, so the first row opens a heading.
        if (r.level != level) {
            level = r.level;
            out << (level == rows.front().level ? "" : "\n") << "Level " << level + 1 << "\n\n"
                << "| wave | skill | runs | win % | gate left (won) | s to win | s to lose | power spent | kills knife / pistol / minigun / flame | levels knife / pistol / minigun / flame |\n"
                << "|---|---|---|---|---|---|---|---|---|---|\n";
        }
        const int32_t lost = r.runs - r.wins - r.timeouts;
        // A dash stands where no run was won or lost, so that an empty mean is not read as 0.
        out << "| " << r.wave + 1 << " | " << skills[static_cast<size_t>(r.skill)].Name << " | " << r.runs << " | "
            << Fixed(100.0 * r.WinRate(), 0) << " | " << (r.wins ? Fixed(100.0 * r.gateLeftWon, 0) + " %" : "-") << " | "
            << (r.wins ? Fixed(r.secondsWon, 1) : "-") << " | " << (lost > 0 ? Fixed(r.secondsLost, 1) : "-") << " | "
            << Fixed(r.power, 0) << " | " << Fixed(r.kills[0], 1) << " / " << Fixed(r.kills[1], 1) << " / "
            << Fixed(r.kills[2], 1) << " / " << Fixed(r.kills[3], 1) << " | " << Fixed(r.levels[0], 1) << " / "
            << Fixed(r.levels[1], 1) << " / " << Fixed(r.levels[2], 1) << " / " << Fixed(r.levels[3], 1) << " |";
        if (r.timeouts) out << " " << r.timeouts << " still going at the cap";
        if (r.faults) out << " " << r.faults << " with faults";
        out << "\n";
    }
}

std::string BalanceSvg(const std::vector<BalanceRow>& rows, const std::vector<PlayerModel>& skills) {
    // The waves in play order along x, one polyline per skill; levels are split by faint bands.
    std::vector<std::pair<int32_t, int32_t>> waves;
    // Comparing with the last entry is enough, since the sorted rows keep a wave's skills
    // together.
    for (const BalanceRow& r : rows)
        if (waves.empty() || waves.back() != std::make_pair(r.level, r.wave)) waves.emplace_back(r.level, r.wave);
    // Each wave gets 28 units of width, but the plot is at least 300 wide: 10 waves would need 280
    // and get 300, 20 waves get 560.
    const double left = 60, top = 40, plotW = std::max<double>(300.0, 28.0 * static_cast<double>(waves.size())),
                 plotH = 260, legendW = 130;
    const double width = left + plotW + 20 + legendW, height = top + plotH + 60;
    static const char* const kColours[] = {"#d1495b", "#edae49", "#00798c", "#30638e", "#6a4c93", "#2b9348"};
    // The first wave sits on the left edge and the last on the right. With 11 waves the plot is
    // 308 wide, so wave index 5 lies at 60 + 154 = 214. A single wave goes in the middle, which
    // also avoids a division by zero.
    auto x = [&](size_t i) {
        return left + (waves.size() <= 1 ? plotW / 2 : plotW * static_cast<double>(i) / static_cast<double>(waves.size() - 1));
    };
    // SVG's y grows downwards, so the rate is turned over: 1 lies at 40, 0.25 at 40 + 260 * 0.75 =
    // 235 and 0 at 300.
    auto y = [&](double rate) { return top + plotH * (1.0 - rate); };
    std::ostringstream s;
    s << std::fixed << std::setprecision(1);
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height << "\" viewBox=\"0 0 "
      << width << " " << height << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << left << "\" y=\"22\" font-size=\"15\">Win rate by wave and skill</text>\n";
    for (size_t i = 0; i < waves.size(); ++i) {
        if (i > 0 && waves[i].first != waves[i - 1].first) {
            const double at = (x(i - 1) + x(i)) / 2;
            s << "<line x1=\"" << at << "\" y1=\"" << top << "\" x2=\"" << at << "\" y2=\"" << top + plotH
              << "\" stroke=\"#bbb\" stroke-dasharray=\"4 3\"/>\n";
        }
        s << "<text x=\"" << x(i) << "\" y=\"" << top + plotH + 16 << "\" text-anchor=\"middle\">" << waves[i].second + 1
          << "</text>\n";
        if (i == 0 || waves[i].first != waves[i - 1].first)
            s << "<text x=\"" << x(i) << "\" y=\"" << top + plotH + 34 << "\">level " << waves[i].first + 1 << "</text>\n";
    }
    // Drawn before the curves, because in SVG what comes later lies on top.
    for (int pct = 0; pct <= 100; pct += 25) {
        s << "<line x1=\"" << left << "\" y1=\"" << y(pct / 100.0) << "\" x2=\"" << left + plotW << "\" y2=\""
          << y(pct / 100.0) << "\" stroke=\"#eee\"/>\n"
          << "<text x=\"" << left - 8 << "\" y=\"" << y(pct / 100.0) + 4 << "\" text-anchor=\"end\">" << pct << "%</text>\n";
    }
    s << "<text x=\"" << left + plotW / 2 << "\" y=\"" << height - 8 << "\" text-anchor=\"middle\">wave</text>\n";
    for (size_t k = 0; k < skills.size(); ++k) {
        // The colours start over after the sixth skill.
        const char* colour = kColours[k % std::size(kColours)];
        // The circles go to s in the same loop, so the line's points are gathered apart and
        // written after it. A new stream needs its number format set again.
        std::ostringstream points;
        points << std::fixed << std::setprecision(1);
        for (const BalanceRow& r : rows) {
            if (r.skill != static_cast<int32_t>(k)) continue;
            // Cannot miss, as waves was built from these same rows.
            const size_t i = static_cast<size_t>(
                std::find(waves.begin(), waves.end(), std::make_pair(r.level, r.wave)) - waves.begin());
            points << x(i) << "," << y(r.WinRate()) << " ";
            s << "<circle cx=\"" << x(i) << "\" cy=\"" << y(r.WinRate()) << "\" r=\"3\" fill=\"" << colour << "\"/>\n";
        }
        s << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"" << points.str() << "\"/>\n";
        const double ly = top + 20.0 * static_cast<double>(k);
        s << "<line x1=\"" << left + plotW + 20 << "\" y1=\"" << ly << "\" x2=\"" << left + plotW + 44 << "\" y2=\"" << ly
          << "\" stroke=\"" << colour << "\" stroke-width=\"3\"/>\n"
          << "<text x=\"" << left + plotW + 50 << "\" y=\"" << ly + 4 << "\">" << skills[k].Name << "</text>\n";
    }
    s << "</svg>\n";
    return s.str();
}

int RunBalance(const RunnerOptions& given, std::ostream& out, std::ostream& err) {
    RunnerOptions o = given;
    // Without the option, a wave may go on for 120 seconds of game time after play.
    const double cap = o.secondsGiven ? o.seconds : 120.0;
    Plan plan;
    std::string error;
    const std::string skillsFile = o.skills.empty() ? (std::filesystem::path(o.dataDir) / "skills.json").string() : o.skills;
    plan.skills = LoadPlayerModels(skillsFile, error);
    if (plan.skills.empty()) {
        err << kLead << error << "\n";
        return exit_code::kBadInput;
    }
    std::vector<DataProblem> problems;
    std::optional<GameDataSet> data;
    {
        int32_t ignored = 0;
        // The loader's log lines are kept quiet; its problems are printed below, with the tool's
        // own prefix.
        QuietLog quiet(ignored);
        data = GameDataLoader::Load(o.dataDir, problems);
    }
    if (!data) {
        for (const DataProblem& p : problems) err << kLead << p.ToString() << "\n";
        err << kLead << "the tables in " << o.dataDir << " cannot be played\n";
        return exit_code::kBadInput;
    }
    const auto& levels = data->LevelData.Level;
    if (o.level && static_cast<size_t>(*o.level) > levels.size()) {
        err << kLead << "--level " << *o.level << " is past the last level (" << levels.size() << ")\n";
        return exit_code::kBadOptions;
    }
    // The waves in play order; each skill's run r is one player going through them.
    std::vector<std::pair<int32_t, int32_t>> waves;
    for (size_t l = 0; l < levels.size(); ++l) {
        // The options count levels and waves from 1, the tables from 0.
        if (o.level && static_cast<int32_t>(l) != *o.level - 1) continue;
        for (size_t w = 0; w < levels[l].WaveInfors.size(); ++w) {
            if (o.wave && static_cast<int32_t>(w) != *o.wave - 1) continue;
            waves.emplace_back(static_cast<int32_t>(l), static_cast<int32_t>(w));
        }
    }
    // 4 skills at 20 runs make 80 players, each with a purse of its own. The max keeps a negative
    // count from turning into a huge size_t.
    const size_t players = plan.skills.size() * static_cast<size_t>(std::max(o.runs, 0));
    const size_t total = waves.size() * players;
    // Also guards the progress line, which divides by total.
    if (total == 0) {
        err << kLead << "no wave to play (--wave " << o.wave.value_or(0) << " is past every level's last wave)\n";
        return exit_code::kBadOptions;
    }

    // hardware_concurrency may return 0 when the number is not known.
    const int32_t cores = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    // Waves are played one at a time, so workers beyond one wave's jobs would idle: 2 skills at 2
    // runs need no more than 4, even on 8 cores.
    const int32_t workers = std::min<int32_t>(o.jobs > 0 ? o.jobs : cores, static_cast<int32_t>(players));
    err << kLead << total << " runs (" << plan.skills.size() << " skills, " << o.runs << " a wave) on "
        << workers << " worker" << (workers == 1 ? "" : "s") << ", seed " << o.seed << "\n";
    const auto start = std::chrono::steady_clock::now();
    size_t shown = 0, before = 0;
    // Receives the count within the current wave; before adds the waves already finished.
    const Progress progress = [&](size_t doneInWave) {
        // A line at every tenth, so a log keeps a readable trail.
        const size_t done = before + doneInWave;
        // Whole-number division: of 240 runs, 23 done gives 0 and 24 gives 1, which prints the
        // next line.
        const size_t tenth = done * 10 / total;
        if (tenth == shown && done != total) return;
        shown = tenth;
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        err << kLead << done << " of " << total << " runs played (" << done * 100 / total << "%, "
            << Fixed(secs, 0) << " s)\n";
    };

    // Each player's purse, weapon levels and kills so far.
    struct Player {
        PlayerProfile profile;
        std::array<int32_t, kWeapons> kills{};
    };
    std::vector<Player> chain(players);
    for (Player& p : chain) {
        p.profile = data->PlayerProfile;
        p.profile.Coins = 0;
    }
    std::vector<BalanceRun> runs;
    for (const auto& [level, wave] : waves) {
        Plan step;
        step.skills = plan.skills;
        for (size_t k = 0; k < plan.skills.size(); ++k)
            for (int32_t r = 0; r < o.runs; ++r) {
                BalanceJob job{level, wave, static_cast<int32_t>(k), r};
                // Skill 2, run 3 at 20 runs a wave is player 43. The loops append jobs in this
                // same order, so played[i] below belongs to chain[i].
                const Player& p = chain[k * static_cast<size_t>(o.runs) + static_cast<size_t>(r)];
                for (size_t w = 0; w < kWeapons && w < p.profile.WeaponProfiles.size(); ++w)
                    job.levels[w] = p.profile.WeaponProfiles[w].Level;
                step.jobs.push_back(job);
            }
        std::vector<BalanceRun> played;
#ifdef GK_BALANCE_WORKERS
        if (workers > 1)
            played = RunInWorkers(o, step, cap, workers, progress, error);
        else
            played = RunInProcess(o, step, cap, progress);
#else
        played = RunInProcess(o, step, cap, progress);
#endif
        // Leaves before any purse is touched, since the wave's results may be incomplete.
        if (!error.empty()) break;
        for (size_t i = 0; i < played.size(); ++i) {
            Player& p = chain[i];
            const BalanceRun& run = played[i];
            // A lost or timed-out wave earns nothing, yet the player still goes on to the next
            // one.
            if (run.won) p.profile.Earn(run.coins);
            for (size_t w = 0; w < kWeapons; ++w) p.kills[w] += run.kills[w];
            // Comes after the coins and kills are added, so the rule sees this wave's too. Losers
            // may buy as well, with what they had left.
            BuyUpgradesByRule(p.profile, data->Upgrades, data->WeaponData, p.kills);
            runs.push_back(run);
            // Changes the number from a place in the wave to a place in the whole plan: entry 5 of
            // the second wave of 80 becomes 85. It is read before the job is appended, and runs
            // and plan.jobs grow together, as SummariseBalance needs.
            runs.back().job = static_cast<int32_t>(plan.jobs.size());
            plan.jobs.push_back(step.jobs[i]);
        }
        before += played.size();
    }
    // No table is printed from a broken series.
    if (!error.empty()) {
        err << kLead << error << "\n";
        return exit_code::kFault;
    }

    const std::vector<BalanceRow> rows = SummariseBalance(plan.jobs, runs);
    PrintBalanceTable(out, rows, plan.skills);
    // Flushed before the stream is tested, so that a failed write of buffered text shows in the
    // exit code.
    out.flush();
    int code = out ? exit_code::kDone : exit_code::kWriteFailed;

    if (!o.balanceSvg.empty()) {
        const std::filesystem::path svg(o.balanceSvg);
        std::error_code ec;
        // With ec a failure here does not throw; it shows up when the file cannot be opened.
        if (svg.has_parent_path()) std::filesystem::create_directories(svg.parent_path(), ec);
        std::ofstream file(svg, std::ios::binary | std::ios::trunc);
        file << BalanceSvg(rows, plan.skills);
        // Closing writes out the last buffered bytes, so the test below covers them too.
        file.close();
        if (!file) {
            err << kLead << "the chart could not be written to " << o.balanceSvg << "\n";
            code = exit_code::kWriteFailed;
        } else {
            err << kLead << "chart written to " << o.balanceSvg << "\n";
        }
    }
    int32_t faulty = 0;
    for (const BalanceRun& r : runs) faulty += r.faults > 0;
    if (faulty > 0) {
        err << kLead << faulty << " run(s) logged errors or caught faults (marked in the table)\n";
        // Faults change the code only if all else went well; a failed write keeps its own.
        if (code == exit_code::kDone) code = exit_code::kFault;
    }
    return code;
}
