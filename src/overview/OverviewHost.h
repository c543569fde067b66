#pragma once
// What the overview window needs from the window that owns it: the map it
// shows, where the canvas looks, and a way to make the canvas look elsewhere.

#include "model/Map.h"
#include "render/Overview.h"

class OverviewHost {
public:
    // The map the miniature shows.
    virtual const Map& GetOverviewMap() = 0;
    // The part of the map the canvas shows, in canvas pixels (16 per cell).
    virtual Rect GetVisibleArea() = 0;
    // Scrolls the canvas so that cell (x, y) lies as near the middle of its
    // view as the map allows.
    virtual void ShowCell(int x, int y) = 0;
    // The user closed the overview window; the owner destroys it.
    virtual void OverviewClosed() = 0;

protected:
    ~OverviewHost() = default;
};
