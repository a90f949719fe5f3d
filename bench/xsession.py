"""A private X session for the benchmarks and the soak: Xvfb, openbox, and
every process started in it, each stopped by its process id."""

import os
import re
import shutil
import subprocess
import tempfile
import time
from pathlib import Path


def application_title(build):
    """The application title a configured build has, from its generated countdown/version.h."""
    header = Path(build) / "src" / "countdown" / "generated" / "countdown" / "version.h"
    return re.search(r'kApplicationTitle = "([^"]*)"', header.read_text(encoding="utf-8")).group(1)


class Session:
    """Xvfb and openbox, and every process started in them, stopped by pid."""

    def __init__(self, chime):
        self.tmp = Path(tempfile.mkdtemp(prefix="kachirin-x."))
        self.procs = []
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

    def start_x(self):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24",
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

    def spawn(self, argv, **kw):
        kw.setdefault("cwd", self.work)
        p = subprocess.Popen([str(a) for a in argv], env=self.env, **kw)
        self.procs.append(p)
        return p

    def x(self, argv):
        return subprocess.run(argv, env=self.env, capture_output=True).stdout

    @staticmethod
    def wait_for(test, seconds, what):
        deadline = time.monotonic() + seconds
        while not test():
            if time.monotonic() > deadline:
                raise RuntimeError(what)
            time.sleep(0.05)

    def window(self, title, seconds=30):
        found = []

        def look():
            out = self.x(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title.replace(".", "\\.")])
            found[:] = out.split()
            return bool(found)

        self.wait_for(look, seconds, "no window %r" % title)
        return found[0].decode()

    def stop(self, p):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()

    def close(self):
        for p in reversed(self.procs):
            self.stop(p)
        shutil.rmtree(self.tmp, ignore_errors=True)
