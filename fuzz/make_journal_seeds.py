#!/usr/bin/env python3
"""Writes the seeds of the journal_fuzz corpus: journals of every kind of change, as
this program writes them (version 3, an overwrite's saved bytes inside, a rewrite's
identities with digests where the ends are alike), as earlier releases wrote them
(version 2, "v2_" seeds; version 1, "v1_" seeds), and a few it must refuse. Run from anywhere;
overwrites them."""

import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "journal")
MAGIC = b"SBKJRNL\n"
REWRITE, APPEND, OVERWRITE = 1, 2, 3


def fnv1a(data):
    h = 14695981039346656037
    for b in data:
        h ^= b
        h = (h * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


M64 = 0xFFFFFFFFFFFFFFFF
P1, P2, P3 = 0x9E3779B185EBCA87, 0xC2B2AE3D27D4EB4F, 0x165667B19E3779F9


def rotl(v, bits):
    return ((v << bits) | (v >> (64 - bits))) & M64


def stream_checksum(data):
    """transactions/StreamChecksum.cpp: four lanes over 32-byte stripes, the rest byte by byte."""
    lanes = [(P1 + P2) & M64, P2, 0, (-P1) & M64]
    whole = len(data) // 32 * 32
    for at in range(0, whole, 32):
        for k in range(4):
            word = struct.unpack_from("<Q", data, at + 8 * k)[0]
            lanes[k] = (rotl((lanes[k] + word * P2) & M64, 31) * P1) & M64
    h = (rotl(lanes[0], 1) + rotl(lanes[1], 7) + rotl(lanes[2], 12) + rotl(lanes[3], 18)) & M64
    h ^= len(data)
    for b in data[whole:]:
        h = ((h ^ b) * P3) & M64
    h ^= h >> 33
    h = (h * P2) & M64
    h ^= h >> 29
    h = (h * P3) & M64
    h ^= h >> 32
    return h


def text(s):
    b = s.encode()
    return struct.pack("<I", len(b)) + b


def identity(size, fingerprint, version=3, digest=None):
    """Version 3 adds whether a digest of the whole file was taken, and the digest."""
    packed = struct.pack("<qQ", size, fingerprint)
    if version >= 3:
        packed += bytes([0 if digest is None else 1]) + struct.pack("<Q", digest or 0)
    return packed


def rewrite(target, incoming, had_old=True, version=3, alike=False):
    """alike: the old and the new version share length and ends, so both carry digests."""
    old = identity(20 if alike else 14, 0x1234, version, 0xD1 if alike else None)
    new = identity(20, 0x1234 if alike else 0x5678, version, 0xD2 if alike else None)
    return (bytes([REWRITE]) + text(target) + text(incoming) + text("." + target + ".rollback")
            + bytes([1 if had_old else 0]) + old + new)


def append(target, old, new):
    return bytes([APPEND]) + text(target) + struct.pack("<qqQ", old, new, 0xABCDEF)


def regions_of(regions):
    return struct.pack("<I", len(regions)) + b"".join(struct.pack("<qq", o, n) for o, n in regions)


def overwrite_v1(target, saved, old, new, regions):
    body = bytes([OVERWRITE]) + text(target) + struct.pack("<qqQ", old, new, 0x42)
    body += text(saved) + identity(sum(length for _, length in regions), 0x99, version=1)
    return body + regions_of(regions)


def overwrite(target, old, new, regions):
    """A version-2 step and the old bytes it saves (a pattern as long as its stretches)."""
    saved = bytes((7 * k + len(target)) & 0xFF for k in range(sum(length for _, length in regions)))
    body = bytes([OVERWRITE]) + text(target) + struct.pack("<qqQQ", old, new, 0x42, stream_checksum(saved))
    return body + regions_of(regions), saved


def journal_v1(data_name, *steps, version=1):
    body = MAGIC + struct.pack("<I", version) + text(data_name) + struct.pack("<I", len(steps)) + b"".join(steps)
    return body + struct.pack("<Q", fnv1a(body))


def journal(data_name, *steps, version=3):
    """Steps are bytes, or (bytes, saved) for an overwrite."""
    encoded = [step if isinstance(step, tuple) else (step, b"") for step in steps]
    body = text(data_name) + struct.pack("<I", len(encoded)) + b"".join(step for step, _ in encoded)
    header = MAGIC + struct.pack("<II", version, len(body)) + body
    return header + struct.pack("<Q", fnv1a(header)) + b"".join(saved for _, saved in encoded)


SEEDS = {
    "rewrite": journal("b.raw", rewrite("b.raw", ".b.raw.123.tmp"), rewrite("b.sdt", ".b.sdt.456.tmp")),
    "new_bank": journal("b.raw", rewrite("b.raw", ".b.raw.1.tmp", False), rewrite("b.sdt", ".b.sdt.2.tmp", False)),
    "append": journal("b.raw", append("b.raw", 14, 20), append("b.sdt", 40, 60)),
    "in_place": journal("b.raw", overwrite("b.raw", 100, 100, [(6, 40)]), overwrite("b.sdt", 60, 60, [(20, 20)])),
    "in_place_index_unchanged": journal("b.raw", overwrite("b.raw", 20, 20, [(6, 8)]), overwrite("b.sdt", 60, 60, [])),
    "last_sample_cut": journal("b.raw", overwrite("b.raw", 20, 16, [(14, 6)])),
    "names_another_file": journal("b.raw", append("../etc/passwd", 0, 10)),
    "another_banks": journal("c.raw", append("c.raw", 0, 10)),
    "hidden_bank_temp": journal("b.raw", rewrite("b.raw", "..b.raw.123.tmp")),
    "rewrite_alike_ends": journal("b.raw", rewrite("b.raw", ".b.raw.123.tmp", alike=True),
                                  rewrite("b.sdt", ".b.sdt.456.tmp")),
    "future_version": journal("b.raw", append("b.raw", 14, 20), version=4),
    "v2_rewrite": journal("b.raw", rewrite("b.raw", ".b.raw.123.tmp", version=2),
                          rewrite("b.sdt", ".b.sdt.456.tmp", version=2), version=2),
    "v2_in_place": journal("b.raw", overwrite("b.raw", 100, 100, [(6, 40)]), overwrite("b.sdt", 60, 60, [(20, 20)]),
                           version=2),
    # As the previous release wrote them, still recovered.
    "v1_rewrite": journal_v1("b.raw", rewrite("b.raw", ".b.raw.123.tmp", version=1),
                             rewrite("b.sdt", ".b.sdt.456.tmp", version=1)),
    "v1_append": journal_v1("b.raw", append("b.raw", 14, 20), append("b.sdt", 40, 60)),
    "v1_in_place": journal_v1("b.raw", overwrite_v1("b.raw", ".b.raw.7.tmp", 20, 20, [(6, 8)]),
                              overwrite_v1("b.sdt", ".b.sdt.8.tmp", 60, 60, [(20, 20)])),
    "v1_last_sample_cut": journal_v1("b.raw", overwrite_v1("b.raw", ".b.raw.7.tmp", 20, 16, [(14, 6)])),
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, content in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(content)
