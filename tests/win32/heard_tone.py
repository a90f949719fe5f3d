#!/usr/bin/env python3
"""Which sound was heard: the recording (raw s16le, mono, 48 kHz) from a byte
offset on, weighed at the pitches of each candidate; prints the name of the
strongest.
    heard_tone.py RECORDING OFFSET NAME=HZ[,HZ...]...
    heard_tone.py --make FILE.wav HZ     a one-second tone of that pitch
"""
import math
import struct
import sys
import wave

RATE = 48000


def power(samples, hz):
    """Goertzel: the power of the recording at one pitch."""
    coefficient = 2 * math.cos(2 * math.pi * hz / RATE)
    before = last = 0.0
    for sample in samples:
        before, last = last, sample + coefficient * last - before
    return last * last + before * before - coefficient * last * before


def make(path, hz):
    rate = 22050
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        frames = b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * hz * i / rate)))
                          for i in range(rate))
        out.writeframes(frames)


def main():
    if sys.argv[1] == "--make":
        make(sys.argv[2], float(sys.argv[3]))
        return
    with open(sys.argv[1], "rb") as recording:
        recording.seek(int(sys.argv[2]) & ~1)
        data = recording.read()
    samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
    weights = {}
    for candidate in sys.argv[3:]:
        name, pitches = candidate.split("=")
        weights[name] = max(power(samples, float(hz)) for hz in pitches.split(","))
    print(max(weights, key=weights.get))


main()
