#!/usr/bin/env python3
"""Measures the real front-end binary from outside, as it is built: nothing in it is instrumented.

  bench_frontend.py BINARY OUT

Runs it through SDL's offscreen video driver with a fixed frame step (--frames), and writes to OUT
one "key value" line each:
  startup_ms             median wall time of five launches that show one frame and exit: start-up to
                         the first presented frame, bounded from above (exit is in it too)
  frames                 the frames of the memory run (3,000, the built-in player playing)
  rss_after_wave_mib     resident memory when the first wave ended (its "wave_won" or "wave_lost"
                         event), or, if none ended, when the first row was released
  rss_end_mib            the most resident memory over the last tenth of the run's looks (the very
                         last looks may fall in the teardown, which frees)
  rss_peak_mib           the process's peak resident memory
  main_cpu_ms_per_frame  the main thread's CPU time (game and rendering together) over the frames
From the binary's own counters (--stats, thread CPU time), over the same frames:
  first_present_ms       median of the five launches: from main() to the first presented frame
  first_present_cold_ms  the same, median of three launches each with the driver's shader cache
                         empty (a fresh cache folder), and first_present_warm_ms the launch right
                         after each (the cache filled by it)
  game_cpu_ms_per_frame  the main thread's CPU in the game (input, the host's update, sound)
  render_cpu_ms_per_frame  and in drawing (the scene and 2-D passes, the present)
  draw_calls_per_frame   the mean over the frames, and draw_calls_max the most in one frame
  vertices_per_frame     the scene's vertices handed to the driver per frame (each instance's mesh
                         counted whole), and triangles_per_frame its triangles"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

binary, out = sys.argv[1], sys.argv[2]
env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
base = [binary, "--no-save", "--size", "720x1280"]
TICK = os.sysconf("SC_CLK_TCK")


def status(pid, key):
    with open(f"/proc/{pid}/status") as fh:
        for line in fh:
            if line.startswith(key + ":"):
                return int(line.split()[1]) / 1024.0
    return None


def main_thread_cpu_s(pid):
    with open(f"/proc/{pid}/task/{pid}/stat") as fh:
        fields = fh.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


def counters(path):
    with open(path) as fh:
        return dict(line.split(None, 1) for line in fh if line.strip())


launches, presents, cold, warm = [], [], [], []
with tempfile.TemporaryDirectory() as tmp:
    stats = os.path.join(tmp, "stats.txt")

    def launch(run_env):
        t0 = time.perf_counter()
        subprocess.run(base + ["--frames", "1", "--stats", stats], env=run_env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        return (time.perf_counter() - t0) * 1000, float(counters(stats)["first_present_ms"])

    for _ in range(5):
        wall, present = launch(env)
        launches.append(wall)
        presents.append(present)
    # Cold: the driver's shader cache empty (a folder of its own), as on a first launch; warm: the
    # launch after it, with what the first one cached.
    for i in range(3):
        cache_env = dict(env, MESA_SHADER_CACHE_DIR=os.path.join(tmp, f"shader-cache-{i}"))
        cold.append(launch(cache_env)[1])
        warm.append(launch(cache_env)[1])

frames = 3000
with tempfile.TemporaryDirectory() as tmp:
    events = os.path.join(tmp, "events.txt")
    stats = os.path.join(tmp, "stats.txt")
    p = subprocess.Popen(base + ["--frames", str(frames), "--autoplay", "--events", events, "--stats", stats], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after_wave = released = rss = peak = cpu = None
    looks = []
    while p.poll() is None:
        try:
            now = status(p.pid, "VmRSS"), status(p.pid, "VmHWM"), main_thread_cpu_s(p.pid)
            if now[0] is None:
                continue  # ended: its memory is gone, keep the last look
            rss, peak, cpu = now
            looks.append(rss)
            if after_wave is None and os.path.exists(events):
                with open(events) as fh:
                    text = fh.read()
                if released is None and " row_released " in text:
                    released = rss
                if " wave_won " in text or " wave_lost " in text:
                    after_wave = rss
        except (OSError, IndexError, ValueError):
            pass  # the process ended between two looks
        finally:
            time.sleep(0.01)
    if p.returncode != 0:
        sys.exit(f"bench_frontend: {binary} ended with status {p.returncode}")
    own = counters(stats)

with open(out, "w") as fh:
    fh.write(f"startup_ms {statistics.median(launches):.1f}\n")
    fh.write(f"frames {frames}\n")
    fh.write(f"rss_after_wave_mib {(after_wave if after_wave is not None else released or 0):.1f}\n")
    fh.write(f"first_wave_ended {int(after_wave is not None)}\n")
    fh.write(f"rss_end_mib {max(looks[len(looks) * 9 // 10:], default=0):.1f}\n")
    fh.write(f"rss_peak_mib {peak or 0:.1f}\n")
    fh.write(f"main_cpu_ms_per_frame {(cpu or 0) * 1000 / frames:.3f}\n")
    fh.write(f"first_present_ms {statistics.median(presents):.1f}\n")
    fh.write(f"first_present_cold_ms {statistics.median(cold):.1f}\n")
    fh.write(f"first_present_warm_ms {statistics.median(warm):.1f}\n")
    for key in ("game_cpu_ms_per_frame", "render_cpu_ms_per_frame", "draw_calls_per_frame", "draw_calls_max",
                "vertices_per_frame", "triangles_per_frame"):
        if key in own:  # a binary from before the geometry counters has none
            fh.write(f"{key} {own[key].strip()}\n")
print(open(out).read(), end="")
