#!/usr/bin/env python3
"""Writes the seeds of the journal_fuzz corpus: journals of every kind of change, as
this program writes them, and a few it must refuse. Run from anywhere; overwrites them."""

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


def text(s):
    b = s.encode()
    return struct.pack("<I", len(b)) + b


def identity(size, fingerprint):
    return struct.pack("<qQ", size, fingerprint)


def rewrite(target, incoming, had_old=True):
    return (bytes([REWRITE]) + text(target) + text(incoming) + text("." + target + ".rollback")
            + bytes([1 if had_old else 0]) + identity(14, 0x1234) + identity(20, 0x5678))


def append(target, old, new):
    return bytes([APPEND]) + text(target) + struct.pack("<qqQ", old, new, 0xABCDEF)


def overwrite(target, saved, old, new, regions):
    body = bytes([OVERWRITE]) + text(target) + struct.pack("<qqQ", old, new, 0x42)
    body += text(saved) + identity(sum(length for _, length in regions), 0x99)
    body += struct.pack("<I", len(regions)) + b"".join(struct.pack("<qq", o, n) for o, n in regions)
    return body


def journal(data_name, *steps, version=1):
    body = MAGIC + struct.pack("<I", version) + text(data_name) + struct.pack("<I", len(steps)) + b"".join(steps)
    return body + struct.pack("<Q", fnv1a(body))


SEEDS = {
    "rewrite": journal("b.raw", rewrite("b.raw", ".b.raw.123.tmp"), rewrite("b.sdt", ".b.sdt.456.tmp")),
    "new_bank": journal("b.raw", rewrite("b.raw", ".b.raw.1.tmp", False), rewrite("b.sdt", ".b.sdt.2.tmp", False)),
    "append": journal("b.raw", append("b.raw", 14, 20), append("b.sdt", 40, 60)),
    "in_place": journal("b.raw", overwrite("b.raw", ".b.raw.7.tmp", 20, 20, [(6, 8)]),
                        overwrite("b.sdt", ".b.sdt.8.tmp", 60, 60, [(20, 20)])),
    "last_sample_cut": journal("b.raw", overwrite("b.raw", ".b.raw.7.tmp", 20, 16, [(14, 6)])),
    "names_another_file": journal("b.raw", append("../etc/passwd", 0, 10)),
    "another_banks": journal("c.raw", append("c.raw", 0, 10)),
    "hidden_bank_temp": journal("b.raw", rewrite("b.raw", "..b.raw.123.tmp")),
    "future_version": journal("b.raw", append("b.raw", 14, 20), version=2),
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, content in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(content)
