#pragma once
// One page of the tile palette: a fixed 7 x 9 grid of tiles, one of which is
// current and shown on a sunken highlight square.

#include <memory>

#include <wx/dcmemory.h>
#include <wx/window.h>

#include "layout/Layout.h"
#include "model/Element.h"

class PaletteHost;
class Sprites;

class Page : public wxWindow {
public:
    static constexpr int kColumns = layout::kPaletteColumns;
    static constexpr int kRows = layout::kPaletteRows;

    Page(wxWindow* parent, wxWindow* owner, int id, const wxPoint& pos, const wxSize& size, long style,
         const wxString& name);
    ~Page() override;

    // Connects the page to the window that owns it. Until then the page
    // shows no tiles and ignores clicks.
    void Attach(PaletteHost* host);

    bool SetElement(int column, int row, Element tile);
    bool UpdateCurrent(int column, int row);
    Element GetCurrent() const;
    bool SetCurrent(Element tile);
    bool ChangeArmy(int army);

    // The tile shown in a cell, and whether the cell is in use.
    Element GetElement(int column, int row) const { return m_cells[column][row]; }
    bool IsInUse(int column, int row) const { return m_inUse[column][row]; }
    int GetCurrentColumn() const { return m_currentColumn; }
    int GetCurrentRow() const { return m_currentRow; }

    // Geometry in page pixels.
    static wxPoint TilePosition(int column, int row) {
        const layout::PixelRect r = layout::PaletteTile(column, row);
        return wxPoint(r.x, r.y);
    }
    static wxRect HighlightRect(int column, int row) {
        const layout::PixelRect r = layout::PaletteHighlight(column, row);
        return wxRect(r.x, r.y, r.width, r.height);
    }

    static wxRect CellBox(int column, int row) {
        const layout::PixelRect r = layout::PaletteCellBox(column, row);
        return wxRect(r.x, r.y, r.width, r.height);
    }

    // Whether a click on the cell switches the army of the page's units
    // rather than choosing it: a building while the current tile is a unit
    // (the cities of the Unit page).
    bool IsArmySwitch(int column, int row) const;
    // The army of the units the page shows, -1 for a page without units.
    int GetUnitArmy() const;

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

    Element m_cells[kColumns][kRows];
    bool m_inUse[kColumns][kRows];
    int m_currentColumn = 0;
    int m_currentRow = 0;
    PaletteHost* m_host = nullptr;
    std::shared_ptr<Sprites> m_sprites;
    wxMemoryDC m_highlight;

    wxDECLARE_EVENT_TABLE();
};
