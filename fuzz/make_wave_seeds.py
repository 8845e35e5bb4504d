#!/usr/bin/env python3
"""Writes the tiny WAV seeds of the wave_fuzz corpus: one per layout the parser
must handle, each only a few frames long. Run from anywhere; overwrites them."""

import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "wave")


def chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def fmt(tag, channels, bits, rate=22050, extra=None):
    align = channels * bits // 8
    body = struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits)
    return chunk(b"fmt ", body + (extra if extra is not None else b""))


def extensible(sub_tag, channels, bits):
    guid = struct.pack("<H", sub_tag) + bytes([0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])
    extra = struct.pack("<HHI", 22, bits, 0) + guid
    return fmt(0xFFFE, channels, bits, extra=extra)


SEEDS = {
    "pcm16_mono.wav": riff(fmt(1, 1, 16), chunk(b"data", struct.pack("<4h", 0, 1000, -1000, -32768))),
    "pcm24_stereo_list.wav": riff(fmt(1, 2, 24), chunk(b"LIST", b"INFOISFT\x04\0\0\0tool"),
                                  chunk(b"data", bytes(range(12)))),
    "pcm8_three_channels_odd_chunk.wav": riff(fmt(1, 3, 8, extra=b"\0\0"), chunk(b"junk", b"\x01\x02\x03"),
                                              chunk(b"data", bytes([0, 128, 255, 1, 2, 3]))),
    "float64_stereo.wav": riff(fmt(3, 2, 64), chunk(b"data", struct.pack("<4d", 0.5, -2.0, 1e-3, float("nan")))),
    "extensible_float32_mono.wav": riff(extensible(3, 1, 32), chunk(b"data", struct.pack("<3f", 0.25, -1.5, 1.0))),
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
