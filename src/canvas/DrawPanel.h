#pragma once
// The map canvas: a scrolled window that shows the main window's map at 16 x
// 16 pixels per cell from the sprite sheets of the map's tileset, and turns
// mouse input into edits.

#include <set>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/scrolwin.h>

#include "edit/Point.h"
#include "edit/Selection.h"
#include "model/Element.h"
#include "model/Map.h"

class FrameMain;

// Cells of the previews and the flood fill, and how the fill reached a cell
// (the editing core's types).
template <typename T>
using Point = edit::Point<T>;
using Direction = edit::Direction;

class DrawPanel : public wxScrolledWindow {
public:
    static constexpr int kSheets = 5;    // terrain, building, unit, extra, misc
    static constexpr int kTilesets = 6;  // Normal, Snow, Desert, Wasteland, BD1, BD2
    static constexpr int kMiscSheet = 4;

    DrawPanel(wxWindow* parent, wxWindow* frame, int id, const wxPoint& pos, const wxSize& size, long style,
              const wxString& name);
    ~DrawPanel() override;

    // Rendering (DrawPanel.cpp).
    bool DrawElement(wxDC& dc, int x, int y, int tileset, Element tile, bool seaEdges, bool inSelection);
    bool DrawMap(wxDC& dc);
    bool RefreshSelection(int border);
    // Invalidates every cell rectangle the floating selection reported.
    void RefreshSelectionChanges();
    void EvPaint(wxPaintEvent& event);
    void EvFocus_Kill(wxFocusEvent& event);

    // Tools (DrawPanelTools.cpp).
    int GetMode() const { return m_mode; }
    bool SetMode(int mode);
    void EvMouse(wxMouseEvent& event);
    bool SetElement(int x, int y, Element tile, bool ctrl, bool shift);
    bool FillPoint(int x, int y, Element key, Direction direction, std::set<Point<int>>& region);

    // Selection, clipboard and transforms (DrawPanelSelection.cpp).
    bool HasSelection() const { return m_selection.Exists(); }
    bool Select(int x, int y, int width, int height);
    bool SetSelection();
    bool EraseSelection();
    bool EraseSelectionOnChange();
    bool DeleteUnits(int id);
    bool CancelSelection(bool apply, bool erase);
    bool CutCopy(int id);
    bool Paste(int id);
    bool SelectAll(int id);
    bool Flip(int id);
    bool Rotate(int id);

    // The styled cursor: the erase step that starts every mouse event and
    // the draw step that ends it. Both do nothing unless styled cursors are
    // on.
    bool EraseCursor(const wxMouseEvent& event);
    // Invalidates the window strip of a preview cell: the cell and the one
    // above it.
    void InvalidateStrip(const Point<int>& cell);
    bool DrawCursor(const wxMouseEvent& event, Element current);

    // Sprite sources, [sheet][tileset].
    wxMemoryDC m_sprites[kSheets][kTilesets];
    wxSize m_spriteSize[kSheets][kTilesets];
    std::vector<bool> m_opaqueCells[kSheets][kTilesets];  // per 16 x 16 cell, row by row

    // Pointer and cursor.
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    int m_lastCursorSize = 1;

    // Tool state.
    int m_mode = 21;
    bool m_dragActive = false;
    int m_dragStartX = 0;
    int m_dragStartY = 0;
    int m_dragCurrentX = 0;
    int m_dragCurrentY = 0;
    std::set<Point<int>> m_preview;

    // The floating selection. The editing core keeps its state and tiles and
    // changes the map; the canvas draws it and turns mouse events into calls.
    edit::FloatingSelection m_selection;

    FrameMain* m_frame = nullptr;

private:
    // Whether the mask leaves the whole source rectangle opaque.
    bool IsOpaque(int sheet, int tileset, int srcX, int srcY, int w, int h) const;
    bool BlitSprite(wxDC& dc, int x, int y, int sheet, int tileset, int srcX, int srcY, int w, int h);

    wxDECLARE_EVENT_TABLE();
};
