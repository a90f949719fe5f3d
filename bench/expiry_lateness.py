"""The tick's lateness at an expiry with the largest Chime.wav the programs
play (32 MiB), beside its floor (a Chime.wav that is no sound, so the built-in
chime plays), for the Linux program and for the Windows program under Wine, in
one run. Each program is started from a working folder holding that file, as
a user would start it there; preset 1 at 3 s with REPEAT is started from the
keyboard, and every tick's title line is stamped as the desktop sees it
(xprop -spy: the main window's icon name on Linux, the task list's window's
name under Wine). The lateness of an expiry is the time from the tick before
it to the expiry's title line, less one second. Run by bench/run (section
"expiry_lateness"). Nothing is asserted."""

import statistics
import struct
import subprocess
from pathlib import Path

from windows import wine_bench as windows
from harness import Spy, application_title, type_presets

PRESET_SECONDS = 3
LARGEST_WAV = 32 * 1024 * 1024  # chime::kMaxWavBytes


def write_largest_wav(path):
    """A WAV of exactly LARGEST_WAV bytes: 16-bit stereo at 44.1 kHz, silent."""
    data = LARGEST_WAV - 44
    header = b"RIFF" + struct.pack("<I", 36 + data) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 2, 44100, 44100 * 4, 4, 16)
    header += b"data" + struct.pack("<I", data)
    with open(path, "wb") as f:
        f.write(header)
        f.truncate(LARGEST_WAV)


def folders(session):
    """Two working folders: the largest Chime.wav, and one that is no sound."""
    largest, floor = Path(session.tmp, "chime-largest"), Path(session.tmp, "chime-floor")
    largest.mkdir(exist_ok=True)
    floor.mkdir(exist_ok=True)
    write_largest_wav(largest / "Chime.wav")
    (floor / "Chime.wav").write_text("not a sound\n")
    return {"largest": largest, "floor": floor}


def lateness(stamps, expiries):
    """From the title lines seen ((time, line) pairs): each expiry's lateness in ms."""
    titles = [(t, line) for t, line in stamps if "by Kachirin" in line]
    out = []
    for (t0, _), (t1, line) in zip(titles, titles[1:]):
        if "0:00:%02d" % PRESET_SECONDS in line:
            out.append((t1 - t0 - 1.0) * 1000.0)
    return out[:expiries]


def figures(values):
    later = values[1:] or [float("nan")]
    return {"expiries": len(values), "ms": values, "first_ms": values[0] if values else float("nan"),
            "later_median_ms": statistics.median(later), "max_ms": max(values) if values else float("nan")}


def watch(session, spy, proc, expiries):
    """Waits for EXPIRIES expiries (and the tick before the first) on SPY."""
    try:
        session.wait_for(lambda: len(lateness(spy.snapshot(), expiries)) >= expiries,
                         PRESET_SECONDS * (expiries + 1) + 30, "fewer than %d expiries seen" % expiries)
        return figures(lateness(spy.snapshot(), expiries))
    finally:
        spy.proc.terminate()
        session.stop(proc)


def linux_run(session, kachirin, title, folder, expiries):
    proc = session.spawn([kachirin], cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    main = session.window(title)
    spy = Spy(session, ["stdbuf", "-oL", "xprop", "-id", main, "-spy", "_NET_WM_ICON_NAME"])
    type_presets(session, main, {"1s": PRESET_SECONDS})
    session.keys("alt+p", "alt+s")
    return watch(session, spy, proc, expiries)


def wine_run(session, exe, title, folder, expiries):
    proc = session.spawn([windows.WINE, str(exe)], cwd=folder, env=windows.wine_env(session),
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    found = []
    session.wait_for(lambda: found.append(windows.mapped(session, title)) or found[-1], 60, "no window %r" % title)
    application = None
    for candidate in session.x(["xdotool", "search", "--name", "Kachirin Ver\\."]).split():
        if b"WM_TRANSIENT_FOR(WINDOW)" not in session.x(["xprop", "-id", candidate, "WM_TRANSIENT_FOR"]):
            application = candidate.decode()
    spy = Spy(session, ["stdbuf", "-oL", "xprop", "-id", application, "-spy", "WM_NAME"])
    # From the first focus (REPEAT), Tab to preset 1's seconds field.
    session.focus(found[-1])
    session.keys(*["Tab"] * 8)
    session.type_text(PRESET_SECONDS)
    session.keys("alt+p", "alt+s")
    return watch(session, spy, proc, expiries)


def bench_expiry_lateness(session, kachirin, kachirin_title, expiries):
    where = folders(session)
    result = {"linux": {}, "windows": {}}
    for name, folder in where.items():
        result["linux"][name] = linux_run(session, kachirin, kachirin_title, folder, expiries)
    programs = windows.build()
    windows.prefix_up(session)
    title = application_title(windows.BUILD)
    try:
        for name, folder in where.items():
            result["windows"][name] = wine_run(session, programs["kachirin"], title, folder, expiries)
    finally:
        subprocess.run([windows.WINESERVER, "-k"], env=windows.wine_env(session), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
    return result


def table_expiry_lateness(r, row):
    e = r["expiry_lateness"]
    n = e["linux"]["largest"]["expiries"]
    row("8 tick lateness at an expiry, 32 MiB Chime.wav (%d expiries)" % n, "32 MiB Chime.wav",
        "built-in chime (floor)", "goal")
    for platform, label in (("linux", "Linux"), ("windows", "Windows under Wine")):
        big, floor = e[platform]["largest"], e[platform]["floor"]
        row("  %s, first expiry ms" % label, "%.1f" % big["first_ms"], "%.1f" % floor["first_ms"], "<= floor + 10")
        row("  %s, later expiries, median ms" % label, "%.1f" % big["later_median_ms"],
            "%.1f" % floor["later_median_ms"], "<= floor + 10")
        row("  %s, max ms" % label, "%.1f" % big["max_ms"], "%.1f" % floor["max_ms"], "")
