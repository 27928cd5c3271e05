#!/usr/bin/env python3
"""Reads the JSON results of scripts/bench and prints the summary table in Markdown."""
import json
import os
import platform
import sys

results = {}
folder = sys.argv[1]
for f in sorted(os.listdir(folder)):
    if not f.endswith(".json"):
        continue
    with open(os.path.join(folder, f)) as fh:
        for b in json.load(fh).get("benchmarks", []):
            if b.get("run_type", "iteration") == "iteration":
                results[b["name"]] = b

SCALE = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def ns(name):
    """CPU time per iteration in nanoseconds (CPU time: the machine may be shared)."""
    b = results.get(name)
    return None if b is None else b["cpu_time"] * SCALE[b.get("time_unit", "ns")]


def counter(name, key):
    """A counter; the per-item time counters are inverted rates, written in seconds."""
    b = results.get(name)
    if b is None or key not in b:
        return None
    return float(b[key]) * (1e9 if key.startswith("ns") else 1.0)


def fmt(v, unit):
    if v is None:
        return "n/a"
    if unit == "ns" and v >= 1e6:
        return f"{v / 1e6:.2f} ms"
    if unit == "ns" and v >= 1e3:
        return f"{v / 1e3:.2f} µs"
    if unit == "ns":
        return f"{v:.1f} ns"
    if unit == "x":
        return f"{v:.2f}x"
    return f"{v:.2f}{unit}" if v != int(v) else f"{int(v)}{unit}"


rows = []


def row(figure, goal, ours, unit, ok, peer=None, peer_value=None, ratio=None, ratio_goal="", ratio_ok=None):
    verdict = "n/a" if ours is None or ok is None else ("met" if ok and ratio_ok in (None, True) else "behind")
    rows.append([figure, goal, fmt(ours, unit), peer or "", fmt(peer_value, unit) if peer else "",
                 (fmt(ratio, "x") + (f" (goal {ratio_goal})" if ratio_goal else "")) if peer else "", verdict])


def div(a, b):
    return None if a is None or b is None or b == 0 else a / b


# Ray cast.
ours = ns("BM_Raycast/1/1")
world, broad = ns("BM_RaycastPeerWorld/1"), ns("BM_RaycastPeerBroadphase/1")
r1, r2 = div(world, ours), div(broad, ours)
row("closest-hit masked ray cast, 10,000 boxes", "≤ 2 µs", ours, "ns", ours is not None and ours <= 2000,
    "world ray test", world, r1, "≥ 30x faster", r1 is not None and r1 >= 30)
row("  same rays, peer broad phase alone", "", ours, "ns", ours is not None and ours <= 2000,
    "broad phase ray test", broad, r2, "≥ 3x faster", r2 is not None and r2 >= 3)

# Trigger contacts.
ours = counter("BM_TriggerStep", "ns/collider")
peer = counter("BM_TriggerStepPeer", "ns/collider")
same = counter("BM_TriggerStep", "begins/lap") == counter("BM_TriggerStepPeer", "begins/lap")
r = div(ours, peer)
row("trigger begins, 1,000 moving hit boxes + flame + gate, per step per moving box"
    + (" (same begins per lap)" if same else " (BEGINS DIFFER)"),
    "≤ 100 ns", ours, "ns", ours is not None and ours <= 100 and same,
    "broad phase + pair cache", peer, r, "≤ 0.5x its time", r is not None and r <= 0.5)

# Behaviour handlers.
host_, plain = counter("BM_HandlersHostFrame", "ns/behaviour"), counter("BM_HandlersPlainLoop", "ns/behaviour")
r = div(host_, plain)
row("physics-step + per-frame handlers, 10,000 behaviours, per behaviour", "≤ 1.5x plain loop", host_, "ns",
    r is not None and r <= 1.5, "plain virtual-call loop", plain, r, "≤ 1.5x")

# Routines.
frame = ns("BM_RoutineResumeScheduler/1000")
idle = counter("BM_RoutineResumeScheduler/1000", "idle_frame_ns")
n = counter("BM_RoutineResumeScheduler/1000", "n")
resume = None if frame is None or idle is None else (frame - idle) / n
raw = counter("BM_RoutineResumeRaw/1000", "ns/resume")
r = div(resume, raw)
row("routine resume and wait, scheduler included", "≤ 2x raw resume", resume, "ns", r is not None and r <= 2,
    "raw coroutine_handle::resume", raw, r, "≤ 2x")
idle10k = ns("BM_RoutinesWaitingNoneDue/10000")
row("10,000 waiting routines, none due, per frame", "≤ 2 µs", idle10k, "ns", idle10k is not None and idle10k <= 2000)

# Tweens.
ours, peer = counter("BM_MoveAndScale", "ns/tween"), counter("BM_MoveAndScalePeer", "ns/tween")
r = div(peer, ours)
row("tween update, 10,000 move + scale tweens, per tween", "≤ 10 ns", ours, "ns", ours is not None and ours <= 10,
    "tweening library", peer, r, "≥ 4x faster", r is not None and r >= 4)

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
row(f"pool take-out + put-back of a monster ({'0' if allocs == 0 else allocs} allocations)", "≥ 5x faster, 0 allocations",
    cycle, "ns", allocs == 0, "clone + destroy", clone, r, "≥ 5x faster", r is not None and r >= 5)

# Whole game (bench_game).
median = counter("BM_GameFrame/1000", "median_ns")
p99 = counter("BM_GameFrame/1000", "p99_ns")
row("whole game headless frame, 1,000 monsters (median)", "≤ 0.3 ms", median, "ns", median is not None and median <= 3e5)
r = div(p99, median)
row("  p99 frame / median", "≤ 2x", r, "x", r is not None and r <= 2)
lin = [(k, counter(f"BM_GameFrame/{k}", "median_ns")) for k in (10, 100, 1000, 10000)]
if all(v is not None for _, v in lin):
    per = ", ".join(f"{k}: {v / 1e3:.0f} µs" for k, v in lin)
    growth = (lin[3][1] - lin[2][1]) / (lin[2][1] - lin[1][1]) / 10 if lin[2][1] > lin[1][1] else None
    row(f"  growth 10 → 10,000 monsters ({per}); slope ratio", "linear (≈ 1)", growth, "x",
        growth is not None and 0.5 <= growth <= 2)
allocs = counter("BM_GameFrame/1000", "allocs/frame")
row("heap allocations per frame, steady play", "0", allocs, "", allocs == 0)
start = counter("BM_GameStartUp/iterations:1", "first_frame_ms")
row("start-up to the first frame", "< 150 ms", None if start is None else start * 1e6, "ns", start is not None and start < 150)
peak = counter("BM_GameStartUp/iterations:1", "peak_mib")
row("peak memory over a full wave", "< 64 MiB", peak, " MiB", peak is not None and peak < 64)

cpu = "unknown"
try:
    with open("/proc/cpuinfo") as fh:
        cpu = next(l.split(":", 1)[1].strip() for l in fh if l.startswith("model name"))
except (OSError, StopIteration):
    pass
print(f"Machine: {os.cpu_count()} logical CPUs, {cpu}, {platform.system()} {platform.release()}; "
      f"load average {os.getloadavg()[0]:.1f} when the table was printed.\n")
print("| figure | goal | ours | peer | peer's | ratio | verdict |")
print("|---|---|---|---|---|---|---|")
for r_ in rows:
    print("| " + " | ".join(r_) + " |")
