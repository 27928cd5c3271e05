#!/usr/bin/env python3
"""Reads the JSON results of scripts/bench and prints the summary table in Markdown.

Each binary is run with repetitions; a figure is the median over them, shown with its spread (half
the range of the repetitions, relative to the median). Ratios are taken between medians."""
import json
import os
import platform
import sys

runs = {}     # benchmark name -> its repetitions
refused = {}  # benchmark name -> why it refused to run (a check against the reference failed)
folder = sys.argv[1]
for f in sorted(os.listdir(folder)):
    if not f.endswith(".json"):
        continue
    with open(os.path.join(folder, f)) as fh:
        for b in json.load(fh).get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration":
                continue
            name = b.get("run_name", b["name"])
            if b.get("error_occurred"):
                refused[name] = b.get("error_message", "error")
            else:
                runs.setdefault(name, []).append(b)

SCALE = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


class Value(float):
    """A median that carries the spread of its repetitions."""

    def __new__(cls, v, spread):
        x = float.__new__(cls, v)
        x.spread = spread
        return x


def summarise(name, pick):
    values = sorted(x for x in (pick(b) for b in runs.get(name, [])) if x is not None)
    if not values:
        return None
    n = len(values)
    m = values[n // 2] if n % 2 else 0.5 * (values[n // 2 - 1] + values[n // 2])
    return Value(m, (values[-1] - values[0]) / 2 / m if m else 0.0)


def ns(name):
    """CPU time per iteration in nanoseconds (CPU time: the machine may be shared)."""
    return summarise(name, lambda b: b["cpu_time"] * SCALE[b.get("time_unit", "ns")])


def counter(name, key):
    """A counter; the per-item time counters are inverted rates, written in seconds."""
    return summarise(name, lambda b: None if key not in b else float(b[key]) * (1e9 if key.startswith("ns") else 1.0))


def fmt(v, unit):
    if v is None:
        return "n/a"
    if unit == "ns" and v >= 1e6:
        text = f"{v / 1e6:.2f} ms"
    elif unit == "ns" and v >= 1e3:
        text = f"{v / 1e3:.2f} µs"
    elif unit == "ns":
        text = f"{v:.1f} ns"
    elif unit == "x":
        text = f"{v:.2f}x"
    else:
        text = f"{v:.2f}{unit}" if v != int(v) else f"{int(v)}{unit}"
    spread = getattr(v, "spread", None)
    return text + (f" ±{spread * 100:.0f}%" if spread and spread >= 0.005 else "")


rows = []


def row(figure, goal, ours, unit, ok, peer=None, peer_value=None, ratio=None, ratio_goal="", ratio_ok=None):
    verdict = "n/a" if ours is None or ok is None else ("met" if ok and ratio_ok in (None, True) else "behind")
    rows.append([figure, goal, fmt(ours, unit), peer or "", fmt(peer_value, unit) if peer else "",
                 (fmt(ratio, "x") + (f" (goal {ratio_goal})" if ratio_goal else "")) if peer else "", verdict])


def div(a, b):
    return None if a is None or b is None or b == 0 else float(a) / float(b)


# Ray cast: both sides were held to the exact nearest hit of every ray before they were timed; ours
# refuses to run on a wrong ray, the peer's wrong rays are counted.
ours = ns("BM_Raycast/1/1")
for mode, label, goal in ((0, "world ray test", "≥ 30x faster"), (1, "world ray test, precise mode", "")):
    world = ns(f"BM_RaycastPeerWorld/1/{mode}")
    wrong = counter(f"BM_RaycastPeerWorld/1/{mode}", "wrong_rays")
    r = div(world, ours)
    peer_label = label + ("" if wrong is None else f" ({int(wrong)} of 100 rays wrong)")
    row("closest-hit masked ray cast, 10,000 boxes (every ray's nearest hit equal to the exact one)" if mode == 0
        else "  same rays, peer in its precise mode", "≤ 2 µs" if mode == 0 else "", ours, "ns",
        ours is not None and ours <= 2000, peer_label, world, r, goal, (r is not None and r >= 30) if goal else None)
broad = ns("BM_RaycastPeerBroadphase/1")
r = div(broad, ours)
row("  same rays, peer broad phase alone", "", ours, "ns", ours is not None and ours <= 2000,
    "broad phase ray test", broad, r, "≥ 3x faster", r is not None and r >= 3)

# Trigger contacts, the peer at its default margin and motion prediction.
ours = counter("BM_TriggerStep", "ns/collider")
peer = counter("BM_TriggerStepPeer", "ns/collider")
lap, peer_lap = counter("BM_TriggerStep", "begins/lap"), counter("BM_TriggerStepPeer", "begins/lap")
same = lap is not None and lap == peer_lap
r = div(ours, peer)
row("trigger begins, 1,000 moving hit boxes + flame + gate, per step per moving box"
    + (f" (same {int(lap)} begins per lap)" if same else " (BEGINS DIFFER)"),
    "≤ 100 ns", ours, "ns", ours is not None and ours <= 100 and same,
    "broad phase + pair cache, default margin", peer, r, "≤ 0.3x its time", r is not None and r <= 0.3)

# Behaviour handlers.
host_, plain = counter("BM_HandlersHostFrame", "ns/behaviour"), counter("BM_HandlersPlainLoop", "ns/behaviour")
r = div(host_, plain)
row("physics-step + per-frame handlers, 10,000 behaviours, per behaviour", "≤ 1.5x plain loop", host_, "ns",
    r is not None and r <= 1.5, "plain virtual-call loop", plain, r, "≤ 1.5x")

# Routines.
frame = ns("BM_RoutineResumeScheduler/1000")
idle = counter("BM_RoutineResumeScheduler/1000", "idle_frame_ns")
n = counter("BM_RoutineResumeScheduler/1000", "n")
resume = None if frame is None or idle is None or not n else (frame - idle) / n
raw = counter("BM_RoutineResumeRaw/1000", "ns/resume")
r = div(resume, raw)
row("routine resume and wait, scheduler included", "≤ 2x raw resume", resume, "ns", r is not None and r <= 2,
    "raw coroutine_handle::resume", raw, r, "≤ 2x")
idle10k = ns("BM_RoutinesWaitingNoneDue/10000")
row("10,000 waiting routines, none due, per frame", "≤ 2 µs", idle10k, "ns", idle10k is not None and idle10k <= 2000)

# Tweens: the same minute-long tweens on both sides for 1,000 steps, values checked on both.
ours = counter("BM_MoveAndScale/iterations:1000", "ns/tween")
peer = counter("BM_MoveAndScalePeer/iterations:1000", "ns/tween")
r = div(peer, ours)
row("tween update, 10,000 move + scale tweens, per tween (same tweens, values checked)", "≤ 10 ns", ours, "ns",
    ours is not None and ours <= 10, "tweening library", peer, r, "≥ 4x faster", r is not None and r >= 4)

# Event bus.
one, eight = ns("BM_EventManagerMethod/1"), ns("BM_EventManagerMethod/8")
s2_1, sc_1 = ns("BM_Signals2/1"), ns("BM_Sigc/1")
s2_8, sc_8 = ns("BM_Signals2/8"), ns("BM_Sigc/8")
r = div(s2_1, one)
row("event bus raise, 1 subscriber", "≤ 5 ns", one, "ns", one is not None and one <= 5,
    "signals2", s2_1, r, "≥ 8x faster", r is not None and r >= 8)
r = div(sc_1, one)
row("  same, against sigc++ 3", "", one, "ns", one is not None and one <= 5, "sigc++ 3", sc_1, r, "≥ 2x faster",
    r is not None and r >= 2)
r = div(s2_8, eight)
row("event bus raise, 8 subscribers", "≤ 25 ns", eight, "ns", eight is not None and eight <= 25,
    "signals2", s2_8, r, "≥ 8x faster", r is not None and r >= 8)
r = div(sc_8, eight)
row("  same, against sigc++ 3", "", eight, "ns", eight is not None and eight <= 25, "sigc++ 3", sc_8, r,
    "≥ 2x faster", r is not None and r >= 2)

# Pool.
cycle = ns("BM_PoolCycle/notify:1/parentOnCache:1")
allocs = counter("BM_PoolCycle/notify:1/parentOnCache:1", "allocs/cycle")
clone = ns("BM_CloneAndDestroy")
r = div(clone, cycle)
row(f"pool take-out + put-back of a monster ({'?' if allocs is None else f'{allocs:g}'} allocations)", "≥ 5x faster, 0 allocations",
    cycle, "ns", allocs == 0, "clone + destroy", clone, r, "≥ 5x faster", r is not None and r >= 5)

# Whole game (bench_game): a fixed window of 120 frames in the same state for every size.
for bench, state, goal in (("BM_GameWalking", "walking", 1e5), ("BM_GameAttacking", "attacking at the gate", None)):
    name = lambda k: f"{bench}/{k}/iterations:120"
    median = counter(name(1000), "median_ns")
    row(f"whole game headless frame, 1,000 monsters {state} (median main-thread CPU)",
        "≤ 100 µs" if goal else "", median, "ns", None if goal is None or median is None else median <= goal)
    p99 = counter(name(1000), "p99_ns")
    r = div(p99, median)
    row("  p99 frame / median", "≤ 2x", r, "x", r is not None and r <= 2)
    lin = [(k, counter(name(k), "median_ns")) for k in (10, 100, 1000, 10000)]
    if all(v is not None for _, v in lin):
        per = ", ".join(f"{k}: {v / 1e3:.0f} µs" for k, v in lin)
        growth = (lin[3][1] - lin[2][1]) / (lin[2][1] - lin[1][1]) / 10 if lin[2][1] > lin[1][1] else None
        row(f"  growth 10 → 10,000 monsters ({per}); slope 1,000 → 10,000 over 100 → 1,000",
            "linear within 1.2x" + ("; 10,000 ≤ 1 ms" if goal else ""), growth, "x",
            growth is not None and growth <= 1.2 and (goal is None or lin[3][1] <= 1e6))
    allocs = counter(name(1000), "allocs/frame")
    row(f"  heap allocations per frame, 1,000 {state}", "0", allocs, "", allocs == 0)
since = counter("BM_GameAttacking/1000/iterations:120", "allocs_since_play")
row("heap allocations from play to the end of the attack window (release, walk, arrival at the gate, blows)",
    "0 after the wave is prepared", since, "", since == 0)
start = counter("BM_GameStartUp/iterations:1", "first_frame_ms")
row("start-up to the first frame (headless)", "< 150 ms", None if start is None else Value(start * 1e6, start.spread),
    "ns", start is not None and start < 150)
peak = counter("BM_GameStartUp/iterations:1", "peak_mib")
row("peak memory over a full wave (a process of its own)", "< 64 MiB", peak, " MiB", peak is not None and peak < 64)

# The real binary, measured from outside (scripts/bench_frontend.py), when it was built.
fe = {}
try:
    with open(os.path.join(folder, "frontend.txt")) as fh:
        fe = dict(line.split(None, 1) for line in fh if line.strip() and not line.startswith("#"))
except OSError:
    pass
if fe:
    start = float(fe["startup_ms"])
    row("real binary: launch to exit after one frame (start-up and first frame, bound from above)", "≤ 100 ms",
        Value(start * 1e6, 0), "ns", start <= 100)
    if "first_present_ms" in fe:
        first = float(fe["first_present_ms"])
        row("  from main() to the first presented frame (the binary's own clock)", "≤ 100 ms", Value(first * 1e6, 0),
            "ns", first <= 100)
    base, end = float(fe["rss_after_wave_mib"]), float(fe["rss_end_mib"])
    when = "after the first wave" if fe.get("first_wave_ended", "1").strip() == "1" else "no wave ended; at the first row's release"
    row(f"real binary: resident memory over {fe['frames'].strip()} frames ({when}: {base:.0f} MiB, "
        f"peak {float(fe['rss_peak_mib']):.0f} MiB)", "within 10 MiB of the value after the first wave",
        Value(end, 0), " MiB", abs(end - base) <= 10)
    cpu = float(fe["main_cpu_ms_per_frame"]) * 1e6
    row("real binary: main-thread CPU per frame (game and rendering together)", "≤ 1 ms", Value(cpu, 0), "ns",
        cpu <= 1e6)
    if "game_cpu_ms_per_frame" in fe:
        for key, what in (("game_cpu_ms_per_frame", "game"), ("render_cpu_ms_per_frame", "rendering, present included")):
            row(f"  of which {what}", "", Value(float(fe[key]) * 1e6, 0), "ns", None)
        calls, most = float(fe["draw_calls_per_frame"]), int(fe["draw_calls_max"])
        row(f"real binary: draw calls per frame (mean; most in one frame: {most})", "≤ 40", Value(calls, 0), "",
            most <= 40)

cpu = "unknown"
try:
    with open("/proc/cpuinfo") as fh:
        cpu = next(l.split(":", 1)[1].strip() for l in fh if l.startswith("model name"))
except (OSError, StopIteration):
    pass
reps = max((len(v) for v in runs.values()), default=0)
print(f"Machine: {os.cpu_count()} logical CPUs, {cpu}, {platform.system()} {platform.release()}; "
      f"load average {os.getloadavg()[0]:.1f} when the table was printed; medians of {reps} repetitions.\n")
print("| figure | goal | ours | peer | peer's | ratio | verdict |")
print("|---|---|---|---|---|---|---|")
for r_ in rows:
    print("| " + " | ".join(r_) + " |")
if refused:
    print("\nRefused to run (a check against the reference failed):\n")
    for name, why in sorted(refused.items()):
        print(f"- `{name}`: {why}")
