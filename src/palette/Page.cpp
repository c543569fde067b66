#include "palette/Page.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/tooltip.h>

#include "layout/Layout.h"
#include "model/TileNames.h"
#include "palette/PaletteHost.h"
#include "render/Images.h"
#include "sprites/Sprites.h"
#include "ui/XpmImages.h"

// clang-format off
wxBEGIN_EVENT_TABLE(Page, wxWindow)
    EVT_PAINT(Page::EvPaint)
    EVT_LEFT_DOWN(Page::EvMouse_LeftDown)
    EVT_LEFT_DCLICK(Page::EvMouse_LeftDown)
    EVT_MOTION(Page::EvMouse_Motion)
    EVT_ENTER_WINDOW(Page::EvMouse_Motion)
wxEND_EVENT_TABLE()
// clang-format on

Page::Page(wxWindow* parent, wxWindow* owner, int id, const wxPoint& pos, const wxSize& size, long style,
           const wxString& name)
    : wxWindow(parent, id, pos, size, style, name), m_sprites(Sprites::Shared()) {
    (void)owner;  // the owner reaches the page through Attach
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            m_cells[c][r] = Element(0);
            m_inUse[c][r] = false;
        }
    }
    wxBitmap highlight = XpmToBitmap(images::NotebookSelectedXpm());
    m_highlight.SelectObject(highlight);
}

Page::~Page() { m_highlight.SelectObject(wxNullBitmap); }

void Page::Attach(PaletteHost* host) {
    m_host = host;
    Refresh();
}

bool Page::SetElement(int column, int row, Element tile) {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return false;
    m_cells[column][row] = tile;
    m_inUse[column][row] = true;
    if (!m_inUse[m_currentColumn][m_currentRow]) {
        m_currentColumn = column;
        m_currentRow = row;
    }
    return true;
}

bool Page::UpdateCurrent(int column, int row) {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return false;
    if (!m_inUse[column][row]) return false;
    const wxRect before = HighlightRect(m_currentColumn, m_currentRow);
    RefreshRect(before);
    m_currentColumn = column;
    m_currentRow = row;
    const wxRect after = HighlightRect(column, row);
    RefreshRect(after);
    return true;
}

Element Page::GetCurrent() const {
    const Element tile = m_cells[m_currentColumn][m_currentRow];
    // The eraser draws "no unit".
    if (tile == codes::kEraser) return Element(codes::kNoUnit);
    return tile;
}

bool Page::SetCurrent(Element tile) {
    if (tile == codes::kNoUnit) tile = Element(codes::kEraser);
    if (tile.IsUnitNonEmpty()) ChangeArmy(tile.GetArmy());
    if (tile.IsTerrain() || tile.IsExtra()) tile = tile.Simplify();
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (m_inUse[c][r] && m_cells[c][r] == tile) return UpdateCurrent(c, r);
        }
    }
    return false;
}

bool Page::ChangeArmy(int army) {
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (m_cells[c][r].IsUnitNonEmpty()) m_cells[c][r].ChangeArmy(army);
        }
    }
    Refresh();
    return true;
}

bool Page::IsArmySwitch(int column, int row) const {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows || !m_inUse[column][row]) return false;
    return m_cells[column][row].IsBuilding() && GetCurrent().IsUnit();
}

int Page::GetUnitArmy() const {
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (m_inUse[c][r] && m_cells[c][r].IsUnitNonEmpty()) return m_cells[c][r].GetArmy();
    return -1;
}

wxString Page::CellToolTip(int column, int row) const {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows || !m_inUse[column][row]) return wxString();
    // A switch names what it switches to, not the building it shows.
    if (IsArmySwitch(column, row))
        return wxString::FromUTF8("Units of " + tile::ArmyName(m_cells[column][row].GetArmy()));
    return wxString::FromUTF8(tile::Name(m_cells[column][row]));
}

void Page::UpdateToolTip(int x, int y) {
    int column = 0, row = 0;
    const wxString tip = layout::PaletteCellAt(x, y, column, row) ? CellToolTip(column, row) : wxString();
    if (tip.empty()) {
        if (GetToolTip()) UnsetToolTip();
    } else if (GetToolTipText() != tip) {
        SetToolTip(tip);
    }
}

void Page::EvMouse_Motion(wxMouseEvent& event) {
    UpdateToolTip(event.GetX(), event.GetY());
    event.Skip();
}

void Page::EvPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxRect highlight = HighlightRect(m_currentColumn, m_currentRow);
    dc.Blit(highlight.x, highlight.y, highlight.width, highlight.height, &m_highlight, 0, 0, wxCOPY, false);
    // The switch of the army whose units the page shows stands pressed, on
    // the same sunken square.
    const int army = GetUnitArmy();
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (army < 0 || !IsArmySwitch(c, r) || m_cells[c][r].GetArmy() != army) continue;
            const wxRect pressed = HighlightRect(c, r);
            dc.Blit(pressed.x, pressed.y, pressed.width, pressed.height, &m_highlight, 0, 0, wxCOPY, false);
        }
    }
    if (!m_host) return;
    const int tileset = m_host->GetPaletteTileset();
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (!m_inUse[c][r]) continue;
            // Tall sprites stay inside their cell's square.
            dc.SetClippingRegion(CellBox(c, r));
            const wxPoint at = TilePosition(c, r);
            m_sprites->DrawTile(dc, at.x, at.y, tileset, m_cells[c][r]);
            dc.DestroyClippingRegion();
        }
    }
}

void Page::EvMouse_LeftDown(wxMouseEvent& event) {
    int column = 0, row = 0;
    if (layout::PaletteCellAt(event.GetX(), event.GetY(), column, row)) {
        const Element clicked = m_cells[column][row];
        if (GetCurrent().IsUnit() && m_inUse[column][row] && clicked.IsBuilding()) {
            ChangeArmy(clicked.GetArmy());
        } else {
            UpdateCurrent(column, row);
        }
        if (m_host) m_host->PaletteTileClicked();
    }
    event.Skip();
}
