#!/usr/bin/env python3
"""Tries bad inputs on the gatekeeper binary, kind by kind, and counts what happened to each.

    tools/bad_inputs.py [--bin build/default/app/gatekeeper] [--data data] [--kind options] [-v]

Every case is one run of the binary in a scratch folder, with a timeout. Outcomes:
  refused  the run said what was wrong (the case's words appear in its output) and, for a required
           file or a bad option, exited non-zero; a setting file is refused by throwing it away
           whole and going on (exit 0) with the built-in look or without sound.
  crashed  killed by a signal, or a sanitizer report in its output.
  hung     still running at the timeout.
  wrong    anything else: started on bad data, exited 0 after failing, refused without naming it.
  lost     a case that checks saved progress found it changed or gone (the save cases).

A case is a dict: kind, name, args (the command line after the binary, {data} and {dir} filled in),
prepare(dir, data) to set the scratch folder up (what it returns is kept open for the run: a lock
held as a second copy of the game would), expect ("refuse" or "go on"), says (words the output must
hold) and, for the save cases, keeps(dir) returning False when progress was lost. A case with
no_override runs without the power to read files whatever their permissions (when run as root).
The table printed at the end is the one in the README's reliability section.
"""
import argparse
import ctypes
import fcntl
import json
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TIMEOUT = 60

# Files the game needs: a broken one stops the start. Setting files are thrown away whole instead.
REQUIRED = ["stage.json", "monsters_look.json", "weapons.json", "ui.json", "coins.json", "scene.json",
            "player.json", "SpriteCollection.json", "tables/LevelData.json", "tables/MonsterData.json",
            "tables/WeaponData.json"]
SETTINGS = ["render.json", "sounds.json", "sprites.json"]
# Setting files the headless game reads itself, and the words it goes on with.
OPTIONAL = {"hand.json": "left out", "feedback.json": "plays without shakes"}


def headless(*extra):
    return ["--headless", "--seconds", "2", "--data", "{data}", "--events", "/dev/null", *extra]


def window(*extra):
    return ["--size", "320x480", "--screenshot", "{dir}/shot.png", "--frames", "3", "--no-save", "--data", "{data}", *extra]


# The window's platform keeps the save in $XDG_DATA_HOME/<maker>/<game>/; each case has its own home.
SAVE = os.path.join("home", "Kestrel", "Gatekeeper", "progress.json")
GOOD_SAVE = '{\n  "version": 1,\n  "progress": {"Level": 2, "Wave": 1, "GuideSeen": true}\n}\n'


def saving_window(*extra):
    # --level 5 moves the progress past the saved level 2, so a session that believed it may save
    # writes at once.
    return ["--size", "320x480", "--frames", "3", "--level", "5", "--data", "{data}", *extra]


def numeric_leaves(value, path=()):
    """Paths to the numbers of a JSON value, in file order."""
    if isinstance(value, dict):
        for k, v in value.items():
            yield from numeric_leaves(v, path + (k,))
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from numeric_leaves(v, path + (i,))
    elif isinstance(value, (int, float)) and not isinstance(value, bool):
        yield path


def set_at(value, path, new):
    for p in path[:-1]:
        value = value[p]
    value[path[-1]] = new


def edit_json(rel, change):
    def prepare(d, data):
        path = os.path.join(data, rel)
        with open(path) as f:
            j = json.load(f)
        change(j)
        with open(path, "w") as f:
            json.dump(j, f, indent=1)
    return prepare


def write_text(rel, text):
    def prepare(d, data):
        with open(os.path.join(data, rel), "w") as f:
            f.write(text)
    return prepare


def replace_file(rel, how):
    def prepare(d, data):
        path = os.path.join(data, rel)
        os.remove(path)
        if how == "missing":
            pass
        elif how == "folder":
            os.mkdir(path)
        elif how == "fifo":
            os.mkfifo(path)
        elif how == "zero":
            os.symlink("/dev/zero", path)
        elif how == "huge":
            with open(path, "wb") as f:
                f.truncate(64 << 20)
        elif how == "empty":
            open(path, "w").close()
        elif how == "truncated":
            with open(os.path.join(ROOT, "data", rel), "rb") as f:
                text = f.read()
            with open(path, "wb") as f:
                f.write(text[: len(text) // 2])
        elif how == "binary":
            with open(path, "wb") as f:
                f.write(bytes(range(256)) * 4)
    return prepare


def data_file_cases(rel, kind, run, expect, says_fail):
    """Generic damage to one data file, and three numbers turned into a text and into 1e39."""
    base = os.path.basename(rel)
    cases = []
    for how in ["missing", "folder", "fifo", "zero", "huge", "empty", "truncated", "binary"]:
        prep = replace_file(rel, how)
        cases.append(dict(kind=kind, name=f"{base}: {how}", args=run(), prepare=prep, expect=expect, says=[base, *says_fail]))
    with open(os.path.join(ROOT, "data", rel)) as f:
        shipped = json.load(f)
    leaves = list(numeric_leaves(shipped))
    for path in leaves[:: max(1, len(leaves) // 3)][:3]:
        where = ".".join(str(p) for p in path)
        for bad, label in [("many", "text for a number"), (1e39, "number too large for a float")]:
            cases.append(dict(kind=kind, name=f"{base}: {where}: {label}", args=run(),
                              prepare=edit_json(rel, (lambda p, b: lambda j: set_at(j, p, b))(path, bad)),
                              expect=expect, says=[base, *says_fail]))
    cases.append(dict(kind=kind, name=f"{base}: root is a list", args=run(), prepare=write_text(rel, "[1, 2, 3]"),
                      expect=expect, says=[base, *says_fail]))
    return cases


def cases():
    out = []
    # --- options -------------------------------------------------------------------------------
    for args, says in [
        (["--headless", "--seconds", "1e300"], "--seconds"),
        (["--headless", "--seconds", "-1"], "--seconds"),
        (["--headless", "--seconds", "nan"], "--seconds"),
        (["--headless", "--dt", "1e-30"], "--dt"),
        (["--headless", "--dt", "0"], "--dt"),
        (["--headless", "--dt", "0.0001", "--seconds", "100000"], "frames"),
        (["--headless", "--waves", "1000000000"], "--waves"),
        (["--headless", "--waves", "0"], "--waves"),
        (["--headless", "--level", "0"], "--level"),
        (["--headless", "--level", "99999999999"], "--level"),
        (["--headless", "--screen", "0x0"], "--screen"),
        (["--headless", "--screen", "100000000x2"], "--screen"),
        (["--headless", "--seed", "-1"], "--seed"),
        (["--headless", "--bogus"], "--bogus"),
        (["--headless", "--seconds"], "--seconds"),
        (["--headless", "--data", "/nonexistent", "--seconds", "1"], "/nonexistent"),
        (["--headless", "--data", "/dev/zero", "--seconds", "1"], "/dev/zero"),
        (["--headless", "--seconds", "1", "--events", "/nonexistent/events"], "/nonexistent/events"),
        (["--headless", "--seconds", "1", "--events", "/dev/full"], "/dev/full"),
        (["--size", "0x0"], "--size"),
        (["--frames", "-3"], "--frames"),
        (["--level", "abc"], "--level"),
        (["--wave", "0"], "--wave"),
        (["--nonsense"], "--nonsense"),
    ]:
        out.append(dict(kind="options", name=" ".join(args), args=args, expect="refuse", says=[says]))

    # --- data files ----------------------------------------------------------------------------
    for rel in REQUIRED:
        out += data_file_cases(rel, "data files", headless, "refuse", ["cannot start"])
    specific = [
        ("stage.json", lambda j: set_at(j, ("Pools", "Monster"), 10000000), "Pools.Monster"),
        ("stage.json", lambda j: set_at(j, ("Effects", 1, "Count"), -4), "Effects[1].Count"),
        ("scene.json", lambda j: j["Lanes"].extend([[20.0, 0.0, float(i)] for i in range(100000)]), "Lanes"),
        ("scene.json", lambda j: set_at(j, ("Lanes",), []), "Lanes"),
        ("weapons.json", lambda j: set_at(j, ("Weapons",), []), "Weapons"),
        ("monsters_look.json", lambda j: set_at(j, ("Zombie", "Parts"), [j["Zombie"]["Parts"][0]] * 10000), "Zombie.Parts"),
        ("ui.json", lambda j: set_at(j, ("WinTitle", "FontSize"), 0), "WinTitle.FontSize"),
        ("coins.json", lambda j: set_at(j, ("SpawnAmount",), 1000000000), "SpawnAmount"),
        ("player.json", lambda j: set_at(j, ("Level",), -1), "Level"),
    ]
    for rel, change, where in specific:
        out.append(dict(kind="data files", name=f"{rel}: {where}", args=headless(), prepare=edit_json(rel, change),
                        expect="refuse", says=[rel, where]))
    # A misspelt key: the game starts, and says which key it ignored.
    out.append(dict(kind="data files", name="stage.json: misspelt key", args=headless(),
                    prepare=edit_json("stage.json", lambda j: j.update({"TimeTakeDamge": 3.0})),
                    expect="go on", says=["TimeTakeDamge", "did you mean"]))
    for rel, goes_on in OPTIONAL.items():
        for how in ["folder", "fifo", "zero", "huge", "truncated"]:
            out.append(dict(kind="data files", name=f"{rel}: {how}", args=headless(), prepare=replace_file(rel, how),
                            expect="go on", says=[rel, goes_on]))
    for path, bad, where in [(("DamageNumbers", "Count"), 100000000, "DamageNumbers.Count"),
                             (("BonusMarks", "FlyAmount"), 2147483647, "BonusMarks.FlyAmount"),
                             (("GateHit", "Shake"), "hard", "GateHit.Shake")]:
        out.append(dict(kind="data files", name=f"feedback.json: {where} = {bad}", args=headless(),
                        prepare=edit_json("feedback.json", (lambda p, b: lambda j: set_at(j, p, b))(path, bad)),
                        expect="go on", says=["feedback.json", where, OPTIONAL["feedback.json"]]))

    # --- setting files (the window's look and sound) --------------------------------------------
    for rel, says in [("render.json", "built-in look"), ("sounds.json", "without sound"), ("sprites.json", "sprites.json")]:
        for how in ["folder", "fifo", "zero", "huge", "truncated"]:
            out.append(dict(kind="setting files", name=f"{rel}: {how}", args=window(), prepare=replace_file(rel, how),
                            expect="go on", says=[rel, says], png=True))
    # A sprite's picture, first drawn once play has begun: the sprite is drawn as its shape instead.
    playing = ["--size", "320x480", "--screenshot", "{dir}/shot.png", "--frames", "60", "--autoplay", "--no-save",
               "--data", "{data}"]
    for how in ["folder", "fifo", "zero", "huge", "truncated", "binary"]:
        out.append(dict(kind="setting files", name=f"sprites/icon_knife.png: {how}", args=playing,
                        prepare=replace_file("sprites/icon_knife.png", how), expect="go on",
                        says=["icon_knife.png", "drawing its shape instead"], png=True))
    for rel, path, bad, says in [
        ("render.json", ("shapes", "segments"), -5, "shapes.segments"),
        ("render.json", ("shapes", "segments"), 100000, "shapes.segments"),
        ("render.json", ("fog", "start"), "near", "fog.start"),
        ("sounds.json", ("max_voices",), 0, "max_voices"),
        ("sounds.json", ("sample_rate",), -44100, "sample_rate"),
        ("sounds.json", ("master_volume",), "loud", "master_volume"),
        ("sounds.json", ("sounds", "hit", "layers", 0, "duration"), 1e6, "duration"),
        ("sprites.json", ("sprites", 0, "width"), "wide", "sprites[0].width"),
    ]:
        out.append(dict(kind="setting files", name=f"{rel}: {'.'.join(map(str, path))} = {bad}", args=window(),
                        prepare=edit_json(rel, (lambda p, b: lambda j: set_at(j, p, b))(path, bad)),
                        expect="go on", says=[rel, says], png=True))

    # --- scripts ---------------------------------------------------------------------------------
    def script(text):
        def prepare(d, data):
            with open(os.path.join(d, "play.txt"), "w") as f:
                f.write(text)
        return prepare

    def script_special(how):
        def prepare(d, data):
            p = os.path.join(d, "play.txt")
            if how == "folder":
                os.mkdir(p)
            elif how == "fifo":
                os.mkfifo(p)
            elif how == "zero":
                os.symlink("/dev/zero", p)
            elif how == "huge":
                with open(p, "wb") as f:
                    f.truncate(16 << 20)
        return prepare

    long_drags = "".join(f"at {i} drag 0 0 100 100 3600\n" for i in range(1000))
    for runner, mode in [(headless, "headless"), (window, "window")]:
        for name, prep, says in [
            ("a folder", script_special("folder"), "folder"),
            ("a FIFO", script_special("fifo"), "regular file"),
            ("/dev/zero", script_special("zero"), "regular file"),
            ("16 MB", script_special("huge"), "bytes"),
            ("1000 hour-long drags", script(long_drags), "actions"),
            ("an unknown action", script("at 1 dance\n"), "dance"),
            ("a time that is not a number", script("at soon tap 1 1\n"), "play.txt:1"),
            ("binary garbage", script("\x00\x01\x02 at \xff\n"), "play.txt:1"),
            ("a drag of a negative time", script("at 1 drag 0 0 1 1 -5\n"), "drag"),
            ("a coordinate of 1e39", script("at 1 tap 1e39 0\n"), "play.txt:1"),
        ]:
            out.append(dict(kind="scripts", name=f"{mode}: {name}", args=runner("--script", "{dir}/play.txt"),
                            prepare=prep, expect="refuse", says=[says]))

    # --- saves -------------------------------------------------------------------------------------
    def save_at(d):
        return os.path.join(d, SAVE)

    def read_bytes(path):
        with open(path, "rb") as f:
            return f.read()

    def save_case(name, prepare, keeps, says, **extra):
        def prep(d, data):
            os.makedirs(os.path.dirname(save_at(d)))
            return prepare(save_at(d))
        out.append(dict(kind="saves", name=name, args=saving_window(), prepare=prep,
                        keeps=lambda d: keeps(save_at(d)), expect="go on", says=[os.path.basename(SAVE), *says],
                        **extra))

    def write(path, text, mode=None):
        with open(path, "w") as f:
            f.write(text)
        if mode is not None:
            os.chmod(path, mode)

    def untouched(path, text=GOOD_SAVE, mode=0o644):
        return os.path.isfile(path) and read_bytes(path) == text.encode() and os.stat(path).st_mode & 0o777 == mode

    def a_fresh_save(path):
        try:
            return json.loads(read_bytes(path))["version"] == 1
        except (OSError, ValueError, KeyError, TypeError):
            return False

    def holding_the_lock(path):
        write(path, GOOD_SAVE)
        lock = open(path + ".lock", "w")
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return lock

    def damaged_with(older):
        # The save and its older damaged copies: ".damaged", ".damaged.2" ...
        def prepare(path):
            write(path, "{damaged")
            for i, text in enumerate(older):
                write(path + ".damaged" + ("" if i == 0 else ".%d" % (i + 1)), text)
        def keeps(path):
            copies = ["{damaged", *older][:5]
            return a_fresh_save(path) and all(
                read_bytes(path + ".damaged" + ("" if i == 0 else ".%d" % (i + 1))) == text.encode()
                for i, text in enumerate(copies))
        return prepare, keeps

    save_case("permission denied", lambda p: write(p, GOOD_SAVE, 0),
              lambda p: untouched(p, mode=0), ["cannot be read (Permission denied)", "without saving"],
              no_override=True)
    save_case("a link to /dev/zero", lambda p: os.symlink("/dev/zero", p),
              lambda p: os.path.islink(p) and os.readlink(p) == "/dev/zero", ["character device", "without saving"])
    save_case("a FIFO", lambda p: os.mkfifo(p), lambda p: stat.S_ISFIFO(os.lstat(p).st_mode),
              ["a FIFO", "without saving"])
    save_case("a folder", lambda p: os.mkdir(p), lambda p: os.path.isdir(p), ["a folder", "without saving"])
    save_case("a link loop", lambda p: os.symlink(p, p), lambda p: os.readlink(p) == p,
              ["symbolic links", "without saving"])
    save_case("from a newer build", lambda p: write(p, GOOD_SAVE.replace('"version": 1', '"version": 2')),
              lambda p: untouched(p, GOOD_SAVE.replace('"version": 1', '"version": 2')), ["newer", "without saving"])
    save_case("held by a second copy of the game", holding_the_lock, untouched, ["another copy", "without saving"])
    save_case("damaged, two older damaged copies", *damaged_with(["first", "second"]), ["is damaged", "kept as"])
    save_case("damaged, every damaged copy taken", *damaged_with(["1", "2", "3", "4", "5"]),
              ["is damaged", "made way"])
    save_case("a level past the largest int", lambda p: write(p, GOOD_SAVE.replace('"Level": 2', '"Level": 2147483648')),
              lambda p: a_fresh_save(p) and b"2147483648" in read_bytes(p + ".damaged"), ["is damaged", "outside"])
    save_case("1 MB", lambda p: write(p, " " * (1 << 20)),
              lambda p: a_fresh_save(p) and os.path.getsize(p + ".damaged") == 1 << 20, ["is damaged", "bytes"])
    return out


def without_override():
    """Drops root's power to read and write past a file's permissions from the child to be run."""
    if os.geteuid() != 0:
        return
    libc = ctypes.CDLL(None, use_errno=True)
    PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH = 24, 1, 2
    for cap in (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH):
        if libc.prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0:
            raise OSError(ctypes.get_errno(), "cannot drop a capability")


def run_case(binary, case, verbose):
    d = tempfile.mkdtemp(prefix="gk_bad_")
    data = os.path.join(d, "data")
    held = None
    try:
        shutil.copytree(os.path.join(ROOT, "data"), data, symlinks=True)
        if "prepare" in case:
            held = case["prepare"](d, data)
        args = [a.replace("{data}", data).replace("{dir}", d) for a in case["args"]]
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=os.path.join(d, "home"))
        try:
            p = subprocess.run([binary, *args], capture_output=True, timeout=TIMEOUT, env=env, cwd=d,
                               start_new_session=True, preexec_fn=without_override if case.get("no_override") else None)
        except subprocess.TimeoutExpired:
            return "hung", "no end after %d s" % TIMEOUT
        text = (p.stdout + p.stderr).decode("utf-8", "replace")
        if p.returncode < 0 or "Sanitizer" in text or "runtime error:" in text:
            return "crashed", "exit %d\n%s" % (p.returncode, text[-2000:])
        if "keeps" in case and not case["keeps"](d):
            return "lost", text[-2000:]
        named = all(s in text for s in case["says"])
        if case["expect"] == "refuse":
            ok = p.returncode != 0 and named
        else:
            ok = p.returncode == 0 and named and (not case.get("png") or os.path.exists(os.path.join(d, "shot.png")))
        if ok:
            return "refused", text.strip().splitlines()[-1] if text.strip() else ""
        return "wrong", "exit %d, expected %s naming %s\n%s" % (p.returncode, case["expect"], case["says"], text[-2000:])
    finally:
        if held is not None:
            held.close()
        shutil.rmtree(d, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default=os.path.join(ROOT, "build/default/app/gatekeeper"))
    ap.add_argument("--kind", action="append", help="only these kinds (options, data files, setting files, scripts, saves)")
    ap.add_argument("-v", "--verbose", action="store_true")
    a = ap.parse_args()
    outcomes = ["refused", "crashed", "hung", "wrong", "lost"]
    table = {}
    bad = []
    for case in cases():
        if a.kind and case["kind"] not in a.kind:
            continue
        outcome, detail = run_case(a.bin, case, a.verbose)
        row = table.setdefault(case["kind"], dict.fromkeys(outcomes, 0))
        row[outcome] += 1
        if outcome != "refused":
            bad.append((case, outcome, detail))
        if a.verbose:
            print("%-8s %-14s %s" % (outcome, case["kind"], case["name"]), flush=True)
    for case, outcome, detail in bad:
        print("\n%s: %s: %s\n%s" % (outcome.upper(), case["kind"], case["name"], detail))
    print("\n| kind | tried | " + " | ".join(outcomes) + " |")
    print("|---|---|" + "---|" * len(outcomes))
    total = dict.fromkeys(outcomes, 0)
    for kind, row in table.items():
        print("| %s | %d | %s |" % (kind, sum(row.values()), " | ".join(str(row[o]) for o in outcomes)))
        for o in outcomes:
            total[o] += row[o]
    print("| all | %d | %s |" % (sum(total.values()), " | ".join(str(total[o]) for o in outcomes)))
    return 1 if total["crashed"] or total["hung"] or total["lost"] else 0


if __name__ == "__main__":
    sys.exit(main())
