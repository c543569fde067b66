/*
 * Finds a place for the overview window within a given area. PlaceOverview first tries the four
 * sides of the owner window and takes the first that fits whole; failing that, it weighs six
 * places along the area's left and right edges by what each would hide. The rectangle helpers
 * above it do the sliding and measuring.
 */
#include "layout/Placement.h"

#include <algorithm>

namespace layout {

namespace {

// One coordinate of a window of length `length` moved into [start, start + span).
int KeepInsideAxis(int at, int length, int start, int span) {
    // std::clamp needs its lower bound not to exceed its upper one, so a window too long for the
    // span is pinned to the start instead.
    if (length >= span) return start;
    return std::clamp(at, start, start + span - length);
}

}  // namespace

bool Intersects(const Rect& a, const Rect& b) { return OverlapArea(a, b) > 0; }

long long OverlapArea(const Rect& a, const Rect& b) {
    const long long w = std::min<long long>(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long h = std::min<long long>(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Both sides must be positive: rectangles apart on both axes give two negative lengths, whose
    // product would look like an overlap. Touching edges give 0.
    return w > 0 && h > 0 ? w * h : 0;
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

Rect KeepInside(const Rect& window, const Rect& area) {
    return {KeepInsideAxis(window.x, window.width, area.x, area.width),
            KeepInsideAxis(window.y, window.height, area.y, area.height), window.width, window.height};
}

Rect PlaceOverview(const OverviewPlacementInput& in) {
    const int w = in.width, h = in.height;
    const Rect& o = in.owner;
    // Beside the main window: the coordinate along its edge slides into the
    // area; the one across it must fit as it is.
    const Rect beside[] = {
        {o.x + o.width + kOverviewGap, KeepInsideAxis(o.y, h, in.area.y, in.area.height), w, h},
        {o.x - kOverviewGap - w, KeepInsideAxis(o.y, h, in.area.y, in.area.height), w, h},
        {KeepInsideAxis(o.x, w, in.area.x, in.area.width), o.y + o.height + kOverviewGap, w, h},
        {KeepInsideAxis(o.x, w, in.area.x, in.area.width), o.y - kOverviewGap - h, w, h},
    };
    // Contains also turns down a window larger than the area, which KeepInsideAxis leaves sticking
    // out.
    for (const Rect& r : beside)
        if (Contains(in.area, r) && !Intersects(r, o)) return r;

    const int left = in.area.x, top = in.area.y;
    const int right = in.area.x + in.area.width - w, bottom = in.area.y + in.area.height - h;
    const int aboveStatus = in.status.y - h;
    const Rect corners[] = {
        KeepInside({right, bottom, w, h}, in.area), KeepInside({right, aboveStatus, w, h}, in.area),
        KeepInside({left, bottom, w, h}, in.area),  KeepInside({left, aboveStatus, w, h}, in.area),
        KeepInside({right, top, w, h}, in.area),    KeepInside({left, top, w, h}, in.area),
    };
    // What a place hides, the gravest first.
    auto hidden = [&in](const Rect& r) {
        // Compared in order, not summed: hiding one pixel of the palette outweighs hiding the
        // whole status rectangle.
        struct Hidden {
            long long palette, status, canvas;
            bool operator<(const Hidden& o) const {
                if (palette != o.palette) return palette < o.palette;
                if (status != o.status) return status < o.status;
                return canvas < o.canvas;
            }
        };
        return Hidden{OverlapArea(r, in.palette), OverlapArea(r, in.status), OverlapArea(r, in.canvas)};
    };
    const Rect* best = &corners[0];
    // The strict comparison lets the earlier entry win a tie, so the bottom right corner is
    // preferred.
    for (const Rect& r : corners)
        if (hidden(r) < hidden(*best)) best = &r;
    return *best;
}

}  // namespace layout
