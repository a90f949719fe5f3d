"""The Windows program under Wine, beside a bare Win32 window with the same
fonts (bare_window.cpp beside it): start-up to the mapped window, private
memory, processor time stopped and counting, and Timer1's drift over 60 s.
The same bare window with the program's manifest shows what the system's
common controls 6 cost by themselves (under Wine 8, comctl32 loads three
large icons as it starts, about 1.7 MB).
Run by bench/run (section "windows") in its Xvfb and openbox session, in a
Wine prefix of its own under build/windows. Nothing is asserted."""

import shutil
import statistics
import subprocess
import time
from pathlib import Path

from harness import Spy, application_title

ROOT = Path(__file__).resolve().parents[2]
BUILD = ROOT / "build" / "windows"
PREFIX = BUILD / "bench-prefix"
WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"


def build():
    subprocess.run(["cmake", "--preset", "windows"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "windows", "-j", "4", "--target", "kachirin",
                    "bare_window_win32", "bare_window_controls_win32"], cwd=ROOT, check=True,
                   stdout=subprocess.DEVNULL)
    floors = BUILD / "bench" / "windows"
    return {"kachirin": BUILD / "kachirin.exe", "bare window": floors / "bare_window_win32.exe",
            "bare window + common controls 6": floors / "bare_window_controls_win32.exe"}


def wine_env(session):
    env = dict(session.env)
    env.update(WINEPREFIX=str(PREFIX), WINELOADER=WINE, WINESERVER=WINESERVER, WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
    return env


def prefix_up(session):
    """The prefix made anew, as the tests make theirs (tests/harness/wine.sh);
    its processes then started on the session's display."""
    env = wine_env(session)
    env.pop("DISPLAY", None)
    subprocess.run(["bash", "-c", '. tests/harness/wine.sh && wine_prefix_up && wine_prefix_down'], cwd=ROOT,
                   env=env, check=True)
    subprocess.run([WINESERVER, "-p"], env=wine_env(session), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run([WINE, "wineboot"], env=wine_env(session), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def cpu_ns(pid):
    """Time on the processor of all the process's threads (schedstat, in ns)."""
    total = 0
    for task in Path("/proc/%d/task" % pid).iterdir():
        try:
            total += int((task / "schedstat").read_text().split()[0])
        except (OSError, ValueError):
            pass  # a thread that ended meanwhile
    return total


def private_kib(pid):
    for line in Path("/proc/%d/status" % pid).read_text().splitlines():
        if line.startswith("RssAnon:"):
            return int(line.split()[1])
    return 0


def unique_kib(pid):
    """The unique set: pages of the process's own, shared with no other (smaps_rollup)."""
    total = 0
    for line in Path("/proc/%d/smaps_rollup" % pid).read_text().splitlines():
        if line.startswith(("Private_Clean:", "Private_Dirty:")):
            total += int(line.split()[1])
    return total


def mapped(session, title):
    out = session.x(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title.replace(".", "\\.")])
    for window in out.split():
        geometry = session.x(["xwininfo", "-id", window])
        if b"Width: 1\n" not in geometry:
            return window.decode()
    return None


def start(session, exe, title, args=()):
    """The program started; returns (process, seconds to its mapped window, window)."""
    t0 = time.monotonic()
    proc = session.spawn([WINE, str(exe), *args], env=wine_env(session), stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    found = []
    session.wait_for(lambda: found.append(mapped(session, title)) or found[-1], 60, "no window %r" % title)
    return proc, time.monotonic() - t0, found[-1]


def cpu_ms_per_s(pid, seconds):
    before = cpu_ns(pid)
    time.sleep(seconds)
    return (cpu_ns(pid) - before) / 1e6 / seconds


def prefix_server():
    """The pid of this prefix's wineserver: the one whose WINEPREFIX is ours."""
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            # wineserver is a script that starts wineserver64 (or 32).
            if not Path(entry / "exe").resolve().name.startswith("wineserver"):
                continue
            environ = (entry / "environ").read_bytes().split(b"\0")
        except OSError:
            continue  # ended meanwhile, or another user's
        if ("WINEPREFIX=%s" % PREFIX).encode() in environ:
            return int(entry.name)
    raise RuntimeError("no wineserver of %s" % PREFIX)


def with_server_ms_per_s(pid, seconds):
    """Processor time of the process and the prefix's wineserver together, ms/s."""
    server = prefix_server()
    before = cpu_ns(pid) + cpu_ns(server)
    time.sleep(seconds)
    return (cpu_ns(pid) + cpu_ns(server) - before) / 1e6 / seconds


def bench_windows(session, runs, seconds, drift_ticks=60):
    if shutil.which("xwininfo") is None:
        raise RuntimeError("xwininfo is missing (./dev deps installs it)")
    programs = build()
    prefix_up(session)
    titles = {"kachirin": application_title(BUILD), "bare window": "Bare window",
              "bare window + common controls 6": "Bare window"}
    result = {}
    for name, exe in programs.items():
        times, memory, unique = [], [], []
        for _ in range(runs):
            proc, took, _ = start(session, exe, titles[name])
            time.sleep(1)  # settled after the first paint
            memory.append(private_kib(proc.pid))
            unique.append(unique_kib(proc.pid))
            session.stop(proc)
            times.append(took)
        entry = {"startup_s": statistics.median(times), "startup_runs": times,
                 "private_kib": statistics.median(memory), "unique_kib": statistics.median(unique)}
        if name == "bare window + common controls 6":
            result[name] = entry  # start and memory only
            continue
        proc, _, window = start(session, exe, titles[name])
        time.sleep(1)
        entry["stopped_cpu_ms_per_s"] = cpu_ms_per_s(proc.pid, seconds)
        if name == "kachirin":
            # Preset 1 at 1 hour, started from the keyboard; every tick's
            # title line seen on the task list's window, timed.
            session.focus(window)
            for _ in range(6):
                session.keys("Tab")
            session.type_text("1")
            application = None
            for candidate in session.x(["xdotool", "search", "--name", "Kachirin Ver\\."]).split():
                if b"WM_TRANSIENT_FOR(WINDOW)" not in session.x(["xprop", "-id", candidate, "WM_TRANSIENT_FOR"]):
                    application = candidate.decode()
            spy = Spy(session, ["stdbuf", "-oL", "xprop", "-id", application, "-spy", "WM_NAME"])
            session.keys("alt+s")
            session.wait_for(lambda: any("by Kachirin" in line for _, line in spy.snapshot()), 30,
                             "the count did not start")
            entry["counting_cpu_ms_per_s"] = cpu_ms_per_s(proc.pid, seconds)
            entry["counting_with_server_ms_per_s"] = with_server_ms_per_s(proc.pid, seconds)
            session.wait_for(lambda: sum("by Kachirin" in line for _, line in spy.snapshot()) > drift_ticks,
                             drift_ticks + 30, "fewer than %d ticks seen" % drift_ticks)
            stamps = [t for t, line in spy.snapshot() if "by Kachirin" in line]
            intervals = [b - a for a, b in zip(stamps, stamps[1:drift_ticks + 1])]
            entry["drift_ms"] = (stamps[drift_ticks] - stamps[0] - drift_ticks) * 1000.0
            entry["max_interval_dev_ms"] = max(abs(i - 1.0) for i in intervals) * 1000.0
            spy.proc.terminate()
        session.stop(proc)
        if name == "bare window":
            # The counting floor: the same window redrawing its three boxes once a second.
            proc, _, _ = start(session, exe, titles[name], ["count"])
            time.sleep(1)
            entry["counting_cpu_ms_per_s"] = cpu_ms_per_s(proc.pid, seconds)
            entry["counting_with_server_ms_per_s"] = with_server_ms_per_s(proc.pid, seconds)
            session.stop(proc)
        result[name] = entry
    subprocess.run([WINESERVER, "-k"], env=wine_env(session), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.rmtree(PREFIX, ignore_errors=True)
    result["settings"] = {"runs": runs, "seconds": seconds, "drift_ticks": drift_ticks}
    return result


def table_windows(r, row):
    w = r["windows"]
    k, b = w["kachirin"], w["bare window"]
    row("7 Windows program under Wine", "kachirin.exe", "bare Win32 window (floor)", "goal")
    row("  start-up to mapped window s (median)", "%.2f" % k["startup_s"], "%.2f" % b["startup_s"], "")
    row("  private memory KiB (RssAnon, median)", "%d" % k["private_kib"], "%d" % b["private_kib"], "")
    row("  unique set KiB (USS, median)", "%d" % k["unique_kib"], "%d" % b["unique_kib"], "")
    row("  stopped cpu ms/s (schedstat)", "%.3f" % k["stopped_cpu_ms_per_s"], "%.3f" % b["stopped_cpu_ms_per_s"], "<= floor")
    row("  counting cpu ms/s (schedstat)", "%.3f" % k["counting_cpu_ms_per_s"], "%.3f" % b["counting_cpu_ms_per_s"], "")
    row("  counting cpu ms/s, with the wineserver", "%.3f" % k["counting_with_server_ms_per_s"],
        "%.3f" % b["counting_with_server_ms_per_s"], "")
    row("    ratio to the floor", "%.2f" % (k["counting_with_server_ms_per_s"] / b["counting_with_server_ms_per_s"]),
        "1.00", "<= 1.15")
    row("  start-up ratio to the floor", "%.2f" % (k["startup_s"] / b["startup_s"]), "1.00", "<= 1.10")
    row("  private memory over the floor KiB", "%+d" % (k["private_kib"] - b["private_kib"]), "", "<= +1024")
    c = w.get("bare window + common controls 6")
    if c:
        row("  bare window with common controls 6: start-up s / private KiB / unique KiB",
            "", "%.2f / %d / %d" % (c["startup_s"], c["private_kib"], c["unique_kib"]), "")
        row("  private memory over it KiB", "%+d" % (k["private_kib"] - c["private_kib"]), "", "")
    row("  drift after %d ticks ms" % w["settings"]["drift_ticks"], "%+.1f" % k["drift_ms"], "", "|x| < 20")
    row("  max tick interval deviation ms", "%.1f" % k["max_interval_dev_ms"], "", "")


# What each piece costs at start: the program built without it
# (KACHIRIN_BENCH_LEAVE_OUT, a bench-only build), beside the whole program
# and the bare window, the runs taken in turn so that a load on the machine
# falls on all alike.
PIECES = (("the whole program", ""), ("without COM and the task-bar list", "com"),
          ("without the task-bar list", "taskbar"), ("without the tray icon", "tray"),
          ("without the fonts", "fonts"), ("without the common controls' start", "commctrl"),
          ("without the icon", "icon"), ("without the chime (winmm)", "chime"),
          ("without all of these", "com;tray;fonts;commctrl;icon;chime"))


def build_pieces():
    made = {}
    for name, leave_out in PIECES:
        folder = BUILD.parent / "windows-pieces" / (leave_out.replace(";", "-") or "whole")
        subprocess.run(["cmake", "--preset", "windows", "-B", str(folder), "-DKACHIRIN_TESTS=OFF",
                        "-DKACHIRIN_BENCH_LEAVE_OUT=" + leave_out], cwd=ROOT, check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", str(folder), "-j", "4", "--target", "kachirin"], cwd=ROOT,
                       check=True, stdout=subprocess.DEVNULL)
        made[name] = folder / "kachirin.exe"
    return made


def bench_windows_pieces(session, runs):
    if shutil.which("xwininfo") is None:
        raise RuntimeError("xwininfo is missing (./dev deps installs it)")
    floors = build()
    programs = build_pieces()
    programs["bare window (floor)"] = floors["bare window"]
    programs["bare window + common controls 6"] = floors["bare window + common controls 6"]
    prefix_up(session)
    title = application_title(BUILD)
    figures = {name: {"startup_s": [], "private_kib": [], "unique_kib": []} for name in programs}
    for _ in range(runs):
        for name, exe in programs.items():
            proc, took, _ = start(session, exe, "Bare window" if exe in floors.values() else title)
            time.sleep(1)  # settled after the first paint
            figures[name]["private_kib"].append(private_kib(proc.pid))
            figures[name]["unique_kib"].append(unique_kib(proc.pid))
            figures[name]["startup_s"].append(took)
            session.stop(proc)
    subprocess.run([WINESERVER, "-k"], env=wine_env(session), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.rmtree(PREFIX, ignore_errors=True)
    result = {name: {key + "_median": statistics.median(values) for key, values in entry.items()} | entry
              for name, entry in figures.items()}
    result["settings"] = {"runs": runs}
    return result


def table_windows_pieces(r, row):
    w = r["windows_pieces"]
    whole = w["the whole program"]
    row("7b Windows program's pieces at start", "start-up s", "private KiB", "unique KiB")
    for name, _ in PIECES + (("bare window (floor)", None), ("bare window + common controls 6", None)):
        e = w[name]
        row("  " + name, "%.3f (%+.3f)" % (e["startup_s_median"], e["startup_s_median"] - whole["startup_s_median"]),
            "%d (%+d)" % (e["private_kib_median"], e["private_kib_median"] - whole["private_kib_median"]),
            "%d (%+d)" % (e["unique_kib_median"], e["unique_kib_median"] - whole["unique_kib_median"]))
