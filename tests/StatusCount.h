#pragma once
// The count one cell of the status report stands for, found by a scan of
// the whole map for that cell alone: the oracle the report's one-pass
// counting is tested and measured against.

#include "edit/StatusReport.h"
#include "model/Map.h"
#include "model/TileCodes.h"

namespace status {

// `probe` names what is counted and `army` whose (a negative army with a
// building probe: the property total; the pipe seam 226 and the missile
// silo 350 ignore the army).
inline int Count(const Map& map, Element probe, int army) {
    const int w = map.GetWidth(), h = map.GetHeight();
    int count = 0;
    if (probe.IsUnit()) {
        if (army == kNeutral) return 0;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                const Element f = map.GetForeground(x, y);
                if (f.IsUnitNonEmpty() && f.GetArmy() == army) ++count;
            }
        return count;
    }
    if (probe == codes::kPipeSeam || probe == codes::kMissileSilo) {
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (map.GetBackground(x, y).Simplify() == probe) ++count;
        return count;
    }
    if (probe.IsBuilding() && army < 0) {
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                const Element b = map.GetBackground(x, y);
                if (b.IsBuilding() || b == codes::kPipeSeam) ++count;
            }
        return count;
    }
    const Element target = probe.ChangeArmy(army, Element());
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (map.GetBackground(x, y) == target) ++count;
    return count;
}

}  // namespace status
