#pragma once
// The canvas's styled cursor: a frame around the cell under the pointer
// (around the whole footprint of a large extra with the pencil) and a pointer
// icon that shows whether the current tile may be placed there, drawn from
// the misc sprite sheet directly on the window. It belongs to no paint: the
// erase step at the start of every mouse event repaints what the last
// cursor may cover, the draw step at its end draws the new one. Both do
// nothing unless styled cursors are on.

#include <memory>

#include <wx/window.h>

#include "edit/Point.h"
#include "model/Element.h"

class Sprites;

class StyledCursor {
public:
    explicit StyledCursor(std::shared_ptr<Sprites> sprites);

    // Whether styled cursors are on (a preference read at start-up); while
    // they are, the system pointer is hidden over `window`.
    static bool IsOn();
    static void HideSystemPointer(wxWindow& window);

    // What the cursor shows for the current tile.
    struct Look {
        Element tile;
        bool pencil = true;    // the pencil draws the frame of a large extra whole
        bool refused = false;  // the tile may not be placed there with the tool
        int tileset = 0;       // the map's, for the misc sheet
    };

    // Repaints (at once) what the cursor drawn for the cell whose top-left
    // window pixel is `cell` may cover.
    void Erase(wxWindow& window, edit::Point<int> cell, int cellSize);
    // Draws the cursor for the cell whose top-left window pixel is `cell`,
    // the pointer at window position `pointer`, after the pending repaints.
    void Draw(wxWindow& window, edit::Point<int> cell, int cellSize, edit::Point<int> pointer, const Look& look);

private:
    std::shared_ptr<Sprites> m_sprites;
    int m_lastSize = 1;  // the size of the tile the cursor was last drawn for
};
