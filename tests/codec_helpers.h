#pragma once
// Helpers shared by the map file tests: hand-built file bytes and small maps
// drawn as text rows.

#include <cstdint>
#include <string>
#include <vector>

#include "model/Map.h"

namespace codec_test {

using Bytes = std::vector<std::uint8_t>;

// Builds expected file contents byte by byte, independently of the codec.
class ByteBuilder {
public:
    ByteBuilder& Text(const std::string& s) {
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    ByteBuilder& U8(int v) {
        m_bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    ByteBuilder& U16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    ByteBuilder& U32(std::uint32_t v) { return U16(static_cast<int>(v & 0xFFFF)).U16(static_cast<int>(v >> 16)); }
    ByteBuilder& Repeat16(int v, int count) {
        for (int i = 0; i < count; ++i) U16(v);
        return *this;
    }
    ByteBuilder& String(const std::string& s) { return U32(static_cast<std::uint32_t>(s.size())).Text(s); }
    const Bytes& Get() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// Terrain and buildings by character.
inline int TerrainCode(char c) {
    switch (c) {
        case '.': return 0;    // plains
        case '=': return 1;    // road
        case 'r': return 3;    // river
        case '~': return 60;   // sea
        case 'F': return 90;   // woods
        case 'M': return 150;  // mountain
        case 'p': return 16;   // pipe
        case 'C': return 351;  // neutral city
        case 'c': return 311;  // army-1 city
        case 'H': return 300;  // army-0 HQ
        case 'P': return 304;  // army-0 port
        default: return 0;
    }
}

// Units by character; '.' is no unit.
inline int UnitCode(char c) {
    switch (c) {
        case 'i': return 500;  // army-0 infantry
        case 't': return 501;  // army-0 ground vehicle
        case 'b': return 507;  // army-0 deep-water vessel
        case 'a': return 545;  // army-1 aircraft
        default: return codes::kNoUnit;
    }
}

// A map drawn as rows of characters: terrain rows and, optionally, unit
// rows of the same shape. Cells are stored without the placement rules.
inline Map DrawMap(const std::vector<std::string>& terrain, const std::vector<std::string>& units = {}) {
    const int h = static_cast<int>(terrain.size());
    const int w = static_cast<int>(terrain[0].size());
    Map map(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) map.SetBackground(x, y, Element(TerrainCode(terrain[y][x])), false);
    }
    for (int y = 0; y < static_cast<int>(units.size()); ++y) {
        for (int x = 0; x < w; ++x) map.SetForeground(x, y, Element(UnitCode(units[y][x])));
    }
    return map;
}

}  // namespace codec_test
