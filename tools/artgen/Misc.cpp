// The misc cursor sheet: pointers and cell frames.

#include "Sheets.h"

namespace artgen {

namespace {

// Corner brackets around a w x h box, `arm` pixels long, two pixels thick:
// a dark outer line and a bright inner line.
void Frame(Canvas& c, int x0, int y0, int w, int h, int arm, Pixel outer, Pixel inner) {
    auto mark = [&](int x, int y, Pixel p) {
        if (x >= x0 && y >= y0 && x < x0 + w && y < y0 + h) c.Set(x, y, p);
    };
    for (int corner = 0; corner < 4; ++corner) {
        bool right = corner & 1, bottom = corner & 2;
        for (int t = 0; t < arm; ++t) {
            int ox = right ? x0 + w - 1 : x0, oy = bottom ? y0 + h - 1 : y0;
            int dx = right ? -1 : 1, dy = bottom ? -1 : 1;
            mark(ox + dx * t, oy, outer);
            mark(ox, oy + dy * t, outer);
            if (t >= 1 && t < arm - 1) {
                mark(ox + dx * t, oy + dy, inner);
                mark(ox + dx, oy + dy * t, inner);
            }
        }
        int ox = right ? x0 + w - 1 : x0, oy = bottom ? y0 + h - 1 : y0;
        int dx = right ? -1 : 1, dy = bottom ? -1 : 1;
        // close the bracket ends with the outer colour
        mark(ox + dx * (arm - 1), oy + dy, outer);
        mark(ox + dx, oy + dy * (arm - 1), outer);
    }
}

void Arrow(Canvas& c, int x0, int y0, Pixel ink, Pixel fill) {
    static const char* rows[] = {
        "o.........", "oo........", "owo.......", "owwo......", "owwwo.....", "owwwwo....", "owwwwwo...",
        "owwwwwwo..", "owwwwwwwo.", "owwwwoooo.", "owoowwo...", "oo..owwo..", "o....owo..", ".....oo...",
    };
    for (int y = 0; y < 14; ++y)
        for (int x = 0; rows[y][x]; ++x) {
            char ch = rows[y][x];
            if (ch == 'o') c.Set(x0 + x, y0 + y, ink);
            if (ch == 'w') c.Set(x0 + x, y0 + y, fill);
        }
}

}  // namespace

Canvas BuildMisc(const Art& /*art*/, int tileset) {
    Canvas c(80, 128);
    Pixel ink = Rgb(0x10, 0x10, 0x14);
    Pixel fill = Rgb(0xff, 0xff, 0xff);
    Pixel outer = Rgb(0x10, 0x10, 0x14);
    Pixel inner = Rgb(0xff, 0xe0, 0x40);
    if (tileset == 4) {  // the retro looks: flat primaries
        fill = Rgb(0xff, 0xff, 0x80);
        inner = Rgb(0xff, 0xff, 0xff);
    } else if (tileset == 5) {
        fill = Rgb(0xc0, 0xf0, 0xff);
        inner = Rgb(0x40, 0xe0, 0xff);
    }
    // pointer
    Arrow(c, 0, 0, ink, fill);
    // pointer, placement refused: arrow and a barred circle
    Arrow(c, 16, 0, ink, fill);
    Pixel red = Rgb(0xe0, 0x20, 0x20);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int dx = 2 * x - 15, dy = 2 * y - 15;  // doubled offsets from the centre
            int r2 = dx * dx + dy * dy;
            bool ring = r2 >= 8 * 8 && r2 <= 14 * 14;
            bool bar = std::abs(dx + dy) <= 2 && r2 < 10 * 10;
            if (ring || bar)
                c.Set(32 + x, y, red);
            else if (r2 > 14 * 14 && r2 <= 16 * 16)
                c.Set(32 + x, y, ink);
        }
    // pointer, eraser: arrow and a small rubber
    Arrow(c, 48, 0, ink, fill);
    for (int y = 4; y < 14; ++y)
        for (int x = 64; x < 78; ++x) {
            int u = x - 64 + (13 - y);
            if (u < 3 || u > 12) continue;
            bool edge = u == 3 || u == 12 || y == 4 || y == 13;
            c.Set(x, y, edge ? ink : (u < 8 ? Rgb(0xf4, 0xa8, 0xb8) : Rgb(0x40, 0x70, 0xd0)));
        }
    // frames: 1 cell (18 x 18 at 0,16), 3 x 3 (48 x 48 at 18,16), 4 x 4 (64 x 64 at 0,64)
    Frame(c, 0, 16, 18, 18, 5, outer, inner);
    Frame(c, 18, 16, 48, 48, 9, outer, inner);
    Frame(c, 0, 64, 64, 64, 11, outer, inner);
    return c;
}

}  // namespace artgen
