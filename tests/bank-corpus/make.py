#!/usr/bin/python3
"""Writes the bank corpus: small banks of every shape docs/bank-format.md describes, each with what
`soundbank list --json` and `soundbank check` print for it, so that this program (corpus-test.sh) and
any other that reads or writes banks can test itself against the same files.

    /usr/bin/python3 tests/bank-corpus/make.py [FOLDER]

writes into FOLDER (this script's own folder by default) and overwrites what is there. For each bank:

    NAME.raw, NAME.sdt    the bank (the data file, and its index: IndexPathOf, bank/BankPath.h)
    NAME.list.json        what `soundbank list --json NAME.raw` writes to standard output
    NAME.check.txt        what `soundbank check NAME.raw` writes to standard output

and expected.tsv, one row per bank: the data file, its index, then for list and for check the exit
status and what goes to standard error ("-" for nothing). edits.tsv says what a few commands that change
a bank (or read one sample) do with these banks, and tone.wav is the sound file they add.

The expected outputs are written here from the records, not taken from the program: the JSON from the
fields as they are stored, check's findings by hand. Record fields are offset, size, rate, loop start,
loop end: five signed 32-bit little-endian integers, 20 bytes a record.
"""

import os
import struct
import sys

INT32_MIN = -2147483648
INT32_MAX = 2147483647


def audio(length, variant):
    """`length` bytes of 16-bit little-endian audio (a ramp), different for each variant."""
    out = bytearray()
    value = variant * 1000
    while len(out) < length:
        out += struct.pack("<h", (value % 65536) - 32768)
        value += 257
    return bytes(out[:length])


class Bank:
    def __init__(self, name, records, data_length, why, check, index_tail=b"", data_name=None,
                 list_status=0, list_stderr="-"):
        self.name = name
        self.records = records
        self.data_length = data_length
        self.why = why  # what the bank shows, for the table in docs/bank-format.md
        self.check = check  # check's lines, in its order; [] for a consistent bank
        self.index_tail = index_tail  # bytes after the last whole record
        self.data_name = data_name or name + ".raw"
        self.list_status = list_status
        self.list_stderr = list_stderr

    @property
    def index_name(self):
        # IndexPathOf: the data file's name with its last four characters replaced by ".sdt".
        return self.data_name[:-4] + ".sdt"

    def index_bytes(self):
        return b"".join(struct.pack("<5i", *r) for r in self.records) + self.index_tail

    def list_json(self):
        if self.list_status != 0:
            return ""
        if not self.records:
            return "[]\n"
        rows = []
        for k, (offset, size, rate, loop_start, loop_end) in enumerate(self.records):
            rows.append('  {"caption": "Sound %d.wav", "size": %d, "offset": %d, "rate": %d, '
                        '"loopStart": %d, "loopEnd": %d}' % (k + 1, size, offset, rate, loop_start, loop_end))
        return "[\n" + ",\n".join(rows) + "\n]\n"

    def check_text(self):
        return "".join(line + "\n" for line in self.check) if self.check else "The bank is consistent.\n"

    def check_status(self):
        return 1 if self.check else 0


BANKS = [
    Bank("ordinary", [(0, 8, 22050, 0, 4), (8, 12, 44100, 2, 10), (20, 6, 8000, 0, 0)], 26,
         "three samples back to back from byte 0 to the data file's end",
         []),
    Bank("empty", [], 0,
         "no samples: both files empty",
         []),
    Bank("zero-size", [(0, 0, 8000, 0, 0), (0, 4, 8000, 0, 2), (4, 0, 22050, 0, 0)], 4,
         "samples of size 0 take no room: the next one starts where they do",
         []),
    Bank("gapped", [(4, 4, 22050, 0, 2), (12, 4, 22050, 0, 2), (16, 2, 22050, 0, 0)], 18,
         "unused bytes before the first sample and between the first two",
         ["sample 1: starts at byte 4, not at byte 0 (a gap of 4 bytes before it)",
          "sample 2: starts at byte 12, 4 bytes after the end of sample 1 at byte 8 (a gap)"]),
    Bank("trailing-bytes", [(0, 8, 22050, 0, 4)], 13,
         "5 bytes after the last sample",
         ["data file has 5 bytes after the end of the last sample at byte 8"]),
    Bank("data-without-samples", [], 6,
         "an empty index beside a data file that is not empty",
         ["data file has 6 bytes that belong to no sample"]),
    Bank("partial-last-record", [(0, 4, 22050, 0, 2), (4, 4, 22050, 0, 2)], 8,
         "an index of 47 bytes: two whole records and 7 bytes of a third",
         ["index file is 47 bytes long, not a multiple of 20: its last 7 bytes are not a whole record"],
         index_tail=bytes([8, 0, 0, 0, 4, 0, 0]),
         list_status=1, list_stderr="soundbank: partial-last-record.sdt: Read beyond end of file."),
    Bank("odd-sizes", [(0, 3, 22050, 0, 1), (3, 4, 22050, 0, 2), (7, 5, 22050, 0, 2)], 12,
         "odd sizes, so the later samples start at odd bytes",
         ["sample 1: size 3 is odd, not a whole number of 16-bit samples",
          "sample 2: starts at odd byte 3, not on a 16-bit sample boundary",
          "sample 3: starts at odd byte 7, not on a 16-bit sample boundary",
          "sample 3: size 5 is odd, not a whole number of 16-bit samples"]),
    Bank("overlapping", [(0, 8, 22050, 0, 4), (4, 8, 22050, 0, 4), (0, 4, 22050, 0, 2)], 12,
         "sample 2 starts inside sample 1; sample 3 lies before both",
         ["sample 2: starts at byte 4, before the end of sample 1 at byte 8 (overlapping or out of order)",
          "sample 3: starts at byte 0, before the end of sample 2 at byte 12 (overlapping or out of order)"]),
    Bank("past-end", [(0, 8, 22050, 0, 4), (8, 8, 22050, 0, 4)], 12,
         "the last sample runs past the data file's end",
         ["sample 2: ends at byte 16, past the end of the data file at byte 12"]),
    Bank("extreme-values",
         [(0, 4, INT32_MAX, INT32_MIN, INT32_MAX),
          (4, 2, 0, 0, 0),
          (6, 2, -1, -1, -1),
          (INT32_MIN, 2, 8000, 0, 0),
          (8, INT32_MIN, 8000, 0, 0),
          (8, INT32_MAX - 1, INT32_MAX, 0, 0)], 12,
         "every field at its limits: the largest rate, loop values outside the sample, a rate of 0 and of "
         "-1, a negative offset, a negative size, a size no data file of 32-bit offsets can hold",
         ["sample 2: rate 0 Hz is not positive",
          "sample 3: rate -1 Hz is not positive",
          "sample 4: offset -2147483648 is negative",
          "sample 5: size -2147483648 is negative",
          "sample 6: ends at byte 2147483654, past the end of the data file at byte 12"]),
    Bank("long-extension", [(0, 4, 22050, 0, 2)], 4,
         "a data file named long-extension.wave: its index is long-extension..sdt (the last four "
         "characters replaced); it is read, but no command changes it",
         [], data_name="long-extension.wave"),
]


# What the commands that change a bank, or read one sample, do with the banks above: the command (BANK
# is the data file's name), its exit status and standard error, and what the bank is after it: "unchanged"
# (both files byte for byte as they were), or the data file's length and each sample as offset+size.
# tone.wav, written beside the banks, is 4 frames of 16-bit mono at 8000 Hz (8 bytes of audio).
EDITS = [
    ("gapped.raw", "add BANK tone.wav", 0, "-", "26: 4+4 12+4 16+2 18+8",
     "Add appends at the data file's end, gaps kept"),
    ("trailing-bytes.raw", "add BANK tone.wav", 0, "-", "21: 0+8 13+8",
     "Add appends after the stray bytes, at an odd byte here"),
    ("gapped.raw", "move BANK 1 2", 0, "-", "10: 0+4 4+4 8+2",
     "a rewrite lays the samples back to back from byte 0; the gaps' bytes go"),
    ("trailing-bytes.raw", "set BANK 1 --rate 8000", 0, "-", "8: 0+8",
     "a bank not back to back is rewritten even by set; the stray bytes go"),
    ("overlapping.raw", "set BANK 1 --rate 8000", 0, "-", "20: 0+8 8+8 16+4",
     "a rewrite gives each sample its own copy of the bytes it shared"),
    ("odd-sizes.raw", "set BANK 1 --rate 8000", 0, "-", "12: 0+3 3+4 7+5",
     "a bank back to back, odd sizes and all, keeps its layout"),
    ("extreme-values.raw", "move BANK 1 2", 1,
     "soundbank: extreme-values.raw: Sample 4 has a negative offset or size.", "unchanged",
     "a rewrite refuses a sample with a negative offset or size"),
    ("extreme-values.raw", "extract BANK 4 out.wav", 1,
     "soundbank: sample 4: extreme-values.raw: The sample has a negative offset or size.", "unchanged",
     "so does reading that sample"),
    ("past-end.raw", "move BANK 1 2", 1, "soundbank: past-end.raw: Read beyond end of file.", "unchanged",
     "a rewrite refuses a sample past the data file's end"),
    ("partial-last-record.raw", "add BANK tone.wav", 1,
     "soundbank: partial-last-record.sdt: Read beyond end of file.", "unchanged",
     "every change refuses an index with a partial last record"),
    ("partial-last-record.raw", "extract BANK 2 out.wav", 0, "-", "unchanged",
     "a whole record before it is still read"),
    ("long-extension.wave", "set BANK 1 --rate 8000", 1,
     "soundbank: long-extension.wave: A bank's data file name must end in an extension such as .raw.", "unchanged",
     "no change to a bank whose data file's last four characters are not a dot and three others"),
]


def tone_wav():
    pcm = audio(8, 99)
    header = b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVEfmt " + \
        struct.pack("<IHHIIHH", 16, 1, 1, 8000, 16000, 2, 16) + b"data" + struct.pack("<I", len(pcm))
    return header + pcm


def write(path, content):
    with open(path, "wb") as out:
        out.write(content if isinstance(content, bytes) else content.encode("utf-8"))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(folder, exist_ok=True)
    table = ["# data file\tindex\tlist status\tlist stderr\tcheck status\tcheck stderr\twhat it shows\n"]
    for variant, bank in enumerate(BANKS):
        write(os.path.join(folder, bank.data_name), audio(bank.data_length, variant))
        write(os.path.join(folder, bank.index_name), bank.index_bytes())
        write(os.path.join(folder, bank.name + ".list.json"), bank.list_json())
        write(os.path.join(folder, bank.name + ".check.txt"), bank.check_text())
        table.append("\t".join([bank.data_name, bank.index_name, str(bank.list_status), bank.list_stderr,
                                str(bank.check_status()), "-", bank.why]) + "\n")
    write(os.path.join(folder, "expected.tsv"), "".join(table))
    edits = ["# data file\tcommand\tstatus\tstderr\tafter\twhat it shows\n"]
    for data, command, status, stderr, after, why in EDITS:
        edits.append("\t".join([data, command, str(status), stderr, after, why]) + "\n")
    write(os.path.join(folder, "edits.tsv"), "".join(edits))
    write(os.path.join(folder, "tone.wav"), tone_wav())


if __name__ == "__main__":
    main()
