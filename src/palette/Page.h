#pragma once
// One page of the tile palette on the screen: it draws its page of the
// palette (edit/Palette.h), the current tile on a sunken highlight square,
// and turns clicks into the page's choices.

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include "edit/Palette.h"
#include "layout/Layout.h"
#include "model/Element.h"

class PaletteHost;
class Sprites;

class Page : public wxWindow {
public:
    static constexpr int kColumns = edit::PalettePage::kColumns;
    static constexpr int kRows = edit::PalettePage::kRows;
    static_assert(kColumns == layout::kPaletteColumns && kRows == layout::kPaletteRows);

    Page(wxWindow* parent, wxWindow* owner, int id, const wxPoint& pos, const wxSize& size, long style,
         const wxString& name);
    ~Page() override;

    // Connects the page to the window that owns it. Until then the page
    // shows no tiles and ignores clicks.
    void Attach(PaletteHost* host);

    // The page shows these contents from now on.
    void SetContents(const edit::PalettePage& contents);

    // The page's choices (edit::PalettePage), redrawn where they change.
    bool SetElement(int column, int row, Element tile);
    bool UpdateCurrent(int column, int row);
    Element GetCurrent() const { return m_page.GetCurrent(); }
    bool SetCurrent(Element tile);
    bool ChangeArmy(int army);

    // The tile shown in a cell, and whether the cell is in use.
    Element GetElement(int column, int row) const { return m_page.GetElement(column, row); }
    bool IsInUse(int column, int row) const { return m_page.IsInUse(column, row); }
    int GetCurrentColumn() const { return m_page.GetCurrentColumn(); }
    int GetCurrentRow() const { return m_page.GetCurrentRow(); }

    // Geometry in page pixels.
    static wxPoint TilePosition(int column, int row) {
        const Rect r = layout::PaletteTile(column, row);
        return wxPoint(r.x, r.y);
    }
    static wxRect HighlightRect(int column, int row) {
        const Rect r = layout::PaletteHighlight(column, row);
        return wxRect(r.x, r.y, r.width, r.height);
    }

    static wxRect CellBox(int column, int row) {
        const Rect r = layout::PaletteCellBox(column, row);
        return wxRect(r.x, r.y, r.width, r.height);
    }

    // Whether a click on the cell switches the army of the page's units
    // rather than choosing it: a building while the current tile is a unit
    // (the cities of the Unit page).
    bool IsArmySwitch(int column, int row) const { return m_page.IsArmySwitch(column, row); }
    // The army of the units the page shows, -1 for a page without units.
    int GetUnitArmy() const { return m_page.GetUnitArmy(); }

    // The tooltip of a cell: the name of its tile ("Units of Vantor" for an
    // army switch), empty for a cell not in use. The page shows it while
    // the pointer rests on the cell.
    wxString CellToolTip(int column, int row) const;

    void EvPaint(wxPaintEvent& event);
    void EvMouse_LeftDown(wxMouseEvent& event);
    void EvMouse_Motion(wxMouseEvent& event);

private:
    // Shows the tooltip of the cell at page pixel (x, y), none off the tiles.
    void UpdateToolTip(int x, int y);

    // Draws the page's picture in `area`: the highlight squares and the
    // tiles over them.
    void DrawPicture(wxDC& dc, const wxRect& area);

    // Redraws the highlight squares of the current cell before and after a
    // choice.
    void RefreshCurrent(int column, int row);

    edit::PalettePage m_page;
    PaletteHost* m_host = nullptr;
    std::shared_ptr<Sprites> m_sprites;
    wxMemoryDC m_highlight;
    // What the page shows, drawn for the tileset m_pictureTileset; stale
    // once the tiles or the army changed; its parts to draw again after a
    // change of the current cell.
    wxBitmap m_picture;
    wxMemoryDC m_pictureDC;  // drawing on m_picture
    std::vector<wxRect> m_pictureParts;
    int m_pictureTileset = -1;
    bool m_pictureStale = true;

    wxDECLARE_EVENT_TABLE();
};
