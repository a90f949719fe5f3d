"""A private PipeWire session for the bench: a session bus from dbus-launch,
pipewire, wireplumber and pipewire-pulse in the X session's own runtime
folder, and parec on the default sink's monitor, stamping each onset of
sound as it arrives."""

import os
import shutil
import subprocess
import threading
import time

RATE = 48000


class SoundServer:
    def __init__(self, session):
        self.session = session
        self.env = {k: v for k, v in session.env.items() if k not in ("SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE")}
        state = session.tmp / "sound-state"
        state.mkdir()
        self.env["XDG_STATE_HOME"] = str(state)
        for name in ("PULSE_SERVER", "PIPEWIRE_REMOTE", "PIPEWIRE_RUNTIME_DIR"):
            self.env.pop(name, None)
        self.recorder = None

    def start(self):
        for tool in ("dbus-launch", "pipewire", "wireplumber", "pipewire-pulse", "pactl", "parec"):
            if shutil.which(tool) is None:
                raise RuntimeError("%s is missing (./dev deps installs it)" % tool)
        out = subprocess.run(["dbus-launch", "--sh-syntax"], env=self.env, capture_output=True, text=True,
                             check=True).stdout
        values = dict(line.split("=", 1) for line in out.replace(";", "").splitlines() if "=" in line)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = values["DBUS_SESSION_BUS_ADDRESS"].strip("'")
        self.bus_pid = int(values["DBUS_SESSION_BUS_PID"])
        runtime = self.env["XDG_RUNTIME_DIR"]
        self.servers = [self._spawn(["pipewire"])]
        self.session.wait_for(lambda: os.path.exists(os.path.join(runtime, "pipewire-0")), 20, "pipewire did not start")
        self.servers += [self._spawn(["wireplumber"]), self._spawn(["pipewire-pulse"])]
        try:
            self.session.wait_for(lambda: self.sink() != "", 20, "no sink")
        except RuntimeError:
            # No sink of its own: one that plays into nothing.
            self.pactl("load-module", "module-null-sink", "sink_name=kachirin_bench")
            self.pactl("set-default-sink", "kachirin_bench")
            self.session.wait_for(lambda: self.sink() != "", 20, "no sound server with a sink")
        self.recorder = Recorder(self, self.sink() + ".monitor")

    def _spawn(self, argv):
        p = subprocess.Popen(argv, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.session.procs.append(p)
        return p

    def pactl(self, *args):
        r = subprocess.run(["pactl"] + list(args), env=self.env, capture_output=True, text=True)
        return r.stdout if r.returncode == 0 else ""

    def sink(self):
        return self.pactl("get-default-sink").strip()

    def close(self):
        if self.recorder:
            self.recorder.close()
        for p in reversed(getattr(self, "servers", [])):
            self.session.stop(p)
        if getattr(self, "bus_pid", None):
            try:
                os.kill(self.bus_pid, 15)
            except ProcessLookupError:
                pass


class Recorder:
    """parec with a short fragment; each onset (the first sample that is not
    silence after at least half a second of silence) is stamped on the
    monotonic clock as the time of that sample's arrival, less the samples
    that came after it in the same read."""

    def __init__(self, server, source):
        self.proc = subprocess.Popen(["parec", "-d", source, "--raw", "--format=s16le", "--rate=%d" % RATE,
                                      "--channels=1", "--latency-msec=5", "--process-time-msec=2"],
                                     env=server.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        server.session.procs.append(self.proc)
        self.onsets = []
        self.lock = threading.Lock()
        self.silent_run = RATE  # as if silence came before
        self.odd = b""
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()
        server.session.wait_for(lambda: server.pactl("list", "short", "source-outputs").strip() != "", 20,
                                "parec does not record")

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
                if self.silent_run >= RATE // 2:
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
