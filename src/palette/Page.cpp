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
    // The bitmap stays selected for the page's whole life, so that a paint only has to copy from
    // it. The destructor takes it out again before the DC goes.
    m_highlight.SelectObject(highlight);
}

Page::~Page() {
    m_highlight.SelectObject(wxNullBitmap);
    m_pictureDC.SelectObject(wxNullBitmap);
}

void Page::Attach(PaletteHost* host) {
    m_host = host;
    m_pictureStale = true;
    Refresh();
}

void Page::SetContents(const edit::PalettePage& contents) {
    m_page = contents;
    m_pictureStale = true;
    Refresh();
}

bool Page::SetElement(int column, int row, Element tile) {
    m_pictureStale = true;
    return m_page.Put(column, row, tile);
}

void Page::RefreshCurrent(int column, int row) {
    for (const wxRect& part :
         {HighlightRect(m_page.GetCurrentColumn(), m_page.GetCurrentRow()), HighlightRect(column, row)}) {
        m_pictureParts.push_back(part);
        RefreshRect(part);
    }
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
    if (tile.IsUnitNonEmpty()) {
        m_pictureStale = true;
        Refresh();
    }
    if (found) RefreshCurrent(column0, row0);
    return found;
}

bool Page::ChangeArmy(int army) {
    m_page.ChangeArmy(army);
    m_pictureStale = true;
    Refresh();
    return true;
}

wxString Page::CellToolTip(int column, int row) const { return Tr(m_page.CellPhrase(column, row)); }

void Page::UpdateToolTip(int x, int y) {
    int column = 0, row = 0;
    const wxString tip = layout::PaletteCellAt(x, y, column, row) ? CellToolTip(column, row) : wxString();
    if (tip.empty()) {
        if (GetToolTip()) UnsetToolTip();
    } else if (GetToolTipText() != tip) {
        // Set only when the text differs, so moving the pointer within one cell leaves its tip
        // alone.
        SetToolTip(tip);
    }
}

void Page::EvMouse_Motion(wxMouseEvent& event) {
    UpdateToolTip(event.GetX(), event.GetY());
    event.Skip();
}

void Page::EvPaint(wxPaintEvent&) {
    // The page is drawn from its picture, which is drawn again only when
    // what it shows changed: the tileset, the tiles or the army of the
    // units, or, in the squares of the current cell before and after a
    // choice, when the current cell changed.
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    const int tileset = m_host ? m_host->GetPaletteTileset() : -1;
    const bool whole =
        m_pictureStale || !m_picture.IsOk() || m_picture.GetSize() != size || tileset != m_pictureTileset;
    if (whole) {
        // Clear where the page shows its background: the theme draws it.
        m_pictureDC.SelectObject(wxNullBitmap);
        m_picture.Create(size, 32);
        m_picture.UseAlpha();
        m_pictureDC.SelectObject(m_picture);
        m_pictureDC.SetBackground(wxBrush(wxTransparentColour));
    }
    wxMemoryDC& picture = m_pictureDC;
    if (whole || !m_pictureParts.empty()) {
        if (whole) {
            DrawPicture(picture, wxRect(size));
        } else {
            for (const wxRect& part : m_pictureParts) DrawPicture(picture, part);
        }
        m_pictureTileset = tileset;
        m_pictureStale = false;
        m_pictureParts.clear();
    }
    // Only the parts the toolkit asks for.
    const wxRect update = GetUpdateRegion().GetBox();
    dc.Blit(update.x, update.y, update.width, update.height, &picture, update.x, update.y, wxCOPY, true);
}

void Page::DrawPicture(wxDC& dc, const wxRect& area) {
    // Only what lies in `area` is drawn again.
    dc.SetClippingRegion(area);
    dc.Clear();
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
    dc.DestroyClippingRegion();
    if (!m_host) return;
    const int tileset = m_host->GetPaletteTileset();
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            const wxRect box = CellBox(c, r).Intersect(area);
            if (!IsInUse(c, r) || box.IsEmpty()) continue;
            // Tall sprites stay inside their cell's square.
            dc.SetClippingRegion(box);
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
            case edit::PalettePage::Click::kArmySwitched:
                m_pictureStale = true;
                Refresh();
                break;
            case edit::PalettePage::Click::kChosen: RefreshCurrent(column0, row0); break;
            case edit::PalettePage::Click::kNothing: break;
        }
        if (m_host) m_host->PaletteTileClicked();
    }
    event.Skip();
}
