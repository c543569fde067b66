#include "palette/Page.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/tooltip.h>

#include "layout/Layout.h"
#include "palette/PaletteHost.h"
#include "render/Images.h"
#include "sprites/Sprites.h"
#include "ui/Translate.h"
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

Page::Page(wxWindow* parent, wxWindow* /*owner: it reaches the page through Attach*/, int id, const wxPoint& pos,
           const wxSize& size, long style, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name), m_sprites(Sprites::Shared()) {
    wxBitmap highlight = XpmToBitmap(images::NotebookSelectedXpm());
    m_highlight.SelectObject(highlight);
}

Page::~Page() { m_highlight.SelectObject(wxNullBitmap); }

void Page::Attach(PaletteHost* host) {
    m_host = host;
    Refresh();
}

void Page::SetContents(const edit::PalettePage& contents) {
    m_page = contents;
    Refresh();
}

bool Page::SetElement(int column, int row, Element tile) { return m_page.Put(column, row, tile); }

void Page::RefreshCurrent(int column, int row) {
    RefreshRect(HighlightRect(m_page.GetCurrentColumn(), m_page.GetCurrentRow()));
    RefreshRect(HighlightRect(column, row));
}

bool Page::UpdateCurrent(int column, int row) {
    const int column0 = m_page.GetCurrentColumn(), row0 = m_page.GetCurrentRow();
    if (!m_page.Choose(column, row)) return false;
    RefreshCurrent(column0, row0);
    return true;
}

bool Page::SetCurrent(Element tile) {
    const int column0 = m_page.GetCurrentColumn(), row0 = m_page.GetCurrentRow();
    const bool found = m_page.SetCurrent(tile);
    // A unit may have switched the army: every unit is drawn again.
    if (tile.IsUnitNonEmpty()) Refresh();
    if (found) RefreshCurrent(column0, row0);
    return found;
}

bool Page::ChangeArmy(int army) {
    m_page.ChangeArmy(army);
    Refresh();
    return true;
}

wxString Page::CellToolTip(int column, int row) const {
    // A name the catalogs hold (a terrain, an extra) in the user's language.
    return Tr(wxString::FromUTF8(m_page.CellName(column, row)));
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
    const wxRect highlight = HighlightRect(GetCurrentColumn(), GetCurrentRow());
    dc.Blit(highlight.x, highlight.y, highlight.width, highlight.height, &m_highlight, 0, 0, wxCOPY, false);
    // The switch of the army whose units the page shows stands pressed, on
    // the same sunken square.
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (!m_page.IsPressedSwitch(c, r)) continue;
            const wxRect pressed = HighlightRect(c, r);
            dc.Blit(pressed.x, pressed.y, pressed.width, pressed.height, &m_highlight, 0, 0, wxCOPY, false);
        }
    }
    if (!m_host) return;
    const int tileset = m_host->GetPaletteTileset();
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (!IsInUse(c, r)) continue;
            // Tall sprites stay inside their cell's square.
            dc.SetClippingRegion(CellBox(c, r));
            const wxPoint at = TilePosition(c, r);
            m_sprites->DrawTile(dc, at.x, at.y, tileset, GetElement(c, r));
            dc.DestroyClippingRegion();
        }
    }
}

void Page::EvMouse_LeftDown(wxMouseEvent& event) {
    int column = 0, row = 0;
    if (layout::PaletteCellAt(event.GetX(), event.GetY(), column, row)) {
        const int column0 = GetCurrentColumn(), row0 = GetCurrentRow();
        switch (m_page.ClickAt(column, row)) {
            case edit::PalettePage::Click::kArmySwitched: Refresh(); break;
            case edit::PalettePage::Click::kChosen: RefreshCurrent(column0, row0); break;
            case edit::PalettePage::Click::kNothing: break;
        }
        if (m_host) m_host->PaletteTileClicked();
    }
    event.Skip();
}
