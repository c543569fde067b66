// The terrain sheet. Every rule-based picture (roads, rivers, pipes, seams,
// bridges, shoals, enclosed sea, river mouths and the shore overlays) is
// composed here from the sides it joins, with the same edge geometry for all
// of them, so that neighbouring cells line up.

#include <cmath>
#include <functional>

#include "Sheets.h"

namespace artgen {

namespace {

enum : int { kN = 1, kS = 2, kW = 4, kE = 8 };
enum Corner { kNW, kNE, kSW, kSE };

struct Look {
    const Palette& pal;
    int ts;
    bool retro;
    Pixel C(const char* ramp, int shade) const { return pal.Shade(ramp, shade, ts); }
};

using Cell = Canvas;  // always 16 x 16

// Coast depth along an edge: a gentle wave that is zero at both cell ends,
// so that coasts of neighbouring cells meet at the same depth.
int Wobble(int t) {
    static const int w[16] = {0, 0, 1, 1, 1, 0, 0, -1, -1, -1, 0, 0, 1, 1, 0, 0};
    return w[t & 15];
}

// Distance of the pixel centre from a side's edge and its position along it.
void SideCoord(int side, int x, int y, double& d, int& t) {
    switch (side) {
        case kN:
            d = y + 0.5;
            t = x;
            break;
        case kS:
            d = 15.5 - y;
            t = x;
            break;
        case kW:
            d = x + 0.5;
            t = y;
            break;
        default:
            d = 15.5 - x;
            t = y;
            break;
    }
}

constexpr double kBeach = 4.0;  // beach depth from a land edge

// Coast field: negative on the beach, 0..1 foam, above 1 open water.
double SideField(int side, int x, int y, double depth) {
    double d;
    int t;
    SideCoord(side, x, y, d, t);
    return d - (depth + Wobble(t));
}

double CornerPointField(Corner c, int x, int y, double radius) {
    double cx = (c == kNE || c == kSE) ? 16.0 : 0.0;
    double cy = (c == kSW || c == kSE) ? 16.0 : 0.0;
    return std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius;
}

// The rounded fill of an inside corner where two land sides meet.
double InsideCornerField(Corner c, int x, int y) {
    const double r = 3.0;
    double px = (c == kNE || c == kSE) ? 15.5 - x : x + 0.5;
    double py = (c == kSW || c == kSE) ? 15.5 - y : y + 0.5;
    double k = kBeach + r;
    if (px >= k || py >= k) return 9.0;
    return r - std::hypot(px - k, py - k);
}

struct Coast {
    int land = 0;       // sides that are land
    int diagonals = 0;  // bit per Corner: a land corner touching the cell
    int inside = 0;     // bit per Corner: an inside corner to round
    double depth = kBeach;
    double Field(int x, int y) const {
        double f = 9.0;
        for (int s : {kN, kS, kW, kE})
            if (land & s) f = std::min(f, SideField(s, x, y, depth));
        for (int c = 0; c < 4; ++c) {
            if (diagonals & (1 << c)) f = std::min(f, CornerPointField(static_cast<Corner>(c), x, y, depth));
            if (inside & (1 << c)) f = std::min(f, InsideCornerField(static_cast<Corner>(c), x, y));
        }
        return f;
    }
};

int InsideCornersOf(int land) {
    int bits = 0;
    if ((land & kN) && (land & kW)) bits |= 1 << kNW;
    if ((land & kN) && (land & kE)) bits |= 1 << kNE;
    if ((land & kS) && (land & kW)) bits |= 1 << kSW;
    if ((land & kS) && (land & kE)) bits |= 1 << kSE;
    return bits;
}

Pixel Water(const Look& k, int x, int y) {
    // Short wave crests on a repeating 16-pixel pattern.
    static const char* waves[16] = {"................", "..........22....", ".........2..2...", "................",
                                    "................", "..2.............", ".2.2............", "................",
                                    "................", "................", "...........22...", "..........2..2..",
                                    "................", "....22..........", "...2..2.........", "................"};
    if (waves[y & 15][x & 15] == '2') return k.C("water", 2);
    if (!k.retro && Noise(x, y, 7) < 14) return k.C("water", 0);
    return k.C("water", 1);
}

Pixel Grass(const Look& k, int x, int y) {
    int n = Noise(x & 15, y & 15, 1);
    if (k.retro) return n < 40 ? k.C("grass", 2) : k.C("grass", 1);
    if (n < 22) return k.C("grass", 2);
    if (n < 34) return k.C("grass", 0);
    if (n < 40) return k.C("grass", 3);
    return k.C("grass", 1);
}

Pixel Sand(const Look& k, int x, int y) {
    int n = Noise(x & 15, y & 15, 3);
    if (!k.retro && n < 30) return k.C("sand", 1);
    if (!k.retro && n < 44) return k.C("sand", 3);
    return k.C("sand", 2);
}

// Paints coast layers where the field says so; open water is left to `water`.
void PaintCoast(const Look& k, Cell& c, const Coast& coast, bool paintWater) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            double f = coast.Field(x, y);
            Pixel p;
            if (f < -1.0)
                p = Sand(k, x, y);
            else if (f < 0.0)
                p = k.C("sand", 1);
            else if (f < 1.0)
                p = k.C("shallow", 3);
            else if (paintWater)
                p = Water(k, x, y);
            else
                continue;
            c.Set(x, y, p);
        }
}

void FillGrass(const Look& k, Cell& c) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) c.Set(x, y, Grass(k, x, y));
}

void FillWater(const Look& k, Cell& c) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) c.Set(x, y, Water(k, x, y));
}

// A band of width [lo, hi] along the arms of the given sides, meeting in the
// centre square: the shared shape of roads, rivers and pipes.
bool InBand(int sides, int x, int y, int lo, int hi) {
    bool inX = x >= lo && x <= hi, inY = y >= lo && y <= hi;
    if (inX && inY) {
        // a bend rounds the outer corner of its centre square
        bool vertical = (sides & kN) != (sides & kS) ? true : false;
        bool horizontal = (sides & kW) != (sides & kE) ? true : false;
        int count = !!(sides & kN) + !!(sides & kS) + !!(sides & kW) + !!(sides & kE);
        if (count == 2 && vertical && horizontal) {
            double r = (hi - lo + 1) / 2.0 - 0.5;
            double cx = (sides & kE) ? hi - r : lo + r;  // the arms pull the square's corner away
            double cy = (sides & kS) ? hi - r : lo + r;
            bool outerX = (sides & kE) ? x < cx : x > cx;
            bool outerY = (sides & kS) ? y < cy : y > cy;
            if (outerX && outerY && std::hypot(x - cx, y - cy) > r + 0.5) return false;
        }
        return true;
    }
    if (inX && y < lo && (sides & kN)) return true;
    if (inX && y > hi && (sides & kS)) return true;
    if (inY && x < lo && (sides & kW)) return true;
    if (inY && x > hi && (sides & kE)) return true;
    return false;
}

void Road(const Look& k, Cell& c, int sides) {
    FillGrass(k, c);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (!InBand(sides, x, y, 5, 10)) {
                // a darker verge right beside the road
                bool verge = InBand(sides, x + 1, y, 5, 10) || InBand(sides, x - 1, y, 5, 10) ||
                             InBand(sides, x, y + 1, 5, 10) || InBand(sides, x, y - 1, 5, 10);
                if (verge && !k.retro) c.Set(x, y, k.C("grass", 0));
                continue;
            }
            bool edge = !InBand(sides, x + 1, y, 5, 10) || !InBand(sides, x - 1, y, 5, 10) ||
                        !InBand(sides, x, y + 1, 5, 10) || !InBand(sides, x, y - 1, 5, 10);
            bool inside = x >= 0 && x < 16 && y >= 0 && y < 16;
            Pixel p = k.C("road", 2);
            if (edge && inside) {
                // kerbs: lit on the top/left side, shaded bottom/right
                bool lit = !InBand(sides, x, y - 1, 5, 10) || !InBand(sides, x - 1, y, 5, 10);
                p = lit ? k.C("road", 3) : k.C("road", 0);
            } else if (!k.retro && Noise(x, y, 11) < 30) {
                p = k.C("road", 1);
            }
            c.Set(x, y, p);
        }
    // centre dashes every four pixels along the arms (and through the centre
    // of a straight piece), on the same grid in every cell so they line up
    bool straightWE = sides == (kW | kE), straightNS = sides == (kN | kS);
    for (int t = 0; t < 16; ++t) {
        if (t % 4 != 1 && t % 4 != 2) continue;
        bool low = t<5, high = t> 10;
        if ((low && (sides & kW)) || (high && (sides & kE)) || straightWE) c.Set(t, 7, k.C("road", 3));
        if ((low && (sides & kN)) || (high && (sides & kS)) || straightNS) c.Set(7, t, k.C("road", 3));
    }
}

void River(const Look& k, Cell& c, int sides) {
    FillGrass(k, c);
    // the far bank lies in the shade of the near one
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (!InBand(sides, x, y, 4, 11) && InBand(sides, x - 1, y - 1, 4, 11) && !k.retro)
                c.Set(x, y, k.C("grass", 0));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (InBand(sides, x, y, 4, 11)) {
                bool bank = !InBand(sides, x + 1, y, 4, 11) || !InBand(sides, x - 1, y, 4, 11) ||
                            !InBand(sides, x, y + 1, 4, 11) || !InBand(sides, x, y - 1, 4, 11);
                bool lit = !InBand(sides, x, y - 1, 4, 11) || !InBand(sides, x - 1, y, 4, 11);
                if (bank)
                    c.Set(x, y, lit ? k.C("sand", 1) : k.C("water", 0));
                else
                    c.Set(x, y, (Noise(x & 15, y & 15, 5) < 40) ? k.C("water", 3) : k.C("water", 2));
            }
        }
}

void PipeSegment(const Look& k, Cell& c, int sides, int lo, int hi) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (!InBand(sides, x, y, lo, hi)) continue;
            // shade across the tube: horizontal arms by row, vertical by column
            bool vertical = (x >= lo && x <= hi) && !(y >= lo && y <= hi && (sides & (kW | kE)));
            int across = vertical ? x - lo : y - lo;
            int width = hi - lo;
            int shade = across == 0 || across == width ? 0 : across == 1 ? 3 : across == width - 1 ? 1 : 2;
            c.Set(x, y, shade == 0 ? k.pal.Shade("outline", 0, k.ts) : k.C("pipe", shade));
        }
}

void PipeCollar(const Look& k, Cell& c, bool vertical, int at, const char* ramp) {
    for (int a = 3; a <= 12; ++a)
        for (int b = at; b < at + 3; ++b) {
            int x = vertical ? a : b, y = vertical ? b : a;
            int shade = (a == 3 || a == 12 || b == at + 2) ? 0 : (a == 4 || b == at) ? 3 : 2;
            c.Set(x, y, shade == 0 ? k.pal.Shade("outline", 0, k.ts) : k.C(ramp, shade));
        }
}

// The shadow a pipe casts to its lower right.
void PipeShadow(const Look& k, Cell& c, int sides) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (!InBand(sides, x, y, 5, 10) && InBand(sides, x - 1, y - 1, 5, 10)) c.Set(x, y, k.C("grass", 0));
}

void Pipe(const Look& k, Cell& c, int sides) {
    FillGrass(k, c);
    PipeShadow(k, c, sides);
    PipeSegment(k, c, sides, 5, 10);
    int count = !!(sides & kN) + !!(sides & kS) + !!(sides & kW) + !!(sides & kE);
    if (count == 1) {  // an end cap facing away from the joined side
        bool vertical = sides & (kN | kS);
        int at = (sides & kE) ? 4 : (sides & kW) ? 9 : (sides & kS) ? 4 : 9;
        PipeCollar(k, c, vertical, at, "pipe");
    }
}

void Seam(const Look& k, Cell& c, bool vertical, bool broken) {
    FillGrass(k, c);
    int sides = vertical ? (kN | kS) : (kW | kE);
    PipeShadow(k, c, sides);
    if (!broken) {
        PipeSegment(k, c, sides, 5, 10);
        PipeCollar(k, c, vertical, 5, "wood");
        PipeCollar(k, c, vertical, 9, "wood");
        for (int a = 6; a <= 9; ++a) {  // welded plate between the collars
            c.Set(vertical ? a : 8, vertical ? 8 : a, k.C("fire", 1));
        }
        return;
    }
    // two torn pipe ends with a gap and debris between them
    Cell tube(16, 16);
    PipeSegment(k, tube, sides, 5, 10);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int a = vertical ? y : x;
            int jag = (vertical ? x : y) % 3;
            if (a < 5 + jag || a > 10 - jag) {
                Pixel p = tube.Get(x, y);
                if (Opaque(p)) c.Set(x, y, p);
            }
        }
    const int debris[][2] = {{7, 6}, {8, 9}, {6, 10}, {10, 7}, {9, 5}};
    for (auto& d : debris) {
        int x = vertical ? d[1] : d[0], y = vertical ? d[0] : d[1];
        c.Set(x, y, k.C("pipe", 1));
        c.Set(x + 1, y, k.pal.Shade("outline", 0, k.ts));
    }
}

void Rubble(const Look& k, Cell& c) {
    FillGrass(k, c);
    const int pieces[][3] = {{3, 4, 3}, {9, 3, 4}, {5, 10, 4}, {11, 9, 3}, {7, 7, 2}};
    for (auto& p : pieces) {
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < p[2]; ++i) c.Set(p[0] + i, p[1] + j, k.C("pipe", j == 0 ? 2 : 1));
        for (int i = 0; i < p[2]; ++i) c.Set(p[0] + i, p[1] + 2, k.pal.Shade("outline", 0, k.ts));
    }
}

// The deck of a bridge alone, clear around it: the compositor lays it over
// the river piece under a bridge that crosses a river.
void BridgeDeck(const Look& k, Cell& c, bool vertical) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int across = vertical ? x : y;
            int along = vertical ? y : x;
            if (across < 3 || across > 12) continue;
            Pixel p;
            if (across == 3 || across == 12)
                p = k.pal.Shade("outline", 0, k.ts);
            else if (across == 4)
                p = k.C("metal", 3);
            else if (across == 11)
                p = k.C("metal", 1);
            else
                p = (along % 4 == 0) ? k.C("wood", 0) : (across == 5 ? k.C("wood", 3) : k.C("wood", 2));
            c.Set(x, y, p);
        }
}

void Bridge(const Look& k, Cell& c, bool vertical) {
    FillWater(k, c);
    // pier shadows in the water under the deck
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int across = vertical ? x : y;
            int along = vertical ? y : x;
            if ((across == 13 || across == 14) && (along % 8 == 3 || along % 8 == 4)) c.Set(x, y, k.C("water", 0));
        }
    BridgeDeck(k, c, vertical);
}

void Reef(const Look& k, Cell& c) {
    FillWater(k, c);
    const int rocks[][3] = {{2, 3, 3}, {9, 2, 2}, {6, 8, 4}, {12, 10, 2}, {2, 11, 2}};
    for (auto& r : rocks) {
        int cx = r[0] + r[2] / 2, cy = r[1] + r[2] / 2;
        for (int y = r[1] - 1; y <= r[1] + r[2] + 1; ++y)
            for (int x = r[0] - 1; x <= r[0] + r[2] + 1; ++x) {
                double d = std::hypot(x - cx, (y - cy) * 1.2);
                if (d <= r[2] * 0.7 + 0.3) {
                    int shade = (x < cx && y < cy) ? 3 : (x > cx || y > cy) ? 1 : 2;
                    c.Set(x, y, k.C("rock", shade));
                } else if (d <= r[2] * 0.7 + 1.3) {
                    c.Set(x, y, k.C("shallow", 3));
                }
            }
    }
}

// One tree crown (round, or a conifer for Snow) with a trunk.
void Tree(const Look& k, Cell& c, int cx, int cy, int r, bool conifer) {
    Pixel ink = k.C("tree", 0);
    c.Set(cx, cy + r + 1, k.C("trunk", 1));
    c.Set(cx, cy + r + 2, k.C("trunk", 0));
    for (int y = cy - r - 2; y <= cy + r + 1; ++y)
        for (int x = cx - r - 1; x <= cx + r + 1; ++x) {
            double d;
            if (conifer) {
                int h = y - (cy - r - 1);
                double half = h * 0.45 + 0.5;
                if (y > cy + r) continue;
                d = std::fabs(x - cx) - half + r;
            } else {
                d = std::hypot(x - cx, y - cy);
            }
            if (d <= r - 0.5) {
                int shade = (x - cx) + (y - cy) < -1 ? 3 : (x - cx) + (y - cy) > 1 ? 1 : 2;
                if (k.retro) shade = shade == 3 ? 2 : shade;
                c.Set(x, y, k.C("tree", shade));
            } else if (d <= r + 0.5) {
                c.Set(x, y, ink);
            }
        }
}

// A dead tree: a bleached bare trunk with forked branches and its shadow.
void DeadTree(const Look& k, Cell& c, int x0, int y0) {
    static const char* rows[] = {
        "h...h.h", ".h.h..h", ".h.h.h.", "..hh.h.", "...hh..", "...hs..", "...hs..", "..hhss.",
    };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; rows[y][x]; ++x) {
            char ch = rows[y][x];
            if (ch == 'h') c.Set(x0 + x, y0 + y, k.C("white", 1));
            if (ch == 's') c.Set(x0 + x, y0 + y, k.C("trunk", 0));
        }
}

void Woods(const Look& k, Cell& c, bool dense) {
    FillGrass(k, c);
    if (k.ts == 3) {  // wasteland: dead trees among dry scrub
        DeadTree(k, c, 1, 1);
        DeadTree(k, c, 8, 4);
        DeadTree(k, c, 3, 8);
        if (dense) DeadTree(k, c, 9, 0), DeadTree(k, c, 9, 8);
        return;
    }
    bool conifer = k.ts == 1;
    if (dense) {
        Tree(k, c, 4, 4, 3, conifer);
        Tree(k, c, 11, 4, 3, conifer);
        Tree(k, c, 7, 9, 3, conifer);
        Tree(k, c, 3, 11, 2, conifer);
        Tree(k, c, 12, 11, 2, conifer);
    } else {
        Tree(k, c, 4, 5, 3, conifer);
        Tree(k, c, 11, 7, 3, conifer);
        Tree(k, c, 5, 11, 2, conifer);
    }
}

// A mountain silhouette in a canvas of height h: the peak at `top`, full
// width at the base; the snow line below the peak.
void Mountain(const Look& k, Canvas& c, int top, int base, int peakX, bool grassUnder) {
    if (grassUnder)
        for (int y = c.height - 16; y < c.height; ++y)
            for (int x = 0; x < 16; ++x) c.Set(x, y, Grass(k, x, y));
    Pixel ink = k.pal.Shade("outline", 0, k.ts);
    int height = base - top;
    for (int y = top; y <= base; ++y) {
        double t = static_cast<double>(y - top) / height;
        double left = peakX - t * (peakX - 0.5), right = peakX + t * (15.5 - peakX);
        for (int x = 0; x < 16; ++x) {
            if (x < left - 0.5 || x > right + 0.5) continue;
            bool edge = x < left + 0.5 || x > right - 0.5 || y == top;
            Pixel p;
            if (edge) {
                p = ink;
            } else {
                bool sunny = x < peakX + (y - top) * 0.15 - 0.5;
                bool snow = y < top + height * 0.28 + (Wobble(x) * 1);
                if (snow)
                    p = k.C("peak", sunny ? 3 : 1);
                else
                    p = k.C("rock", sunny ? (Noise(x, y, 9) < 50 ? 3 : 2) : (Noise(x, y, 9) < 50 ? 0 : 1));
            }
            c.Set(x, y, p);
        }
    }
}

void Eraser(Cell& c) {
    Pixel ink = Rgb(0x20, 0x18, 0x18);
    // a tilted rubber block: pink body, blue sleeve
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int u = x + y;  // along the block
            int v = x - y;  // across
            if (v < -4 || v > 4 || u < 8 || u > 24) continue;
            Pixel p;
            if (v == -4 || v == 4 || u == 8 || u == 24)
                p = ink;
            else if (u < 15)
                p = v < 0 ? Rgb(0xf4, 0xa8, 0xb8) : Rgb(0xd0, 0x78, 0x90);
            else
                p = v < 0 ? Rgb(0x50, 0x80, 0xe0) : Rgb(0x28, 0x50, 0xa8);
            c.Set(x, y, p);
        }
}

// Shoal side states.
enum State { kOpen, kShoal, kLand };

struct ShoalShape {
    State n, s, w, e;
};

// A shoal is a wide belt of shallow water along its land sides, with the
// same beach as the open sea's coast. The belt keeps its full width where a
// side's end meets land or more shoal, and narrows to nothing where an end
// meets open water, so that it blends into the neighbouring sea.
double ShoalSideField(int side, State endLow, State endHigh, int x, int y) {
    double d;
    int t;
    SideCoord(side, x, y, d, t);
    const double full = 11.0;
    double depth = full;
    auto narrow = [&](int dist) {
        if (dist < 8) depth = std::min(depth, kBeach + (full - kBeach) * dist / 8.0);
    };
    if (endLow == kOpen) narrow(t);
    if (endHigh == kOpen) narrow(15 - t);
    return d - (depth + Wobble(t));
}

void Shoal(const Look& k, Cell& c, ShoalShape s) {
    FillWater(k, c);
    Coast beach;
    beach.land = (s.n == kLand ? kN : 0) | (s.s == kLand ? kS : 0) | (s.w == kLand ? kW : 0) | (s.e == kLand ? kE : 0);
    beach.inside = InsideCornersOf(beach.land);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            double f = 9.0;
            if (s.n == kLand) f = std::min(f, ShoalSideField(kN, s.w, s.e, x, y));
            if (s.s == kLand) f = std::min(f, ShoalSideField(kS, s.w, s.e, x, y));
            if (s.w == kLand) f = std::min(f, ShoalSideField(kW, s.n, s.s, x, y));
            if (s.e == kLand) f = std::min(f, ShoalSideField(kE, s.n, s.s, x, y));
            double b = beach.Field(x, y);
            Pixel p;
            if (b < -1.0)
                p = Sand(k, x, y);
            else if (b < 0.0)
                p = k.C("sand", 1);
            else if (b < 1.0)
                p = k.C("shallow", 3);
            else if (f < -0.5) {
                int n = Noise(x, y, 13);
                // sand ripples in the shallows
                bool ripple = ((x + 2 * y) % 7 == 0) && n < 150;
                p = ripple ? k.C("sand", 2) : (n < 40 ? k.C("shallow", 3) : k.C("shallow", 2));
            } else if (f < 1.0)
                p = k.C("shallow", 1);
            else
                continue;
            c.Set(x, y, p);
        }
}

void Mouth(const Look& k, Cell& c, int riverSide) {
    FillWater(k, c);
    Coast coast;
    coast.land = riverSide;
    PaintCoast(k, c, coast, false);
    // the river's water runs through the coast and fans out into the sea
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            double d;
            int t;
            SideCoord(riverSide, x, y, d, t);
            double half = 4.0 + std::max(0.0, d - 5.0) * 0.6;
            double off = std::fabs(t + 0.5 - 8.0);
            if (off < half - 0.5 && d < 9.0)
                c.Set(x, y, (d > 6.0 && Noise(x, y, 17) < 120) ? Water(k, x, y) : k.C("water", 2));
        }
}

// Draws one terrain cell, or returns false when the code has no picture of
// its own (it then shows plains).
bool TerrainCell(const Look& k, int code, Cell& c) {
    struct Joint {
        int code;
        int sides;
    };
    static const Joint roads[] = {
        {1, kW | kE},        {31, kN | kS},       {61, kN | kS | kW | kE}, {75, kE},
        {105, kS},           {121, kS | kE},      {122, kS | kW},          {151, kN | kS | kE},
        {152, kN | kS | kW}, {181, kS | kW | kE}, {182, kN | kW | kE},     {211, kN | kE},
        {212, kN | kW}};
    static const Joint rivers[] = {{3, kW | kE},        {33, kN | kS},       {63, kN | kS | kW | kE},
                                   {123, kS | kE},      {124, kS | kW},      {153, kN | kS | kE},
                                   {154, kN | kS | kW}, {183, kS | kW | kE}, {184, kN | kW | kE},
                                   {213, kN | kE},      {214, kN | kW}};
    static const Joint pipes[] = {{16, kW | kE},  {46, kN | kS}, {17, kS | kE}, {47, kS | kW}, {77, kN | kE},
                                  {107, kN | kW}, {76, kE},      {106, kW},     {136, kS},     {166, kN}};
    for (auto& j : roads)
        if (j.code == code) return Road(k, c, j.sides), true;
    for (auto& j : rivers)
        if (j.code == code) return River(k, c, j.sides), true;
    for (auto& j : pipes)
        if (j.code == code) return Pipe(k, c, j.sides), true;

    // Shore overlays on open sea: only the coast layers, the water stays clear.
    struct Overlay {
        int code;
        int land;
        int diagonals;
        int inside;
    };
    static const Overlay overlays[] = {{96, 0, 1 << kNW, 0}, {95, 0, 1 << kNE, 0}, {65, 0, 1 << kSE, 0},
                                       {66, 0, 1 << kSW, 0}, {125, kW, 0, 0},      {155, kN, 0, 0},
                                       {126, kE, 0, 0},      {156, kS, 0, 0},      {5, 0, 0, 1 << kNW},
                                       {6, 0, 0, 1 << kNE},  {35, 0, 0, 1 << kSW}, {36, 0, 0, 1 << kSE}};
    for (auto& o : overlays)
        if (o.code == code) {
            Coast coast;
            coast.land = o.land;
            coast.diagonals = o.diagonals;
            coast.inside = o.inside;
            c = Cell(16, 16);
            PaintCoast(k, c, coast, false);
            return true;
        }

    // Sea enclosed by land on three or four sides.
    static const Joint enclosed[] = {
        {7, kN | kS | kW | kE}, {127, kS | kW | kE}, {97, kN | kW | kE}, {67, kN | kS | kE}, {37, kN | kS | kW}};
    for (auto& j : enclosed)
        if (j.code == code) {
            FillWater(k, c);
            Coast coast;
            coast.land = j.sides;
            coast.inside = InsideCornersOf(j.sides);
            PaintCoast(k, c, coast, true);
            return true;
        }

    // Shoals: which sides are land, and which open sides continue as shoal.
    struct ShoalCode {
        int code;
        ShoalShape shape;
    };
    const State L = kLand, H = kShoal, O = kOpen;
    static const ShoalCode shoals[] = {
        {219, {O, L, L, L}}, {189, {L, O, L, L}}, {159, {L, L, O, L}}, {129, {L, L, L, O}}, {73, {L, H, L, H}},
        {71, {L, H, L, O}},  {13, {L, O, L, H}},  {11, {L, O, L, O}},  {72, {L, H, H, L}},  {14, {L, H, O, L}},
        {74, {L, O, H, L}},  {12, {L, O, O, L}},  {101, {H, L, L, H}}, {103, {H, L, L, O}}, {43, {O, L, L, H}},
        {41, {O, L, L, O}},  {102, {H, L, H, L}}, {104, {H, L, O, L}}, {44, {O, L, H, L}},  {42, {O, L, O, L}},
        {39, {L, O, H, H}},  {131, {L, O, H, O}}, {132, {L, O, O, H}}, {99, {L, O, O, O}},  {40, {O, L, H, H}},
        {161, {O, L, H, O}}, {162, {O, L, O, H}}, {100, {O, L, O, O}}, {9, {H, H, L, O}},   {191, {H, O, L, O}},
        {221, {O, H, L, O}}, {69, {O, O, L, O}},  {10, {H, H, O, L}},  {192, {H, O, O, L}}, {222, {O, H, O, L}},
        {70, {O, O, O, L}}};
    for (auto& s : shoals)
        if (s.code == code) return Shoal(k, c, s.shape), true;

    switch (code) {
        case 0: FillGrass(k, c); return true;
        case 2: Bridge(k, c, false); return true;
        case 32: Bridge(k, c, true); return true;
        case 8:
            c = Cell(16, 16);
            BridgeDeck(k, c, false);
            return true;
        case 38:
            c = Cell(16, 16);
            BridgeDeck(k, c, true);
            return true;
        case 4: Mouth(k, c, kE); return true;
        case 34: Mouth(k, c, kW); return true;
        case 64: Mouth(k, c, kS); return true;
        case 94: Mouth(k, c, kN); return true;
        case 30: Reef(k, c); return true;
        case 60: FillWater(k, c); return true;
        case 90: Woods(k, c, false); return true;
        case 195: Woods(k, c, true); return true;
        case 120:
            c = Cell(16, 16);
            Eraser(c);
            return true;
        case 150: {
            Canvas m(16, 16);
            Mountain(k, m, 3, 14, 7, true);
            c = m;
            return true;
        }
        case 226: Seam(k, c, false, false); return true;
        case 196: Seam(k, c, true, false); return true;
        case 167: Rubble(k, c); return true;
        case 197: Seam(k, c, true, true); return true;
        case 227: Seam(k, c, false, true); return true;
        default: return false;
    }
}

}  // namespace

Pixel GroundPixel(const Palette& palette, int tileset, int x, int y) {
    Look k{palette, tileset, tileset >= 4};
    return Grass(k, x, y);
}

Pixel SeaPixel(const Palette& palette, int tileset, int x, int y) {
    Look k{palette, tileset, tileset >= 4};
    return Water(k, x, y);
}

int Noise(int x, int y, int seed) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 static_cast<unsigned>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 255u);
}

void AddOutline(Canvas& c, Pixel ink) {
    Canvas src = c;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            if (Opaque(src.Get(x, y))) continue;
            if (Opaque(src.Get(x - 1, y)) || Opaque(src.Get(x + 1, y)) || Opaque(src.Get(x, y - 1)) ||
                Opaque(src.Get(x, y + 1)))
                c.Set(x, y, ink);
        }
}

Canvas BuildTerrain(const Art& art, int tileset) {
    Look k{art.palette, tileset, tileset >= 4};
    Canvas sheet(288, 128);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 18; ++col) {
            int code = row * 30 + col;
            Cell c(16, 16);
            if (code == 180 || code == 210) continue;  // the tall mountain below
            if (!TerrainCell(k, code, c)) FillGrass(k, c);
            sheet.Blit(c, col * 16, row * 16, true);
        }
    // The tall mountain: 210 is drawn two cells high, its top in cell 180.
    Canvas tall(16, 32);
    Mountain(k, tall, 1, 29, 8, true);
    sheet.Blit(tall, 0, 6 * 16, true);
    return sheet;
}

}  // namespace artgen
