#!/usr/bin/python3
"""Part of the screen of a Wayland desktop as the user sees it, saved as PNG,
through the compositor's own screenshot service (an X11 program on XWayland
sees nothing of the screen). harness.sh's xs_screen_area uses it.
    screen_area.py kwin|gnome X Y WIDTH HEIGHT OUT.png
kwin: KWin's ScreenShot2, its permission check off in the test's session
(KWIN_SCREENSHOT_NO_PERMISSION_CHECKS); gnome: GNOME Shell's Screenshot,
asked under the names of those it answers: GNOME's screenshot tool (GNOME 43
and 48) and GNOME's portal backend, which takes screenshots for the user's
programs (GNOME 50 answers no other)."""

import os
import subprocess
import sys
import threading

from gi.repository import Gio, GLib

kind, x, y, w, h, out = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(dest, path, interface, method, args, reply=None, fds=None):
    if fds is None:
        return bus.call_sync(dest, path, interface, method, args, reply, Gio.DBusCallFlags.NONE, 20000, None)
    return bus.call_with_unix_fd_list_sync(dest, path, interface, method, args, reply, Gio.DBusCallFlags.NONE,
                                           20000, fds, None)[0]


if kind == "gnome":
    for name in ("org.gnome.Screenshot", "org.freedesktop.impl.portal.desktop.gnome"):
        call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
             GLib.Variant("(su)", (name, 4)))
    ok, _ = call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
                 "ScreenshotArea", GLib.Variant("(iiiibs)", (x, y, w, h, False, os.path.abspath(out))),
                 GLib.VariantType("(bs)")).unpack()
    sys.exit(0 if ok else 1)

read_end, write_end = os.pipe()
data = bytearray()


def drain():
    with os.fdopen(read_end, "rb") as pipe:
        while chunk := pipe.read(65536):
            data.extend(chunk)


reader = threading.Thread(target=drain, daemon=True)
reader.start()
fds = Gio.UnixFDList.new_from_array([write_end])  # the list owns the write end from here
try:
    result = call("org.kde.KWin.ScreenShot2", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                  "CaptureArea", GLib.Variant("(iiuua{sv}h)", (x, y, w, h, {}, 0)), GLib.VariantType("(a{sv})"),
                  fds).unpack()[0]
except GLib.Error as e:
    # KWin offers it with OpenGL compositing only: on a machine without a
    # GPU it composites with QPainter and has no screenshot service.
    print("KWin's screenshot service did not answer (%s)" % e.message, file=sys.stderr)
    sys.exit(3)
finally:
    fds = None  # closes the write end: the reader sees the end of the data
reader.join(20)
width, height, stride = result["width"], result["height"], result["stride"]
# QImage's 32-bit formats, little-endian: blue, green, red, alpha in each pixel.
rows = b"".join(bytes(data[r * stride:r * stride + width * 4]) for r in range(height))
subprocess.run(["convert", "-size", "%dx%d" % (width, height), "-depth", "8", "bgra:-", out], input=rows,
               check=True)
