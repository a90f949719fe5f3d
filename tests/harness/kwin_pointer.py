#!/usr/bin/python3
"""KWin's own pointer moved to X Y of the screen, as a user's mouse moves it,
through KWin's fake-input protocol (org_kde_kwin_fake_input, version 3 and
on). KWin 6.7 takes XTEST's buttons through libei to the surface under its
own pointer, which XWarpPointer (xdotool mousemove) leaves where it was: a
click is put where it lands by moving this pointer first. Spoken on the wire,
which needs no Wayland binding. KWin shows the interface to any client while
its permission checks are off (KWIN_WAYLAND_NO_PERMISSION_CHECKS).
    kwin_pointer.py X Y          (WAYLAND_DISPLAY: the compositor's socket)"""

import os
import socket
import struct
import sys

FAKE_INPUT = "org_kde_kwin_fake_input"


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


def message(obj, opcode, payload=b""):
    return struct.pack("=II", obj, (8 + len(payload)) << 16 | opcode) + payload


def fixed(value):
    return struct.pack("=i", int(round(value * 256)))


class Connection:
    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(20)
        self.sock.connect(path)
        self.buffer = b""
        self.next_id = 2

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, data):
        self.sock.sendall(data)

    def events(self):
        while True:
            while len(self.buffer) >= 8:
                obj, word = struct.unpack_from("=II", self.buffer)
                size = word >> 16
                if len(self.buffer) < size:
                    break
                payload = self.buffer[8:size]
                self.buffer = self.buffer[size:]
                yield obj, word & 0xFFFF, payload
            chunk = self.sock.recv(65536)
            if not chunk:
                sys.exit("kwin_pointer: the compositor closed the connection")
            self.buffer += chunk

    def roundtrip(self, on_event=None):
        """Every event up to the answer of a wl_display.sync; a protocol error ends the script."""
        callback = self.new_id()
        self.send(message(1, 0, struct.pack("=I", callback)))
        for obj, opcode, payload in self.events():
            if obj == 1 and opcode == 0:
                _, code, length = struct.unpack_from("=III", payload)
                sys.exit(f"kwin_pointer: protocol error {code}: {payload[12:12 + length - 1].decode()}")
            if obj == callback:
                return
            if on_event:
                on_event(obj, opcode, payload)


def main():
    x, y = float(sys.argv[1]), float(sys.argv[2])
    path = os.environ.get("WAYLAND_DISPLAY", "")
    if not path.startswith("/"):
        path = os.path.join(os.environ["XDG_RUNTIME_DIR"], path or "wayland-0")
    wl = Connection(path)
    registry = wl.new_id()
    wl.send(message(1, 1, struct.pack("=I", registry)))
    found = {}

    def on_global(obj, opcode, payload):
        if obj == registry and opcode == 0:
            name, length = struct.unpack_from("=II", payload)
            interface = payload[8:8 + length - 1].decode()
            version = struct.unpack_from("=I", payload, 8 + length + (-length % 4))[0]
            found[interface] = (name, version)

    wl.roundtrip(on_global)
    if FAKE_INPUT not in found:
        sys.exit(f"kwin_pointer: the compositor offers no {FAKE_INPUT}")
    name, version = found[FAKE_INPUT]
    if version < 3:
        sys.exit(f"kwin_pointer: {FAKE_INPUT} version {version} has no absolute motion")
    fake = wl.new_id()
    wl.send(message(registry, 0, struct.pack("=I", name) + string(FAKE_INPUT) + struct.pack("=II", 3, fake)))
    wl.send(message(fake, 0, string("kachirin tests") + string("the user's mouse")))  # authenticate
    wl.send(message(fake, 9, fixed(x) + fixed(y)))  # pointer_motion_absolute
    wl.roundtrip()


main()
