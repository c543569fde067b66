#pragma once
// Colour ramps, grid legend and pixel-grid sprites read from resources/.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "Canvas.h"

namespace artgen {

using Ramp = std::array<Pixel, 4>;

class Palette {
public:
    bool Load(const std::string& path, std::string& error);

    // The ramp `name` as seen by `tileset` (its overrides first, then the
    // defaults). "army" resolves to "army<N>" of the given army.
    const Ramp& Get(const std::string& name, int tileset, int army = 0) const;
    Pixel Shade(const std::string& name, int shade, int tileset, int army = 0) const {
        return Get(name, tileset, army)[static_cast<size_t>(shade < 0 ? 0 : shade > 3 ? 3 : shade)];
    }
    // The colour a grid character paints; kClear for '.' and ' '.
    bool Legend(char c, int tileset, int army, Pixel& out) const;
    bool HasTileset(int tileset) const { return m_tileset.count(tileset) != 0; }

private:
    std::map<std::string, Ramp> m_global;
    std::map<int, std::map<std::string, Ramp>> m_tileset;
    std::map<char, std::pair<std::string, int>> m_legend;
};

struct Sprite {
    std::string name;
    std::vector<std::string> rows;
    int Width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int Height() const { return static_cast<int>(rows.size()); }
};

class SpriteBook {
public:
    bool LoadFile(const std::string& path, std::string& error);
    const Sprite* Find(const std::string& name) const;

private:
    std::map<std::string, Sprite> m_sprites;
};

// Paints a sprite's grid with the legend colours of a tileset and army.
bool Paint(const Sprite& sprite, const Palette& palette, int tileset, int army, Canvas& out, std::string& error);

}  // namespace artgen
