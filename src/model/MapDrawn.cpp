// Drawn variants one cell at a time: the picture of a cell follows from the
// background of its neighbours.

#include "model/DrawnShapes.h"
#include "model/Map.h"

using namespace codes;  // tile codes by name; tile:: holds the classification flags
using namespace drawn;

bool Map::IsPipeForDrawing(int x, int y) const {
    const Element here = GetBackground(x, y);
    if (here.IsPipe()) return true;
    if (tile::Base(here.GetValue()) == kBrokenSeam) return AllowPlacement(x, y, Element(kPipeSeam), false);
    return false;
}

namespace {

// Mask of the orthogonal neighbours whose flags have `flag`.
inline int SideMask(unsigned char n, unsigned char s, unsigned char w, unsigned char e, unsigned char flag) {
    return ((n & flag) ? kN : 0) | ((s & flag) ? kS : 0) | ((w & flag) ? kW : 0) | ((e & flag) ? kE : 0);
}

}  // namespace

bool Map::UpdateDrawElement(int x, int y) {
    if (!Contains(x, y)) return false;
    m_backgroundDraw.Set(x, y, Element(DeriveCode(x, y)));
    return true;
}

// The drawn code of the cell (x, y), which must lie inside the map, one
// neighbour at a time.
int Map::DeriveCode(int x, int y) {
    const int b = m_background.Get(x, y).GetValue();
    // Codes that draw as stored need no neighbours.
    switch (b) {
        case kRoad:
        case kBridge:
        case kRiver:
        case kPipe:
        case kShoal:
        case kSea:
        case kMountain:
        case kBrokenSeam:
        case kPipeSeam: break;
        default: return b;
    }
    if (b == kBridge) return kBridge;
    if (b == kMountain) return kMountainDrawn;
    if (b == kPipe) {
        const int m = (IsPipeForDrawing(x, y - 1) ? kN : 0) | (IsPipeForDrawing(x, y + 1) ? kS : 0) |
                      (IsPipeForDrawing(x - 1, y) ? kW : 0) | (IsPipeForDrawing(x + 1, y) ? kE : 0);
        return kPipeShapes[m];
    }
    const unsigned char fn = FlagsAt(x, y - 1);
    const unsigned char fs = FlagsAt(x, y + 1);
    const unsigned char fw = FlagsAt(x - 1, y);
    const unsigned char fe = FlagsAt(x + 1, y);
    const bool plainNS = (fn & fs & tile::kPipeBase) != 0;
    switch (b) {
        case kRoad: return kRoadShapes[SideMask(fn, fs, fw, fe, tile::kRoad)];
        case kRiver: return kRiverShapes[SideMask(fn, fs, fw, fe, tile::kRiver)];
        case kPipeSeam: return plainNS ? kPipeSeamNorthSouth : kPipeSeam;
        case kBrokenSeam:
            return BrokenSeamShape(SideMask(fn, fs, fw, fe, tile::kPipe), SideMask(fn, fs, fw, fe, tile::kPipeBase));
        case kShoal: return ShoalShape(SideMask(fn, fs, fw, fe, tile::kLand), SideMask(fn, fs, fw, fe, tile::kShoal));
        default: {  // kSea
            const int enclosed = kSeaEnclosures[SideMask(fn, fs, fw, fe, tile::kLand)];
            if (enclosed != 0) return enclosed;
            // A mouth needs a river-like neighbour.
            if (!((fn | fs | fw | fe) & tile::kRiver)) return kSea;
            return DeriveMouth(x, y);
        }
    }
}

// River mouths for the sea cell (x, y): a straight river running head-on
// into open water. The river cell's own drawn code is derived and stored on
// the way.
int Map::DeriveMouth(int x, int y) {
    auto sea = [&](int dx, int dy) { return (FlagsAt(x + dx, y + dy) & tile::kSea) != 0; };
    auto river = [&](int dx, int dy) { return (FlagsAt(x + dx, y + dy) & tile::kRiver) != 0; };
    auto shape = [&](int dx, int dy) {
        // Read straight from the drawn grid: this also runs while a waiting
        // drawn grid is derived.
        if (!UpdateDrawElement(x + dx, y + dy)) return int{kSea};
        return m_backgroundDraw.Get(x + dx, y + dy).GetValue();
    };
    return MouthShape(river, sea, shape);
}
