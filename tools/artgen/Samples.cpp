// artsamples OUTDIR [PREVIEWDIR]
//
// Writes the sample maps that show every drawable code (every building and
// unit in every army, every extra, each road, river, pipe, seam and shoal
// configuration, the shore overlays, enclosed sea and river mouths) as
// native map files in OUTDIR, and, given PREVIEWDIR, renders each of them in
// all six tilesets as PPM pictures there, plus a strip of the army colours
// in colour and in greyscale.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "model/Map.h"
#include "render/Compositor.h"

namespace {

struct Sample {
    std::string name;
    Map map;
};

int CodeOf(char c) {
    switch (c) {
        case '~': return 60;
        case 'r': return 1;
        case 'v': return 3;
        case 'p': return 16;
        case '=': return 226;
        case 'x': return 167;
        case 'b': return 2;
        case 'B': return 32;
        case 's': return 39;
        case 'f': return 90;
        case 'F': return 195;
        case 'm': return 150;
        case '#': return 30;
        default: return 0;
    }
}

Map FromRows(const std::vector<std::string>& rows) {
    int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    Map map(w, h);
    map.SetTileset(0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) map.SetBackground(x, y, Element(CodeOf(rows[y][x])), false);
    // the samples show only what the editor lets a user draw
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Element e = map.GetBackground(x, y);
            if ((e == 39 || e == 3 || e == 2) && !map.AllowPlacement(x, y, e, false))
                std::cerr << "artsamples: code " << e.GetValue() << " at " << x << "," << y << " is refused\n";
        }
    return map;
}

// Places a unit; the samples hold only units the editor would place there.
void PutUnit(Map& map, int x, int y, int code) {
    if (!map.AllowPlacement(x, y, Element(code), false))
        std::cerr << "artsamples: unit " << code << " at " << x << "," << y << " is refused\n";
    Grid g = map.GetForeground();
    if (g.Contains(x, y)) g.At(x, y) = Element(code);
    map.SetForeground(g);
}

// Places a large extra's pieces with the footprint's top-left at (x, y).
void PutLarge(Map& map, int x, int y, int icon) {
    Element e(icon);
    int side = e.GetSize();
    Element tl(e.GetTopLeft());
    for (int dy = 0; dy < side; ++dy)
        for (int dx = 0; dx < side; ++dx) map.SetBackground(x + dx, y + dy, tl.MakeFromLargeOffset(dx, dy), false);
}

// Roads, rivers, pipes and seams in every joint; mountains, woods, reefs.
Map Terrain() {
    Map m = FromRows({
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", "~~......................~~~~~~~~", "~.rrrrrrr.r.vvvvvvv.v.....~~~~~~",
        "~.r..r..r...v..v..v.......~~#~~~", "~.rrrrrrr.r.vvvvvvv.vvvvvvvv~~~~", "~.r..r..r.r.v..v..v.......~~~~~~",
        "~.rrrrrrr.r.vvvvvvv..rrr..~~~~~~", "~.........r...........r...~~~~~~", "~.rr.rr...rrrrrrrrrrrrbrrrrr~~~~",
        "~.r...r...............B.....~~~~", "~.......fF.mm.fff.mmm.r.....~~~~", "~.rr.rr.Ff.mm.fff.mmm.r...~~~~~~",
        "~..........................~~~~~", "~.ppppppp.p.p=p.pppxppp.xx...~~~", "~.p..p..p.......=.......x....~~~",
        "~.ppppppp.p.....p.p.p...p....~~~", "~.p..p..p.p.....p.x.p...p....~~~", "~.ppppppp.......p.p.p...p....~~~",
        "~..........................~~~~~", "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    });
    // the two road pieces that are only chosen by hand
    m.SetBackground(24, 7, Element(75), false);
    m.SetBackground(25, 7, Element(105), false);
    return m;
}

// Coasts: capes, bays, one-cell inlets, enclosed water, river mouths,
// islands and reefs, to show every shore overlay and sea picture.
Map Coasts() {
    return FromRows({
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", "~~~.....~~~~~~~~~~~~.~~~~~.~~~~~", "~~.......~~~~....~~~~~~~~~~~~~~~",
        "~~..~~...~~~..~~..~~~~~.~.~~~~~~", "~~..~~....~~.~~~~.~~~~~~~~~~~~~~", "~~.......~~~..~~..~~~~.~~~.~~~~~",
        "~~~.....~~~~~....~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", "~.......~~......~~~~~.....~~~...",
        "~.~.~.~.~~.vvvv~~~~~~.vvv.~~~.~.", "~.......~~.v..........v.v...~~~.", "~..~~~..~~.v.~~~~~~~~vv.vv~~~~..",
        "~..~.~..~~...~~~~~~~~.....~~~~..", "~..~~~..~~...~~~~~v~~.....~~~~..", "~.......~~...~~~~~v~~..~~.~~~~..",
        "~..~..~.~~..~~~~..v..........~..", "~.~~.~~.~~..~~~~..vvvv........~~", "~.......~~~~~~~~..............~~",
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    });
}

// Shoals against land on every side, in runs along coasts, in bays and
// inside a lake: every arrangement the placement rules allow.
Map Shoals() {
    return FromRows({
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
        "~~~sssssss~~~~~~~~~~~~~~~~~~~~~~",
        "~~s.......s~~~~~~~..........~~~~",
        "~~s.......s~~~~~~~.ssssssss.~~~~",
        "~~s.......s~~~~~~~.s~~~~~~s.~~~~",
        "~~s.......s~~~~~~~.s~~~~~~s.~~~~",
        "~~~sssssss~~~~~~~~.s~~~~~~s.~~~~",
        "~~~~~~~~~~~~~~~~~~.ssssssss.~~~~",
        "~~~~~~~~~~~~~~~~~~..........~~~~",
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
        "~~.....~~..~~..~~~.....~~.sss.~~",
        "~~.sss.~~s.~~.s~~~.s.s.~~.s.s.~~",
        "~~.s~s.~~..~~..~~~.sss.~~.....~~",
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    });
}

// Every building of every army and the neutral side, every unit kind of
// every army.
Map Armies() {
    Map m(24, 14);
    m.SetTileset(0);
    for (int x = 0; x < 24; ++x)
        for (int y = 0; y < 14; ++y) m.SetBackground(x, y, Element(0), false);
    for (int army = 0; army < 6; ++army)
        for (int kind = 0; kind < 7; ++kind)
            m.SetBackground(1 + kind, 2 + 2 * army, Element(300 + 10 * army + kind), false);
    for (int army = 0; army < 5; ++army)
        for (int i = 0; i < 26; ++i) {
            int kind = i < 13 ? i : i + 7;
            int x = 10 + i % 13, y = 1 + 2 * army + i / 13;
            bool ship = kind == 7 || kind == 8 || (kind >= 27 && kind <= 30);
            if (ship) m.SetBackground(x, y, Element(60), false);
            if (kind == 11) m.SetBackground(x, y, Element(16), false);  // the pipe runner rides a pipe
            PutUnit(m, x, y, 500 + 40 * army + kind);
        }
    return m;
}

// Every extra: the singles, and each large extra with its icon beside it.
Map Extras() {
    Map m(30, 16);
    m.SetTileset(0);
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 16; ++y) m.SetBackground(x, y, Element(x >= 24 ? 60 : 0), false);
    int singles[] = {900, 901, 902, 920, 921, 923};
    for (int i = 0; i < 6; ++i) m.SetBackground(1 + 2 * i, 1, Element(singles[i]), false);
    int icons[] = {904, 924, 925, 926, 946, 966, 986, 1026};
    for (int i = 0; i < 8; ++i) m.SetBackground(14 + i, 1, Element(icons[i]), false);
    m.SetBackground(25, 1, Element(1046), false);
    PutLarge(m, 1, 3, 904);
    PutLarge(m, 5, 3, 924);
    PutLarge(m, 9, 3, 925);
    PutLarge(m, 13, 3, 926);
    PutLarge(m, 1, 8, 946);
    PutLarge(m, 6, 8, 966);
    PutLarge(m, 11, 8, 986);
    PutLarge(m, 17, 8, 1026);
    PutLarge(m, 25, 6, 1046);
    return m;
}

// Every terrain picture stored as its own code: a cell holding a variant
// code keeps that exact picture whatever lies around it, so this map shows
// each variant of each kind once, one kind per row, on open ground.
Map Variants() {
    // clang-format off
    const std::vector<std::vector<int>> kinds = {
        {1, 31, 61, 75, 105, 121, 122, 151, 152, 181, 182, 211, 212},
        {3, 4, 33, 34, 63, 64, 94, 123, 124, 153, 154, 183, 184, 213, 214},
        {16, 17, 46, 47, 76, 77, 106, 107, 136, 166, 196, 226, 167, 197, 227},
        {9, 10, 11, 12, 13, 14, 39, 40, 41, 42, 43, 44, 69, 70, 71, 72, 73, 74},
        {99, 100, 101, 102, 103, 104, 129, 131, 132, 159, 161, 162, 189, 191, 192, 219, 221, 222},
        {0, 2, 32, 30, 60, 7, 37, 67, 97, 127, 90, 195, 210},
    };
    // clang-format on
    Map m(2 * 18 + 1, 2 * static_cast<int>(kinds.size()) + 1);
    m.SetTileset(0);
    for (int x = 0; x < m.GetWidth(); ++x)
        for (int y = 0; y < m.GetHeight(); ++y) m.SetBackground(x, y, Element(0), false);
    for (size_t row = 0; row < kinds.size(); ++row)
        for (size_t i = 0; i < kinds[row].size(); ++i)
            m.SetBackground(1 + 2 * static_cast<int>(i), 1 + 2 * static_cast<int>(row), Element(kinds[row][i]), false);
    return m;
}

bool WriteNative(const std::string& path, const Map& m) {
    std::string b = "BDSMap001";
    b += '\0';
    b += static_cast<char>(m.GetWidth());
    b += static_cast<char>(m.GetHeight());
    b += static_cast<char>(m.GetTileset());
    auto put16 = [&](int v) {
        b += static_cast<char>(v & 255);
        b += static_cast<char>((v >> 8) & 255);
    };
    for (int x = 0; x < m.GetWidth(); ++x)
        for (int y = 0; y < m.GetHeight(); ++y) put16(m.GetBackground(x, y).GetValue());
    for (int x = 0; x < m.GetWidth(); ++x)
        for (int y = 0; y < m.GetHeight(); ++y) put16(m.GetForeground(x, y).GetValue());
    for (const std::string* s : {&m.GetName(), &m.GetAuthor(), &m.GetDescription()}) {
        std::uint32_t n = static_cast<std::uint32_t>(s->size());
        for (int i = 0; i < 4; ++i) b += static_cast<char>((n >> (8 * i)) & 255);
        b += *s;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << b;
    return static_cast<bool>(out.flush());
}

void WritePpm(const std::string& path, const render::Image& img) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << img.width << " " << img.height << "\n255\n";
    for (std::uint32_t p : img.px) {
        char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
        out.write(rgb, 3);
    }
}

// The five army colours and neutral: a city of each, and below the same
// strip in greyscale, to check that the armies stay apart without colour.
void ArmyCheck(const std::string& dir) {
    render::Image img(6 * 16, 64);
    for (int army = 0; army < 6; ++army) {
        render::DrawElement(img, 16 * army, 16, 0, Element(301 + 10 * army));
        if (army < 5) render::DrawElement(img, 16 * army, 0, 0, Element(502 + 40 * army));
    }
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < img.width; ++x) {
            std::uint32_t p = img.At(x, y);
            int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            int l = (299 * r + 587 * g + 114 * b) / 1000;
            img.Set(x, y + 32, 0xFF000000u | static_cast<std::uint32_t>(l * 0x010101));
        }
    WritePpm(dir + "/armies_grey.ppm", img);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: artsamples OUTDIR [PREVIEWDIR]\n";
        return 2;
    }
    std::string out = argv[1];
    std::vector<Sample> samples = {{"terrain", Terrain()}, {"coasts", Coasts()}, {"shoals", Shoals()},
                                   {"armies", Armies()},   {"extras", Extras()}, {"variants", Variants()}};
    for (auto& s : samples) {
        s.map.SetName("Sample: " + s.name);
        s.map.SetAuthor("artgen");
        if (!WriteNative(out + "/" + s.name + ".bds", s.map)) {
            std::cerr << "artsamples: cannot write " << out << "/" << s.name << ".bds\n";
            return 1;
        }
    }
    if (argc >= 3) {
        std::string dir = argv[2];
        for (auto& s : samples)
            for (int ts = 0; ts < 6; ++ts) {
                Map m = s.map;
                m.SetTileset(ts);
                WritePpm(dir + "/" + s.name + "_" + std::to_string(ts) + ".ppm", render::RenderMap(m));
            }
        ArmyCheck(dir);
    }
    return 0;
}
