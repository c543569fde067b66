#!/usr/bin/env python3
"""`bdsmap render` of the busy 255 x 255 map to a full-size PNG, whole
process, against its floor: zlib compressing the PNG's own pixel stream
(the filtered rows, read back from the picture) at the same level, on one
core, in this interpreter. Prints the minimum and median CPU and wall times
of the render, the floor's, and the ratios.

    bench/render_times.py BUILD_DIR [RUNS] [BDSMAP]

BDSMAP defaults to BUILD_DIR/src/cli/bdsmap. The busy map comes from
BUILD_DIR/bench/bench_screenshot --write-busy-map.
"""
import os
import statistics
import struct
import tempfile
import time
import zlib

from process_runs import arguments, report, write_busy_map

LEVEL = 1  # image/Encoders.h, kPngCompressionLevel
GOAL = 1.0


def pixel_stream(png):
    data = open(png, "rb").read()
    pos, idat = 8, b""
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + size]
        pos += 12 + size
    return zlib.decompress(idat)


def main():
    build, runs, bdsmap = arguments(11, "src/cli/bdsmap")
    with tempfile.TemporaryDirectory() as tmp:
        busy = os.path.join(tmp, "busy.bds")
        out = os.path.join(tmp, "busy.png")
        write_busy_map(build, busy)
        render = report("bdsmap render busy.bds (255x255, full-size PNG)", [bdsmap, "render", busy, out], runs,
                        os.environ)
        raw = pixel_stream(out)
        floor = []
        for _ in range(runs):
            start = time.process_time()
            zlib.compress(raw, LEVEL)
            floor.append((time.process_time() - start) * 1000)
        floor.sort()
        print(f"{'zlib level 1 of its pixel stream, one core':52s} CPU {floor[0]:7.1f} / "
              f"{statistics.median(floor):7.1f} ms   ({len(raw)} bytes)")
        print()
        for what, figures in (("CPU", render.cpu), ("wall", render.wall)):
            print(f"render / zlib ({what:4s})                               "
                  f"{statistics.median(figures) / statistics.median(floor):6.2f}x median "
                  f"{figures[0] / floor[0]:6.2f}x min   goal <= {GOAL}x")


if __name__ == "__main__":
    main()
