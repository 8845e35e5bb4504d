#!/usr/bin/env python3
"""Writes the tiny seeds of the index_fuzz corpus: where the data file ends, as a
distance from the end of the last record (4 bytes), followed by an index file; one
per kind of bank the readers must judge. Run from anywhere; overwrites them."""

import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "index")


def corpus_entry(data_after_last, *records, tail=b""):
    return struct.pack("<i", data_after_last) + b"".join(struct.pack("<5i", *r) for r in records) + tail


SEEDS = {
    "empty_bank": corpus_entry(0),
    "back_to_back": corpus_entry(0, (0, 6, 22050, 0, 1), (6, 8, 44100, -5, 70000), (14, 4, 8000, 0, 1)),
    "gap_and_overlap": corpus_entry(0, (0, 6, 22050, 0, 1), (10, 8, 22050, 0, 1), (12, 4, 22050, 0, 1)),
    "shrinking_sample": corpus_entry(0, (0, 6, 22050, 0, 1), (6, -2, 22050, 0, 1)),
    "negative_values": corpus_entry(0, (-4, 6, 22050, 0, 1), (0, -1, 22050, 0, 1), (0, 20, -22050, -1, -1)),
    "past_the_end": corpus_entry(-10, (0, 6, 22050, 0, 1), (6, 0x7FFFFFFF, 22050, 0, 1)),
    "partial_record": corpus_entry(0, (0, 6, 22050, 0, 1), tail=b"\x01\x02\x03\x04\x05\x06\x07"),
    "data_after_last_sample": corpus_entry(0x7FFFFFFF, (0, 6, 22050, 0, 1)),
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, content in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(content)
