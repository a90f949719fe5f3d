"""The D-Bus messages dbus-monitor --pcap writes: when each came, its size,
its sender and its destination, read from the pcap records and the
messages' header fields (D-Bus's wire format). bench/run
reads the session bus of a whole desktop with it; dbus_pcap_test.py checks it
against what dbus-monitor itself records."""

import struct
from pathlib import Path

SENDER = 7  # D-Bus's header field codes
DESTINATION = 6


def pcap_messages(path):
    """(time, size, sender, destination) of each D-Bus message dbus-monitor
    --pcap wrote to PATH."""
    data = Path(path).read_bytes()
    if len(data) < 24:
        return []
    order = "<" if data[:4] == b"\xd4\xc3\xb2\xa1" else ">"
    out, at = [], 24
    while at + 16 <= len(data):
        sec, usec, incl, _ = struct.unpack_from(order + "IIII", data, at)
        message = data[at + 16:at + 16 + incl]
        at += 16 + incl
        if len(message) == incl:
            out.append((sec + usec / 1e6, incl) + dbus_sender_destination(message))
    return out


def dbus_sender_destination(m):
    """The sender and destination header fields of a D-Bus message."""
    order = "<" if m[:1] == b"l" else ">"
    fields = {}
    try:
        (length,) = struct.unpack_from(order + "I", m, 12)
        at, end = 16, 16 + length
        while at < end:
            at = (at + 7) & ~7
            code, siglen = m[at], m[at + 1]
            sig = m[at + 2:at + 2 + siglen].decode()
            at += 3 + siglen
            if sig in ("s", "o"):
                at = (at + 3) & ~3
                (n,) = struct.unpack_from(order + "I", m, at)
                fields[code] = m[at + 4:at + 4 + n].decode(errors="replace")
                at += 5 + n
            elif sig == "g":
                at += 2 + m[at]
            elif sig == "u":
                at = ((at + 3) & ~3) + 4
            else:
                break
    except (IndexError, struct.error, UnicodeDecodeError):
        pass
    return fields.get(SENDER, ""), fields.get(DESTINATION, "")
