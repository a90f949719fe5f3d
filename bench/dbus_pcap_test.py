#!/usr/bin/env python3
"""dbus_pcap against what dbus-monitor --pcap records of a private session
bus, and against messages built by hand in both byte orders, cut short and
with header fields it does not read."""

import os
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # nothing written into the source tree
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "tests" / "harness"))
from dbus_pcap import dbus_sender_destination, pcap_messages  # noqa: E402 (imported once its folder is on sys.path)
from harness import start_bus  # noqa: E402 (imported once the harness folder is on sys.path)


def message(order, fields, body=b"", serial=1):
    """A method call's bytes: FIELDS are (code, signature, value)."""
    o = "<" if order == "l" else ">"
    out = bytearray()

    def pad(n):
        while len(out) % n:
            out.append(0)

    for code, sig, value in fields:
        pad(8)  # the fields start at offset 16, so this is the message's own alignment
        out += bytes([code, len(sig)]) + sig.encode() + b"\0"
        if sig in ("s", "o"):
            pad(4)
            out += struct.pack(o + "I", len(value.encode())) + value.encode() + b"\0"
        elif sig == "u":
            pad(4)
            out += struct.pack(o + "I", value)
        elif sig == "g":
            out += bytes([len(value)]) + value.encode() + b"\0"
        elif sig == "y":
            out.append(value)
    header = struct.pack(o + "cBBBIII", order.encode(), 1, 0, 1, len(body), serial, len(out)) + bytes(out)
    header += b"\0" * (-len(header) % 8)
    return header + body


def pcap(*messages, order="<"):
    out = struct.pack(order + "IHHiIII", 0xA1B2C3D4, 2, 4, 0, 0, 2 ** 27, 231)
    for n, m in enumerate(messages):
        out += struct.pack(order + "IIII", 100 + n, 500000, len(m), len(m)) + m
    return out


CALL = [(1, "o", "/org/freedesktop/DBus"), (2, "s", "org.freedesktop.DBus"), (3, "s", "GetId"),
        (6, "s", "org.freedesktop.DBus"), (7, "s", ":1.42")]


class HandMade(unittest.TestCase):
    def test_both_byte_orders(self):
        for order in ("l", "B"):
            with self.subTest(order=order):
                self.assertEqual(dbus_sender_destination(message(order, CALL)), (":1.42", "org.freedesktop.DBus"))

    def test_fields_of_every_kind_before_them(self):
        fields = [(8, "g", "su"), (5, "u", 7), (1, "o", "/a/b"), (7, "s", "org.example.Sender"),
                  (6, "s", ":1.7")]
        self.assertEqual(dbus_sender_destination(message("l", fields, body=b"\0" * 12)),
                         ("org.example.Sender", ":1.7"))

    def test_what_it_cannot_read(self):
        whole = message("l", CALL)
        cases = {
            "cut in the sender's name": whole[:-6],
            "cut in the fixed header": whole[:10],
            "empty": b"",
            "a field of another type first": message("l", [(9, "y", 3)] + CALL),
        }
        for name, m in cases.items():
            with self.subTest(name):
                sender, destination = dbus_sender_destination(m)  # no exception, whatever the bytes
                self.assertNotEqual((sender, destination), (":1.42", "org.freedesktop.DBus"))

    def test_pcap_records(self):
        first, second = message("l", CALL), message("B", CALL[:3] + [(7, "s", ":1.9")])
        for order in ("<", ">"):
            with self.subTest(order=order):
                got = pcap_messages(self.write(pcap(first, second, order=order)))
                self.assertEqual(got, [(100.5, len(first), ":1.42", "org.freedesktop.DBus"),
                                       (101.5, len(second), ":1.9", "")])
        data = pcap(first, second)
        self.assertEqual([m[2] for m in pcap_messages(self.write(data[:-5]))], [":1.42"], "a record cut short")
        self.assertEqual(pcap_messages(self.write(data[:20])), [], "no whole pcap header")

    def write(self, data):
        f = tempfile.NamedTemporaryFile(delete=False)
        self.addCleanup(os.unlink, f.name)
        f.write(data)
        f.close()
        return f.name


class Recorded(unittest.TestCase):
    """A call and its reply on a private bus (the harness's), as dbus-monitor records them."""

    def test_call_and_reply(self):
        address, bus_pid = start_bus(dict(os.environ))
        self.addCleanup(os.kill, bus_pid, signal.SIGTERM)
        capture = tempfile.NamedTemporaryFile(delete=False, suffix=".pcap")
        self.addCleanup(os.unlink, capture.name)
        monitor = subprocess.Popen(["dbus-monitor", "--address", address, "--pcap"], stdout=capture,
                                   stderr=subprocess.DEVNULL)
        self.addCleanup(monitor.wait)
        self.addCleanup(monitor.terminate)
        deadline = time.monotonic() + 30
        while True:
            # Sent again until the monitor, which starts watching a moment
            # after it starts, has recorded a call and its reply.
            sent = subprocess.run(["dbus-send", "--bus=" + address, "--print-reply", "--dest=org.freedesktop.DBus",
                                   "/org/freedesktop/DBus", "org.freedesktop.DBus.GetId"], capture_output=True)
            self.assertEqual(sent.returncode, 0, sent.stderr)
            messages = pcap_messages(capture.name)
            calls = [m for m in messages if m[3] == "org.freedesktop.DBus" and m[2].startswith(":")]
            replies = [m for m in messages if m[2] == "org.freedesktop.DBus" and m[3] in {c[2] for c in calls}]
            if replies:
                break
            self.assertLess(time.monotonic(), deadline, "dbus-monitor recorded no call and reply: %s" % messages)
            time.sleep(0.1)
        self.assertTrue(all(m[1] >= 16 for m in messages), messages)
        self.assertTrue(all(m[0] > 1e9 for m in messages), "times are not those of the capture: %s" % messages)


if __name__ == "__main__":
    unittest.main()
