#!/usr/bin/env python3
"""Writes the seed inputs of vlx_unpack_fuzzer: a few small, valid single
project files in the layout of docs/vlx-format.md. Run once; the output is
committed."""
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "vlx_unpack_fuzzer")
STAMP = (2024, 1, 2, 3, 4, 6)

MAIN = bytes([66, 0, 2]) + bytes(43) + bytes([2]) + bytes(19)
SEEDS = {
    "main-only.vlx": [("klq", MAIN, zipfile.ZIP_STORED)],
    "main-and-tags.vlx": [
        ("klq", MAIN, zipfile.ZIP_DEFLATED),
        ("mtd", bytes(range(256)), zipfile.ZIP_DEFLATED),
    ],
    "full-set.vlx": [
        ("klq", MAIN, zipfile.ZIP_DEFLATED),
        ("atr", b"PLC1" + bytes(12), zipfile.ZIP_DEFLATED),
        ("mtd", bytes(range(64)) * 2, zipfile.ZIP_DEFLATED),
        ("mmd", b"", zipfile.ZIP_STORED),
        ("mad", b"\x01\x00HELLO\xff", zipfile.ZIP_DEFLATED),
        ("mpo", bytes(16) + b"\x7f" * 8, zipfile.ZIP_STORED),
        ("ats", b"PLC2" + bytes(12), zipfile.ZIP_DEFLATED),
        ("grp", b"G\x01\x00", zipfile.ZIP_DEFLATED),
    ],
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for file_name, entries in SEEDS.items():
        with zipfile.ZipFile(os.path.join(OUT, file_name), "w") as archive:
            for extension, data, method in entries:
                info = zipfile.ZipInfo("project." + extension, STAMP)
                info.create_system = 3  # Unix, so the attributes below count
                info.external_attr = 0o100644 << 16
                info.compress_type = method
                archive.writestr(info, data)


if __name__ == "__main__":
    main()
