#pragma once
// The canvas's styled cursor: a frame around the cell under the pointer
// (around the whole footprint of a large extra with the pencil) and a pointer
// icon that shows whether the current tile may be placed there, drawn from
// the misc sprite sheet over the canvas's picture. The canvas places it at
// the end of every mouse event and takes it away at the start of the next;
// each returns the window area to repaint, and the canvas's paint draws the
// placed cursor last. Nothing is placed unless styled cursors are on.

#include <memory>

#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

#include "edit/Point.h"
#include "layout/Cursor.h"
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

    // Places the cursor for the cell whose top-left window pixel is `cell`,
    // the pointer at window position `pointer`, and returns the window area
    // it covers. A cursor placed before is replaced.
    wxRect Place(edit::Point<int> cell, int cellSize, edit::Point<int> pointer, const Look& look);
    // Takes the placed cursor away and returns the window area it covered
    // (empty when none was placed).
    wxRect Remove();
    // The window area the placed cursor covers (empty when none is placed).
    wxRect Area() const { return m_placed ? m_area : wxRect(); }
    // Draws the placed cursor on `dc` (a paint of the window, or the window
    // itself); nothing when none is placed.
    void Paint(wxDC& dc) const;

private:
    std::shared_ptr<Sprites> m_sprites;
    bool m_placed = false;
    Look m_look;
    int m_cellSize = 16;
    bool m_eraser = false;  // the eraser's icon
    int m_frameCells = 1;   // the cells a side the frame surrounds
    layout::CursorRects m_rects;
    wxRect m_area;  // everything the placed cursor may cover
};
