#!/usr/bin/env python3
"""Each program's sections start on a page in the file as in memory, so that
a loader maps its code from the file, shared, instead of copying it into the
process's own memory (Wine copies every section that does not).
  pe_layout.py PROGRAM.exe..."""

import struct
import sys


def misplaced(path):
    data = open(path, "rb").read()
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        return ["no PE header"]
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    section_alignment, file_alignment = struct.unpack_from("<II", data, optional + 32)
    faults = []
    if file_alignment != section_alignment:
        faults.append("file alignment %#x, section alignment %#x" % (file_alignment, section_alignment))
    table = optional + optional_size
    for index in range(sections):
        name, raw_size, raw_offset = struct.unpack_from("<8s8xII", data, table + 40 * index)
        if raw_size and raw_offset % 4096:
            faults.append("%s at %#x in the file" % (name.rstrip(b"\0").decode(), raw_offset))
    return faults


def main():
    failed = False
    for path in sys.argv[1:]:
        for fault in misplaced(path):
            print("FAIL: %s: %s" % (path, fault))
            failed = True
    if not failed:
        print("PASS: every section on a page in the file")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
