"""The harness of the bench and the soak, as harness.sh is the tests': a
private X session (Xvfb and openbox), a private session bus, a private PipeWire
session heard through parec, the real program started in folders of its own,
and the keyboard's path to the preset fields. Every process started here is
stopped by its process id.

    sys.path.insert(0, str(ROOT / "tests" / "harness"))
    from harness import Session, SoundServer, application_title, type_presets
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time
from pathlib import Path

RATE = 48000  # what parec records at
HERE = Path(__file__).resolve().parent

# The main window's Tab chain from its first focus, the REPEAT box, as the
# test scripts and tform1_test read it too.
TAB_ORDER = HERE / "tab_order.txt"


def tabs_to(field):
    """Tab presses from the REPEAT box to FIELD: a preset's number and h, m
    or s ("1s": preset 1's seconds), as tab_order.txt lists the chain."""
    stops = [line.split() for line in TAB_ORDER.read_text(encoding="utf-8").splitlines()
             if line.strip() and not line.startswith("#")]
    for presses, stop in enumerate(stops):
        if stop[1:] == [field]:
            return presses
    raise ValueError("no field %r in %s" % (field, TAB_ORDER))


def children(accessible):
    """An accessible's children, as the accessibility bus lists them (None where one is gone)."""
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def descendants(accessible):
    """Every accessible below this one, depth first."""
    for child in children(accessible):
        if child is None:
            continue
        yield child
        yield from descendants(child)


def application_title(build):
    """The application title a configured build has, from its generated countdown/version.h."""
    header = Path(build) / "src" / "countdown" / "generated" / "countdown" / "version.h"
    return re.search(r'kApplicationTitle = "([^"]*)"', header.read_text(encoding="utf-8")).group(1)


def start_bus(env):
    """A private session bus (dbus-launch), its daemon started in ENV;
    returns its address and its daemon's pid, which the caller stops."""
    out = subprocess.run(["dbus-launch", "--sh-syntax"], env=env, capture_output=True, text=True,
                         check=True).stdout
    values = dict(line.split("=", 1) for line in out.replace(";", "").splitlines() if "=" in line)
    return values["DBUS_SESSION_BUS_ADDRESS"].strip("'"), int(values["DBUS_SESSION_BUS_PID"])


class Session:
    """Xvfb and openbox, and every process started in them, stopped by pid.
    Programs run in a working folder with CHIME as Chime.wav, a home and a
    runtime folder of their own, on xcb, SDL playing into its disk driver
    unless a SoundServer's env is given."""

    def __init__(self, chime):
        self.tmp = Path(tempfile.mkdtemp(prefix="kachirin-x."))
        self.procs = []
        self.pids = []  # daemons that are not our children (dbus-launch's)
        self.work = self.tmp / "work"
        self.work.mkdir()
        shutil.copy(chime, self.work / "Chime.wav")
        runtime = self.tmp / "runtime"
        runtime.mkdir(mode=0o700)
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "SESSION_MANAGER", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"):
            self.env.pop(name, None)
        self.env.update(HOME=str(self.tmp / "home"), XDG_RUNTIME_DIR=str(runtime),
                        XDG_CONFIG_HOME=str(self.tmp / "home" / ".config"),
                        XDG_DATA_HOME=str(self.tmp / "home" / ".local" / "share"),
                        XDG_CACHE_HOME=str(self.tmp / "home" / ".cache"),
                        QT_QPA_PLATFORM="xcb", SDL_AUDIODRIVER="disk", LC_ALL="C.UTF-8")
        (self.tmp / "home").mkdir()

    def start_x(self, screen="1280x800"):
        for tool in ("Xvfb", "openbox", "xprop", "xdotool"):
            if shutil.which(tool) is None:
                raise RuntimeError("%s is missing (./dev deps installs it)" % tool)
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen + "x24",
                                 "-nolisten", "tcp", "-noreset"], pass_fds=(write_fd,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(xvfb)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        self.spawn(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_for(lambda: b"window id" in self.x(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]), 30,
                      "openbox did not start")

    def spawn(self, argv, env=None, **kw):
        kw.setdefault("cwd", self.work)
        p = subprocess.Popen(list(argv), env=env or self.env, **kw)
        self.procs.append(p)
        return p

    def x(self, argv):
        """ARGV's standard output (its words may be str, bytes or paths)."""
        return subprocess.run(list(argv), env=self.env, capture_output=True).stdout

    @staticmethod
    def wait_for(test, seconds, what):
        """Polls TEST until it is true; RuntimeError(WHAT) when it is not within SECONDS."""
        deadline = time.monotonic() + seconds
        while not test():
            if time.monotonic() > deadline:
                raise RuntimeError(what)
            time.sleep(0.05)

    def window(self, title, seconds=30):
        """The id of the first mapped window named TITLE, once there is one."""
        found = []

        def look():
            out = self.x(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title.replace(".", "\\.")])
            found[:] = out.split()
            return bool(found)

        self.wait_for(look, seconds, "no window %r" % title)
        return found[0].decode()

    def focus(self, window, seconds=20):
        """WINDOW activated, once it has the keyboard focus."""
        def focused():
            return self.x(["xdotool", "getwindowfocus"]).strip() == window.encode()

        if not focused():
            self.x(["xdotool", "windowactivate", window])
        self.wait_for(focused, seconds, "window %s did not take the focus" % window)

    def keys(self, *names):
        self.x(["xdotool", "key", "--delay", "80", *names])

    def type_text(self, text):
        self.x(["xdotool", "type", "--delay", "80", str(text)])

    def spy(self, window, *properties):
        """Every change of the properties of WINDOW ("-root" for the root),
        through xprop -spy; returns once xprop has printed their first values."""
        where = ["-root"] if window == "-root" else ["-id", window]
        spy = Spy(self, ["xprop", *where, "-spy", *properties])
        self.wait_for(lambda: any(line.startswith(properties[-1]) for _, line in spy.snapshot()), 20,
                      "xprop -spy %s printed nothing" % " ".join(properties))
        return spy

    def start_bus(self, **variables):
        """A private session bus (start_bus), its daemon started with these
        variables and stopped with the session; returns its address and its
        daemon's pid."""
        address, pid = start_bus(dict(self.env, **variables))
        self.pids.append(pid)
        return address, pid

    def stop(self, p, seconds=5):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(seconds)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()

    def stop_pid(self, pid):
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        if pid in self.pids:
            self.pids.remove(pid)

    def close(self):
        for p in reversed(self.procs):
            self.stop(p)
        for pid in reversed(list(self.pids)):
            self.stop_pid(pid)
        shutil.rmtree(self.tmp, ignore_errors=True)


def type_presets(session, main, fields):
    """From the main window's first focus (the REPEAT box), Tab on to each
    field of FIELDS ({"1s": 3, "2s": 2}) in Tab order and type its value over
    the field's text."""
    session.focus(main)
    at = 0
    for field, value in sorted(fields.items(), key=lambda item: tabs_to(item[0])):
        to = tabs_to(field)
        session.keys(*["Tab"] * (to - at), "ctrl+a")
        session.type_text(value)
        at = to


class Spy:
    """The lines of a long-running command (xprop -spy), each stamped with the monotonic clock."""

    def __init__(self, session, argv):
        self.lines = []
        self.lock = threading.Lock()
        self.proc = session.spawn(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            with self.lock:
                self.lines.append((time.monotonic(), line.rstrip("\n")))

    def snapshot(self):
        with self.lock:
            return list(self.lines)


class SoundServer:
    """A private PipeWire session: a session bus, the sound server in the
    session's own runtime folder (sound_server beside this file, as the
    shell harness starts it), and parec on the default sink's monitor
    (self.recorder). Programs reach it through self.env, the session's
    environment as it was at start()."""

    def __init__(self, session):
        self.session = session
        self.env = None
        self.recorder = None
        self.server = None

    def start(self, silence=0.5):
        """Up, with the recorder's onsets after SILENCE seconds of silence."""
        for tool in ("dbus-launch", "pipewire", "wireplumber", "pipewire-pulse", "pactl", "parec"):
            if shutil.which(tool) is None:
                raise RuntimeError("%s is missing (./dev deps installs it)" % tool)
        drop = ("SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "PULSE_SERVER", "PULSE_RUNTIME_PATH", "PIPEWIRE_REMOTE",
                "PIPEWIRE_RUNTIME_DIR")
        self.env = {k: v for k, v in self.session.env.items() if k not in drop}
        state = self.session.tmp / "sound-state"
        state.mkdir()
        self.env["XDG_STATE_HOME"] = str(state)
        self.env["DBUS_SESSION_BUS_ADDRESS"], _ = self.session.start_bus()
        logs = self.session.tmp / "sound"
        logs.mkdir()
        ready = logs / "ready"
        with open(logs / "sound_server.log", "w") as log:
            self.server = self.session.spawn([str(HERE / "sound_server"), str(logs)], env=self.env,
                                             stdout=log, stderr=subprocess.STDOUT)
        self.session.wait_for(lambda: ready.exists() or self.server.poll() is not None, 90,
                              "the sound server did not start")
        if not ready.exists():
            raise RuntimeError("the sound server did not start: %s" % (logs / "sound_server.log").read_text()[-2000:])
        self.recorder = Recorder(self, self.sink() + ".monitor", silence)

    def pactl(self, *args):
        r = subprocess.run(["pactl"] + list(args), env=self.env, capture_output=True, text=True)
        return r.stdout if r.returncode == 0 else ""

    def sink(self):
        # Until the server has one, it names the placeholder "@DEFAULT_SINK@",
        # whose ".monitor" records nothing the program plays.
        name = self.pactl("get-default-sink").strip()
        return "" if name.startswith("@") else name

    def state(self):
        """What the server has, for a failure's message."""
        def names(kind, field):
            rows = [line.split("\t") for line in self.pactl("list", "short", kind).splitlines()]
            return ",".join(r[field] for r in rows if len(r) > field) or "none"
        return "recording %s; sinks %s; playing streams %s" % (
            self.recorder.source if self.recorder else "nothing", names("sinks", 1), names("sink-inputs", 0))

    def close(self):
        if self.recorder:
            self.recorder.close()
        if self.server:
            # It stops its servers, newest first.
            self.session.stop(self.server, 30)


class Recorder:
    """parec with a short fragment; each onset (the first sample that is not
    silence after at least SILENCE seconds of silence) is stamped on the
    monotonic clock as the time of that sample's arrival, less the samples
    that came after it in the same read."""

    def __init__(self, server, source, silence=0.5):
        self.server = server
        self.onsets = []
        self.lock = threading.Lock()
        self.silence = int(silence * RATE)
        self.silent_run = self.silence  # as if silence came before
        self.odd = b""
        self._record(source)

        def recording():
            if self.proc.poll() is not None:
                # parec gave up on the source (a sink the server replaced as it
                # settled): record the default sink's monitor as it is now,
                # once the server names one.
                sink = server.sink()
                if sink:
                    self.thread.join()
                    self._record(sink + ".monitor")
                return False
            return server.pactl("list", "short", "source-outputs").strip() != ""

        server.session.wait_for(recording, 20, "parec does not record")

    def _record(self, source):
        self.source = source
        self.proc = self.server.session.spawn(
            ["parec", "-d", source, "--raw", "--format=s16le", "--rate=%d" % RATE, "--channels=1",
             "--latency-msec=5", "--process-time-msec=2"],
            env=self.server.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        fd = self.proc.stdout.fileno()
        while True:
            chunk = os.read(fd, 4096)
            now = time.monotonic()
            if not chunk:
                return
            data = self.odd + chunk
            usable = len(data) - len(data) % 2
            self.odd = data[usable:]
            n = usable // 2
            if data.count(0, 0, usable) == usable:
                self.silent_run += n
                continue
            samples = memoryview(data[:usable]).cast("h")
            for i in range(n):
                if samples[i] == 0:
                    self.silent_run += 1
                    continue
                if self.silent_run >= self.silence:
                    with self.lock:
                        self.onsets.append(now - (n - i) / RATE)
                self.silent_run = 0

    def onsets_since(self, t):
        with self.lock:
            return [o for o in self.onsets if o >= t]

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(5)
