#!/usr/bin/env python3
"""Writes the seed copies of the recovery copy fuzz target into
fuzz/corpus/recovery_copy: small sound copies (valid lengths and checksums,
so that mutations reach the decoder) of a few shapes, in the current form
(a whole map and revisions of chunks) and in the first form (one packed
payload), and a copy of a newer version. Run again after a change of the
copy's format."""

import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "recovery_copy")


def text(b):
    return struct.pack("<I", len(b)) + b


def grid(cells, width):
    fmt = "<H" if width == 2 else "<I"
    return bytes([width]) + b"".join(struct.pack(fmt, c & (0xFFFF if width == 2 else 0xFFFFFFFF)) for c in cells)


def first_form(w, h, cells, file_name=b"", name=b"[untitled]", author=b"", description=b"", tileset=0, version=1,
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


CHUNK = 128


def chunk(grid, h, cx, cy, width):
    """A chunk of a grid given column by column: its one code, or its cells
    inside the map packed with raw deflate."""
    w_cells = [grid[x * h + y] for x in range(cx * CHUNK, min(len(grid) // h, cx * CHUNK + CHUNK))
               for y in range(cy * CHUNK, min(h, cy * CHUNK + CHUNK))]
    if all(c == w_cells[0] for c in w_cells):
        return b"\0" + struct.pack("<I", w_cells[0] & 0xFFFFFFFF)
    fmt = "<H" if width == 2 else "<I"
    raw = b"".join(struct.pack(fmt, c & (0xFFFF if width == 2 else 0xFFFFFFFF)) for c in w_cells)
    packer = zlib.compressobj(1, zlib.DEFLATED, -15)
    packed = packer.compress(raw) + packer.flush()
    return bytes([width]) + struct.pack("<I", len(packed)) + packed


def copy(w, h, cells, file_name=b"", name=b"[untitled]", author=b"", description=b"", tileset=0, version=2,
         written=1765000000, revision=None):
    """A copy of the current form: the whole map, and `revision` (a list of
    (grid, cx, cy, new cells of that grid)) added after it."""
    grids = list(cells(w, h)[:3])
    unit_width = cells(w, h)[3]
    widths = [2, 2, unit_width]
    body = (b"\1" + text(file_name) + struct.pack("<iii", w, h, tileset) + text(name) + text(author)
            + text(description))
    for g in range(3):
        for cx in range((w + CHUNK - 1) // CHUNK):
            for cy in range((h + CHUNK - 1) // CHUNK):
                body += chunk(grids[g], h, cx, cy, widths[g])
    if revision is not None:
        body += b"\2" + struct.pack("<i", tileset) + b"\1" + text(b"renamed") + struct.pack("<I", len(revision))
        for g, cx, cy, new_cells in revision:
            body += bytes([g]) + struct.pack("<HH", cx, cy) + chunk(new_cells, h, cx, cy, widths[g])
    header = (b"BDSRecover" + struct.pack("<HI", version, 0) + struct.pack("<Qq", len(body), written)
              + struct.pack("<I", zlib.crc32(body)))
    return header + struct.pack("<I", zlib.crc32(header)) + body


def changed_units(w, h):
    units = cells_of(mixed, w, h)[2]
    return [(2, 0, 0, [520 if u == 65535 else u for u in units])]


def cells_of(cells, w, h):
    return cells(w, h)


SEEDS = {
    "untitled-1x1": copy(1, 1, sea),
    "named-4x3-wide-units": copy(4, 3, wide, b"/maps/caf\xc3\xa9 \x01.bds", b"Bay\x00zero", b"someone",
                                 b"two\nlines", tileset=3),
    "mixed-20x20": copy(20, 20, mixed, b"/maps/mixed.bds", b"Mixed", tileset=5),
    "chunk-edge-130x3": copy(130, 3, mixed),
    "chunk-edge-3x130": copy(3, 130, mixed),
    "with-a-revision-20x20": copy(20, 20, mixed, b"/maps/grown.bds", revision=changed_units(20, 20)),
    "first-form-untitled-1x1": first_form(1, 1, sea),
    "first-form-named-4x3-wide-units": first_form(4, 3, wide, b"/maps/caf\xc3\xa9 \x01.bds", b"Bay\x00zero",
                                                  b"someone", b"two\nlines", tileset=3),
    "first-form-chunk-edge-130x3": first_form(130, 3, mixed),
    "newer-version": copy(2, 2, sea, version=3),
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
