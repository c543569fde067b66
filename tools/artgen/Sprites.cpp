// Buildings, units and extras: pixel grids from resources/sprites, painted
// once per army and tileset, outlined, and placed at their sheet cells.

#include <cmath>

#include "Sheets.h"

namespace artgen {

namespace {

Pixel Ink(const Art& art, int tileset) { return art.palette.Shade("outline", 0, tileset); }

// Paints a named sprite, or returns false with an error naming it.
bool PaintNamed(const Art& art, const std::string& name, int tileset, int army, int w, int h, Canvas& out,
                std::string& error) {
    const Sprite* s = art.sprites.Find(name);
    if (!s) {
        // Not drawn yet: a plain rounded block in the army's colours.
        out = Canvas(w, h);
        const Ramp& r = art.palette.Get("army", tileset, army);
        for (int y = h / 2 - 5 < 1 ? 1 : (h > 16 ? 6 : 3); y < h - 2; ++y)
            for (int x = 2; x < w - 2; ++x) {
                bool corner = (x == 2 || x == w - 3) && (y == h - 3);
                if (!corner) out.Set(x, y, r[(x + y) % 3 + 1]);
            }
        (void)error;
        return true;
    }
    if (s->Width() != w || s->Height() != h) {
        error = "sprite " + name + " must be " + std::to_string(w) + " x " + std::to_string(h);
        return false;
    }
    return Paint(*s, art.palette, tileset, army, out, error);
}

// Halves a picture: each 2 x 2 block becomes its most common opaque colour
// (transparent when fewer than two of the four pixels are opaque).
Canvas Half(const Canvas& src) {
    Canvas out(src.width / 2, src.height / 2);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            Pixel p[4] = {src.Get(2 * x, 2 * y), src.Get(2 * x + 1, 2 * y), src.Get(2 * x, 2 * y + 1),
                          src.Get(2 * x + 1, 2 * y + 1)};
            int opaque = 0, best = -1, bestCount = 0;
            for (int i = 0; i < 4; ++i) {
                if (!Opaque(p[i])) continue;
                ++opaque;
                int n = 0;
                for (int j = 0; j < 4; ++j) n += p[j] == p[i];
                if (n > bestCount) best = i, bestCount = n;
            }
            if (opaque >= 2) out.Set(x, y, p[best]);
        }
    return out;
}

// Fits a picture into a w x h box by nearest-neighbour sampling.
Canvas Fit(const Canvas& src, int w, int h) {
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.Set(x, y, src.Get(x * src.width / w, y * src.height / h));
    return out;
}

}  // namespace

bool BuildBuildings(const Art& art, int tileset, Canvas& out, std::string& error) {
    out = Canvas(112, 192);
    for (int army = 0; army < 6; ++army)
        for (int kind = 0; kind < 7; ++kind) {
            std::string name = (army == 5 && kind == 0) ? "silo" : "building_" + std::to_string(kind);
            Canvas c;
            if (!PaintNamed(art, name, tileset, army == 5 ? 5 : army, 16, 32, c, error)) return false;
            AddOutline(c, Ink(art, tileset));
            out.Blit(c, kind * 16, army * 32, true);
        }
    return true;
}

bool BuildUnits(const Art& art, int tileset, Canvas& out, std::string& error) {
    out = Canvas(208, 160);
    for (int army = 0; army < 5; ++army)
        for (int half = 0; half < 2; ++half)
            for (int i = 0; i < 13; ++i) {
                int kind = half * 20 + i;
                Canvas c;
                if (!PaintNamed(art, "unit_" + std::to_string(kind), tileset, army, 16, 16, c, error))
                    return false;
                AddOutline(c, Ink(art, tileset));
                out.Blit(c, i * 16, (army * 2 + half) * 16, true);
            }
    return true;
}

bool BuildExtras(const Art& art, int tileset, Canvas& out, std::string& error) {
    out = Canvas(304, 128);
    Pixel ink = Ink(art, tileset);
    auto place = [&](int code, const Canvas& c, bool doubleHeight) {
        int v = code - 900;
        int x = v % 20, y = v / 20 - (doubleHeight ? 1 : 0);
        out.Blit(c, x * 16, y * 16, true);
    };
    // Single-cell extras; 923 stands two cells high.
    for (int code : {900, 901, 902, 920, 921, 923}) {
        bool tall = code == 923;
        Canvas c;
        if (!PaintNamed(art, "extra_" + std::to_string(code), tileset, 5, 16, tall ? 32 : 16, c, error))
            return false;
        AddOutline(c, ink);
        place(code, c, tall);
    }
    // Large extras: one picture cut into pieces; the palette icon is the
    // picture itself at a third or a quarter of its size unless the sprite
    // book has an icon of its own.
    struct Large {
        int icon;
        int side;
        int topLeft;
    };
    static const Large larges[] = {{904, 3, 940}, {924, 3, 943}, {925, 3, 1000}, {926, 3, 1003},
                                   {946, 4, 907}, {966, 4, 987}, {986, 4, 991},  {1026, 4, 911},
                                   {1046, 4, 995}};
    for (const auto& l : larges) {
        int size = l.side * 16;
        Canvas big;
        if (!PaintNamed(art, "large_" + std::to_string(l.icon), tileset, 5, size, size, big, error)) return false;
        AddOutline(big, ink);
        place(l.topLeft, big, false);
        bool tall = l.icon == 925 || l.icon == 1026;
        std::string iconName = "icon_" + std::to_string(l.icon);
        Canvas icon;
        if (art.sprites.Find(iconName)) {
            if (!PaintNamed(art, iconName, tileset, 5, 16, tall ? 32 : 16, icon, error)) return false;
            AddOutline(icon, ink);
        } else {
            // shrink the picture without its outline, then outline the icon
            Canvas plain;
            PaintNamed(art, "large_" + std::to_string(l.icon), tileset, 5, size, size, plain, error);
            Canvas small = l.side == 4 ? Half(Half(plain)) : Fit(plain, 14, 14);
            Canvas cell(16, tall ? 32 : 16);
            cell.Blit(small, (16 - small.width) / 2, cell.height - 16 + (16 - small.height) / 2);
            AddOutline(cell, ink);
            icon = cell;
        }
        place(l.icon, icon, tall);
    }
    return true;
}

}  // namespace artgen
