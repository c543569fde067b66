#!/usr/bin/env python3
"""Writes the seed copies of the recovery copy fuzz target into
fuzz/corpus/recovery_copy: small sound copies (valid lengths and checksums,
so that mutations reach the decoder) of a few shapes, and a copy of a newer
version. Run again after a change of the copy's format."""

import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "recovery_copy")


def text(b):
    return struct.pack("<I", len(b)) + b


def grid(cells, width):
    fmt = "<H" if width == 2 else "<I"
    return bytes([width]) + b"".join(struct.pack(fmt, c & (0xFFFF if width == 2 else 0xFFFFFFFF)) for c in cells)


def copy(w, h, cells, file_name=b"", name=b"[untitled]", author=b"", description=b"", tileset=0, version=1,
         written=1765000000):
    background, drawn, units, unit_width = cells(w, h)
    payload = (struct.pack("<q", written) + text(file_name) + struct.pack("<iii", w, h, tileset) + text(name)
               + text(author) + text(description) + grid(background, 2) + grid(drawn, 2) + grid(units, unit_width))
    packed = zlib.compress(payload, 1)
    header = (b"BDSRecover" + struct.pack("<HI", version, 0) + struct.pack("<QQ", len(payload), len(packed))
              + struct.pack("<I", zlib.crc32(payload)))
    return header + struct.pack("<I", zlib.crc32(header)) + packed


def sea(w, h):
    n = w * h
    return [60] * n, [60] * n, [65535] * n, 2


def mixed(w, h):
    background = [(x * 7 + y * 3) % 5 if (x + y) % 3 else 90 for x in range(w) for y in range(h)]
    drawn = [c + 1 if c < 4 else c for c in background]
    units = [500 + (x + y) % 40 if (x * y) % 7 == 0 else 65535 for x in range(w) for y in range(h)]
    return background, drawn, units, 2


def wide(w, h):
    background, drawn, units, _ = mixed(w, h)
    units = [0x7FFFFFF0 + i % 16 if i % 5 == 0 else u for i, u in enumerate(units)]
    return background, drawn, units, 4


SEEDS = {
    "untitled-1x1": copy(1, 1, sea),
    "named-4x3-wide-units": copy(4, 3, wide, b"/maps/caf\xc3\xa9 \x01.bds", b"Bay\x00zero", b"someone",
                                 b"two\nlines", tileset=3),
    "mixed-20x20": copy(20, 20, mixed, b"/maps/mixed.bds", b"Mixed", tileset=5),
    "chunk-edge-130x3": copy(130, 3, mixed),
    "chunk-edge-3x130": copy(3, 130, mixed),
    "newer-version": copy(2, 2, sea, version=2),
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
