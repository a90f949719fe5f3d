#!/usr/bin/env python3
"""The part of the user's service manager (org.freedesktop.systemd1 on the
session bus) that GNOME's shell asks for when it runs as a unit of it: when
the first X client starts XWayland, the shell asks it to start
gnome-session-x11-services-ready.target and lets X clients in once that job
is done. Each unit asked for is started as done; asked about, no unit is
known. The shell's own unit tells it is ready (READY=1) at the socket the
manager gives it (NOTIFY_SOCKET): READY-FILE is made then, as the session
starts the user's programs once the shell is ready. The test's session has
no user manager of its own (systemd --user wants a system booted with
systemd).
    user_units.py NOTIFY-SOCKET READY-FILE   (runs until the bus goes)"""

import os
import socket
import sys

from gi.repository import Gio, GLib

XML = """<node><interface name="org.freedesktop.systemd1.Manager">
<method name="StartUnit"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="o" direction="out"/></method>
<method name="StopUnit"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="o" direction="out"/></method>
<method name="GetUnit"><arg type="s" direction="in"/><arg type="o" direction="out"/></method>
<method name="Subscribe"/>
<signal name="JobRemoved"><arg type="u"/><arg type="o"/><arg type="s"/><arg type="s"/></signal>
</interface></node>"""
PATH = "/org/freedesktop/systemd1"
jobs = [0]


def call(connection, sender, path, interface, method, args, invocation):
    if method in ("StartUnit", "StopUnit"):
        jobs[0] += 1
        job = f"{PATH}/job/{jobs[0]}"
        invocation.return_value(GLib.Variant("(o)", (job,)))
        # The caller waits for the job's end, after the reply.
        GLib.idle_add(lambda: connection.emit_signal(
            None, PATH, interface, "JobRemoved",
            GLib.Variant("(uoss)", (jobs[0], job, args.unpack()[0], "done"))) and False)
    elif method == "GetUnit":
        invocation.return_dbus_error("org.freedesktop.systemd1.NoSuchUnit", f"Unit {args.unpack()[0]} not loaded.")
    else:
        invocation.return_value(None)


def main():
    notify_path, ready_file = sys.argv[1:3]
    notify = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
    notify.bind(notify_path)

    def told(*_):
        if "READY=1" in notify.recv(4096).decode(errors="replace").splitlines():
            open(ready_file, "w").close()
        return True
    GLib.io_add_watch(notify.fileno(), GLib.IO_IN, told)
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    bus.register_object(PATH, info, call, None, None)
    loop = GLib.MainLoop()
    Gio.bus_own_name_on_connection(bus, "org.freedesktop.systemd1", Gio.BusNameOwnerFlags.NONE,
                                   None, lambda *_: loop.quit())
    bus.connect("closed", lambda *_: loop.quit())
    loop.run()
    os.unlink(notify_path)


if __name__ == "__main__":
    sys.exit(main())
