#!/usr/bin/env python3
"""Writes the program's Windows icon from our drawings (resources/icons).

    make_icon.py ICONS-FOLDER OUTPUT.ico

16 and 32 pixels in 16 colours (the standard palette, 4 bits per pixel, as
the window was first drawn), 48 and 256 pixels in full colour as PNG, which
is what Windows shows today at the larger sizes.
"""

import struct
import sys
import zlib
from pathlib import Path

# The standard 16-colour palette, in its usual order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def read_png(path):
    """Width, height and rows of (r, g, b, a) of an 8-bit RGBA PNG."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 6 or interlace != 0:
                raise ValueError(f"{path}: not 8-bit RGBA, non-interlaced")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            corner = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                pick = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[x] = (line[x] + pick) & 0xFF
        rows.append([tuple(line[x:x + 4]) for x in range(0, stride, 4)])
        previous = line
    return width, height, rows


def nearest(pixel):
    r, g, b = pixel[:3]
    return min(range(16), key=lambda i: (PALETTE[i][0] - r) ** 2 + (PALETTE[i][1] - g) ** 2
               + (PALETTE[i][2] - b) ** 2)


def sixteen_colour_image(width, height, rows):
    """A BMP icon image: header, palette, 4-bit colours and the 1-bit mask, bottom up."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    colour_stride = ((width * 4 + 31) // 32) * 4
    mask_stride = ((width + 31) // 32) * 4
    colours, mask = b"", b""
    for row in reversed(rows):
        nibbles = [0 if p[3] < 128 else nearest(p) for p in row]
        line = bytes((nibbles[x] << 4) | (nibbles[x + 1] if x + 1 < width else 0) for x in range(0, width, 2))
        colours += line.ljust(colour_stride, b"\0")
        bits = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p[3] < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + palette + colours + mask


def main():
    icons, output = Path(sys.argv[1]), Path(sys.argv[2])
    images = []  # (width, colour count, bits per pixel, bytes)
    for size in (16, 32):
        width, height, rows = read_png(icons / f"kachirin-{size}.png")
        images.append((width, 16, 4, sixteen_colour_image(width, height, rows)))
    for size in (48, 256):
        images.append((size, 0, 32, (icons / f"kachirin-{size}.png").read_bytes()))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for width, colours, bits, data in images:
        side = 0 if width >= 256 else width
        directory += struct.pack("<BBBBHHII", side, side, colours, 0, 1, bits, len(data), offset + len(body))
        body += data
    output.write_bytes(directory + body)


if __name__ == "__main__":
    main()
