#include "overview/OverviewWindow.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/region.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "overview/OverviewHost.h"

namespace {

// The miniature's pixels inside `pixels` as a toolkit image.
wxImage ImageOf(const render::Image& image, const Rect& pixels) {
    // Passing false leaves the new pixels uninitialised, which is fine because the loops write
    // each one. Nothing is clipped here: `pixels` must already lie inside the image.
    wxImage out(pixels.width, pixels.height, false);
    unsigned char* rgb = out.GetData();
    for (int y = 0; y < pixels.height; ++y) {
        // With an image 100 wide and a part starting at (5, 2), the first row begins at 2 * 100 +
        // 5 = 205. The cast makes the product a size_t calculation.
        const std::uint32_t* row = &image.px[static_cast<std::size_t>(pixels.y + y) * image.width + pixels.x];
        for (int x = 0; x < pixels.width; ++x) {
            // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; 0xFF8000 is written
            // as 255, 128, 0, the byte order wxImage uses.
            const std::uint32_t p = row[x];
            *rgb++ = static_cast<unsigned char>(p >> 16);
            *rgb++ = static_cast<unsigned char>(p >> 8);
            *rgb++ = static_cast<unsigned char>(p);
        }
    }
    return out;
}

// The longest side of the miniature that fits a panel of `size`.
int SideFor(const Map& map, const wxSize& size) {
    return render::OverviewScale::FitSide(map.GetWidth(), map.GetHeight(), std::max(1, size.x), std::max(1, size.y));
}

}  // namespace

OverviewWindow::OverviewWindow(wxWindow* parent, OverviewHost* host)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(160, 160)), m_host(host) {
    // Titled as the other panels of the column are.
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation(wxTRANSLATE("Overview"))), 0, wxBOTTOM, 2);
    m_room = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    m_room->SetBackgroundColour(*wxBLACK);
    sizer->Add(m_room, 1, wxEXPAND);
    SetSizer(sizer);
    m_picture = new wxWindow(m_room, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE);
    m_picture->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_picture->Bind(wxEVT_PAINT, &OverviewWindow::EvPaint_Picture, this);
    m_picture->Bind(wxEVT_LEFT_DOWN, &OverviewWindow::EvMouse_Picture, this);
    m_picture->Bind(wxEVT_LEFT_UP, &OverviewWindow::EvMouse_Picture, this);
    m_picture->Bind(wxEVT_MOTION, &OverviewWindow::EvMouse_Picture, this);
    m_picture->Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
    // The room takes its size once the panel has laid out its title.
    m_room->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        FitPanel(false);
    });
    MapReplaced();
}

void OverviewWindow::MapReplaced() { FitPanel(true); }

void OverviewWindow::FitPanel(bool rebuild) {
    const Map& map = m_host->GetOverviewMap();
    const int side = SideFor(map, m_room->GetClientSize());
    const render::OverviewScale scale = render::OverviewScale::Fit(map.GetWidth(), map.GetHeight(), side);
    const render::OverviewScale& now = m_overview.GetScale();
    // A resize that keeps the scale keeps the picture.
    if (rebuild || scale.width != now.width || scale.height != now.height || scale.mapWidth != now.mapWidth ||
        scale.mapHeight != now.mapHeight) {
        m_overview.Build(map, side);
        m_picture->Refresh();
    }
    const render::Image& image = m_overview.GetImage();
    const wxSize size(std::max(image.width, 1), std::max(image.height, 1));
    const wxSize room = m_room->GetClientSize();
    const wxPoint at(std::max(0, (room.x - size.x) / 2), std::max(0, (room.y - size.y) / 2));
    if (m_picture->GetRect() != wxRect(at, size)) m_picture->SetSize(wxRect(at, size));
    m_view = m_overview.GetScale().PixelsOfCanvasArea(m_host->GetVisibleArea());
}

void OverviewWindow::CellsChanged(const std::vector<Rect>& cells) {
    const Map& map = m_host->GetOverviewMap();
    // A copy, so it still holds the old size after Update has changed the scale.
    const render::OverviewScale before = m_overview.GetScale();
    for (const Rect& c : cells) {
        const Rect pixels = m_overview.Update(map, c);
        if (m_overview.GetScale().width != before.width || m_overview.GetScale().height != before.height) {
            // Another map than the one drawn: start afresh.
            MapReplaced();
            // The rebuild has read the whole map, so the remaining rectangles need no work.
            return;
        }
        if (pixels.Empty()) continue;
        m_picture->RefreshRect(wxRect(pixels.x, pixels.y, pixels.width, pixels.height).Inflate(1));
    }
}

void OverviewWindow::ViewChanged() {
    const Rect view = m_overview.GetScale().PixelsOfCanvasArea(m_host->GetVisibleArea());
    // A small scroll can round to the same miniature pixels, and then nothing is repainted.
    if (view == m_view) return;
    // The old area is repainted to remove the mark and the new one to draw it. m_view must keep
    // the old view until this call has used it.
    m_picture->RefreshRect(MarkArea(m_view));
    m_picture->RefreshRect(MarkArea(view));
    m_view = view;
}

wxRect OverviewWindow::MarkArea(const Rect& view) {
    // The view, at least 3 x 3 pixels, with a light line and a dark line
    // around it, so that the mark covers none of the view.
    const int w = std::max(view.width, 3), h = std::max(view.height, 3);
    // A view of 10 x 1 at (20, 30) is widened to 10 x 3 and gives the outer rectangle (18, 27), 14
    // x 7. Paint draws by this same rectangle, so what ViewChanged repaints matches the mark.
    return wxRect(view.x - (w - view.width) / 2 - 2, view.y - (h - view.height) / 2 - 2, w + 4, h + 4);
}

void OverviewWindow::EvPaint_Picture(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(m_picture);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    // Only the parts to repaint are made into bitmaps: an edit repaints a
    // few pixels, not the whole miniature.
    const render::Image& image = m_overview.GetImage();
    const wxRect whole(0, 0, image.width, image.height);
    for (wxRegionIterator it(m_picture->GetUpdateRegion()); it; ++it) {
        const wxRect part = it.GetRect().Intersect(whole);
        if (part.IsEmpty()) continue;
        dc.DrawBitmap(wxBitmap(ImageOf(image, {part.x, part.y, part.width, part.height})), part.x, part.y);
    }
    if (m_view.Empty()) return;
    const wxRect outer = MarkArea(m_view);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(0, 0, 0), 1));
    dc.DrawRectangle(outer);
    dc.SetPen(wxPen(wxColour(255, 255, 255), 1));
    dc.DrawRectangle(wxRect(outer).Deflate(1));
}

void OverviewWindow::EvMouse_Picture(wxMouseEvent& event) {
    if (event.LeftDown()) {
        if (!m_picture->HasCapture()) m_picture->CaptureMouse();
    } else if (event.LeftUp()) {
        if (m_picture->HasCapture()) m_picture->ReleaseMouse();
        return;
    } else if (!event.Dragging() || !event.LeftIsDown()) {
        return;
    }
    int x = 0, y = 0;
    m_overview.GetScale().CellOfPixel(event.GetX(), event.GetY(), x, y);
    m_host->ShowCell(x, y);
}
