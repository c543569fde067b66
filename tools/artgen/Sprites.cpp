// Buildings, units and extras: pixel grids from resources/sprites, painted
// once per army and tileset, outlined, and placed at their sheet cells.
// Buildings and extras replace the terrain of their cell, so their own cell
// is filled with the tileset's ground wherever the picture leaves it open.

#include <cmath>

#include "Sheets.h"

namespace artgen {

namespace {

// Grid characters painted without an outline: '_' ground shadows under
// aircraft, 'q' and 'Q' water around hulls and buildings.
bool Flat(char c) { return c == '_' || c == 'q' || c == 'Q'; }

Pixel Ink(const Art& art, int tileset) { return art.palette.Shade("outline", 0, tileset); }

// Paints a named sprite of size w x h at `scale` (1, or 2 for the large
// extras, drawn at half resolution), outlined except for its flat pixels.
bool Render(const Art& art, const std::string& name, int tileset, int army, int w, int h, int scale, bool outline,
            Canvas& out, std::string& error) {
    const Sprite* s = art.sprites.Find(name);
    if (!s) {
        error = "missing sprite " + name;
        return false;
    }
    if (s->Width() * scale != w || s->Height() * scale != h) {
        error = "sprite " + name + " must be " + std::to_string(w / scale) + " x " + std::to_string(h / scale);
        return false;
    }
    Canvas body(w, h), flat(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            char c = s->rows[static_cast<size_t>(y / scale)][static_cast<size_t>(x / scale)];
            Pixel p;
            if (!art.palette.Legend(c, tileset, army, p)) {
                error = "sprite " + name + ": character '" + std::string(1, c) + "' has no legend";
                return false;
            }
            (Flat(c) ? flat : body).Set(x, y, p);
        }
    if (outline) AddOutline(body, Ink(art, tileset));
    out = flat;
    out.Blit(body, 0, 0);
    return true;
}

// Fills the transparent pixels of rows y0..y1-1 with ground (or sea).
void FillGround(const Art& art, int tileset, Canvas& c, int y0, int y1, bool sea) {
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < c.width; ++x)
            if (!Opaque(c.Get(x, y)))
                c.Set(x, y, sea ? SeaPixel(art.palette, tileset, x, y) : GroundPixel(art.palette, tileset, x, y));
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

// Shrinks a square picture to n x n by nearest-neighbour sampling.
Canvas Shrink(const Canvas& src, int n) {
    Canvas out(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            out.Set(x, y, src.Get((2 * x + 1) * src.width / (2 * n), (2 * y + 1) * src.height / (2 * n)));
    return out;
}

}  // namespace

bool BuildBuildings(const Art& art, int tileset, Canvas& out, std::string& error) {
    out = Canvas(112, 192);
    for (int army = 0; army < 6; ++army)
        for (int kind = 0; kind < 7; ++kind) {
            std::string name = (army == 5 && kind == 0) ? "silo" : "building_" + std::to_string(kind);
            Canvas c;
            if (!Render(art, name, tileset, army, 16, 32, 1, true, c, error)) return false;
            FillGround(art, tileset, c, 16, 32, false);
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
                if (!Render(art, "unit_" + std::to_string(kind), tileset, army, 16, 16, 1, true, c, error))
                    return false;
                out.Blit(c, i * 16, (army * 2 + half) * 16, true);
            }
    return true;
}

bool BuildExtras(const Art& art, int tileset, Canvas& out, std::string& error) {
    out = Canvas(304, 128);
    bool used[8][19] = {};
    auto place = [&](int code, const Canvas& c, bool doubleHeight) {
        int v = code - 900;
        int x = v % 20, y = v / 20 - (doubleHeight ? 1 : 0);
        out.Blit(c, x * 16, y * 16, true);
        for (int j = 0; j < c.height / 16; ++j)
            for (int i = 0; i < c.width / 16; ++i) used[y + j][x + i] = true;
    };
    // Single-cell extras; 923 stands two cells high.
    for (int code : {900, 901, 902, 920, 921, 923}) {
        bool tall = code == 923;
        Canvas c;
        if (!Render(art, "extra_" + std::to_string(code), tileset, 5, 16, tall ? 32 : 16, 1, true, c, error))
            return false;
        FillGround(art, tileset, c, tall ? 16 : 0, tall ? 32 : 16, false);
        place(code, c, tall);
    }
    // Large extras: one picture cut into pieces. The palette icon is drawn
    // on its own, or else is the picture at a quarter of its size.
    struct Large {
        int icon;
        int side;
        int topLeft;
    };
    static const Large larges[] = {{904, 3, 940}, {924, 3, 943}, {925, 3, 1000}, {926, 3, 1003}, {946, 4, 907},
                                   {966, 4, 987}, {986, 4, 991}, {1026, 4, 911}, {1046, 4, 995}};
    for (const auto& l : larges) {
        int size = l.side * 16;
        bool sea = l.icon == 1046;
        std::string name = "large_" + std::to_string(l.icon);
        Canvas big;
        if (!Render(art, name, tileset, 5, size, size, 2, true, big, error)) return false;
        FillGround(art, tileset, big, 0, size, sea);
        place(l.topLeft, big, false);
        bool tall = l.icon == 925 || l.icon == 1026;
        std::string iconName = "icon_" + std::to_string(l.icon);
        Canvas icon;
        if (art.sprites.Find(iconName)) {
            if (!Render(art, iconName, tileset, 5, 16, tall ? 32 : 16, 1, true, icon, error)) return false;
        } else {
            // the half-resolution grid, shrunk once more to a single cell
            Canvas plain;
            if (!Render(art, name, tileset, 5, size / 2, size / 2, 1, false, plain, error)) return false;
            Canvas small = size == 64 ? Half(plain) : Shrink(plain, 16);
            icon = Canvas(16, tall ? 32 : 16);
            icon.Blit(small, (16 - small.width) / 2, icon.height - 16 + (16 - small.height) / 2);
            AddOutline(icon, Ink(art, tileset));
        }
        FillGround(art, tileset, icon, tall ? 16 : 0, tall ? 32 : 16, sea);
        place(l.icon, icon, tall);
    }
    // Cells no extra uses show plain ground, so that any code of the sheet
    // draws a whole cell.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 19; ++x)
            if (!used[y][x]) {
                Canvas c(16, 16);
                FillGround(art, tileset, c, 0, 16, false);
                out.Blit(c, x * 16, y * 16, true);
            }
    return true;
}

}  // namespace artgen
