#pragma once
// Where top-level windows go on the screen: the main window kept inside the
// display's work area, and the overview placed where it hides neither the
// map nor the palette. Plain arithmetic on screen rectangles; the window
// classes gather them from the toolkit and move the windows.

#include "layout/Layout.h"

namespace layout {

// Whether two rectangles share a pixel, and how many they share.
bool Intersects(const Rect& a, const Rect& b);
long long OverlapArea(const Rect& a, const Rect& b);
// Whether `inner` lies wholly inside `outer`.
bool Contains(const Rect& outer, const Rect& inner);

// `window` moved as little as possible to lie inside `area`, its size kept.
// A window wider or higher than the area starts at the area's left or top
// edge, so that its title and menus stay reachable.
Rect KeepInside(const Rect& window, const Rect& area);

// What the overview's placement looks at, in screen pixels: the work area,
// the main window's outer rectangle, the parts of it that should stay
// visible, and the overview's outer size.
struct OverviewPlacementInput {
    Rect area;
    Rect owner;
    Rect canvas;
    Rect palette;
    Rect status{};  // the status bar, with the pointer's cell
    int width = 0;
    int height = 0;
};

// Gap between the main window and the overview beside it.
constexpr int kOverviewGap = 8;

// The overview's outer rectangle. Beside the main window where the work
// area has room for it: right of it, else left of it, else below, else
// above, each time as close to the main window's top or left edge as the
// area allows. Where none fits, in a corner of the work area, or with its
// bottom edge on the status bar's top edge instead of the area's: the place
// that hides the least of the palette, then of the status bar, then of the
// canvas, the bottom right corner (the one far from where windows open)
// winning ties.
Rect PlaceOverview(const OverviewPlacementInput& in);

}  // namespace layout
