#pragma once
// One tile code of a map cell and everything that can be asked about it:
// family, base kind, army, sprite position, large-extra geometry and the
// conversions to and from the legacy map types.

#include <array>
#include <string>

#include "model/TileCodes.h"

class Element {
public:
    Element() = default;
    // The stored code is `code` converted from `maptype` (ConvertFrom).
    Element(int code, int maptype = kMapTypeNative)  // NOLINT(google-explicit-constructor)
        : m_code(IsLegacyMapType(maptype) ? ConvertFrom(code, maptype) : code) {}

    int GetValue() const { return m_code; }
    bool SetValue(int code) {
        m_code = code;
        return true;
    }

    // Families.
    bool IsTerrain() const { return (m_code >= 0 && m_code <= 299) || m_code == codes::kNoTerrain; }
    bool IsBuilding() const { return m_code >= 300 && m_code <= 499; }
    bool IsUnit() const { return IsUnitNonEmpty() || m_code == codes::kNoUnit || m_code == codes::kEraser; }
    bool IsUnitNonEmpty() const { return m_code >= 500 && m_code <= 899; }
    bool IsExtra() const { return m_code >= 900 && m_code <= 1299; }
    bool IsBackground() const { return IsTerrain() || IsBuilding() || IsExtra(); }
    bool IsForeground() const { return IsUnit(); }

    // Base kind and the land/sea classification.
    Element Simplify() const;
    bool IsSea() const;
    bool IsLand() const;
    bool IsRiver() const;
    bool IsRoad() const;
    bool IsPipe() const;
    Element GetBase() const;  // sea when IsSea(), else plains
    Element GetNext() const;  // next variant of the same terrain kind

    // Armies.
    int GetArmy() const;
    bool ChangeArmy(int army);
    Element ChangeArmy(int army, Element) const;
    int ChangeArmy(int army, int) const;

    // Large extras.
    int GetSize() const;
    int GetTopLeft() const;
    bool GetLargeOffset(int& dx, int& dy) const;
    Element MakeFromLargeOffset(int dx, int dy) const;

    // Sprite sheet position, in 16-pixel cells.
    int GetX(bool adjust = false) const;
    int GetY(bool adjust = false) const;
    int GetDrawX() const { return GetX(false); }
    int GetDrawY() const { return GetY(true); }
    int GetSpritesheet() const;
    bool DoubleHeight() const;
    bool Drawable() const;

    bool operator==(Element other) const { return m_code == other.m_code; }
    bool operator!=(Element other) const { return m_code != other.m_code; }
    bool operator==(int code) const { return m_code == code; }
    bool operator!=(int code) const { return m_code != code; }

    // Map types and legacy conversions.
    static int HeaderToMaptype(const std::string& header);
    bool IsCompatible(int maptype) const;
    int ConvertTo(int maptype) const;
    static int ConvertFrom(int code, int maptype);

private:
    int m_code = 0;
};

namespace tile {

// Per-code classification bits, precomputed for the codes 0..1299 so that the
// hot loops of placement and drawing cost one table read per neighbour.
enum : unsigned char {
    kBackground = 1 << 0,
    kSea = 1 << 1,
    kLand = 1 << 2,
    kRiver = 1 << 3,
    kRoad = 1 << 4,
    kPipe = 1 << 5,
    kPipeBase = 1 << 6,  // base code exactly 16
    kShoal = 1 << 7,     // base code exactly 39
};

constexpr int kFlagTableSize = 1300;  // codes 0..1299
extern const std::array<unsigned char, kFlagTableSize> kFlagTable;

inline unsigned char Flags(int code) {
    if (static_cast<unsigned>(code) < static_cast<unsigned>(kFlagTableSize)) return kFlagTable[code];
    // The no-terrain marker is terrain and, being no sea kind, counts as land.
    if (code == codes::kNoTerrain) return kBackground | kLand;
    return 0;
}

int Base(int code);  // same as Element(code).Simplify().GetValue()

}  // namespace tile
