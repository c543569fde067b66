// Cells the canvas outlines for a moment, as where a problem lies: drawn
// over the picture on the screen only, never into the map or a screenshot.

#include <wx/dcclient.h>

#include "canvas/DrawPanel.h"

namespace {

// How long the marks stay.
constexpr int kMarkMs = 2000;

// The cells around the marks, whose pixels the frames cover.
std::vector<Rect> Around(const std::vector<Rect>& marks) {
    std::vector<Rect> around;
    around.reserve(marks.size());
    for (const Rect& r : marks) around.push_back({r.x - 1, r.y - 1, r.width + 2, r.height + 2});
    return around;
}

}  // namespace

void DrawPanel::MarkCells(const std::vector<Rect>& cells) {
    RefreshCells(Around(m_marks));
    m_marks = cells;
    RefreshCells(Around(m_marks));
    if (!m_markTimer) {
        m_markTimer = std::make_unique<wxTimer>(this);
        Bind(
            wxEVT_TIMER, [this](wxTimerEvent&) { ClearMarks(); }, m_markTimer->GetId());
    }
    if (!m_marks.empty()) m_markTimer->StartOnce(kMarkMs);
}

void DrawPanel::ClearMarks() {
    if (m_markTimer) m_markTimer->Stop();
    RefreshCells(Around(m_marks));
    m_marks.clear();
}

void DrawPanel::DrawMarks(wxDC& dc, const layout::View& view) const {
    if (m_marks.empty()) return;
    // A red frame just around each marked cell, in a white one so that it
    // shows on red tiles too and at every zoom; drawn in the view's pixels.
    const wxSize client = GetClientSize();
    const wxRect shownArea(view.Origin().x, view.Origin().y, client.x, client.y);
    dc.SetDeviceOrigin(-view.Origin().x, -view.Origin().y);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    for (const Rect& cells : m_marks) {
        const edit::Point<long long> corner = view.WindowOfCell({cells.x, cells.y});
        const wxRect area(static_cast<int>(corner.x + view.Origin().x), static_cast<int>(corner.y + view.Origin().y),
                          static_cast<int>(view.Extent(cells.width)), static_cast<int>(view.Extent(cells.height)));
        if (!wxRect(area).Inflate(4).Intersects(shownArea)) continue;
        dc.SetPen(wxPen(*wxWHITE, 1));
        dc.DrawRectangle(wxRect(area).Inflate(3));
        dc.SetPen(wxPen(*wxRED, 2));
        dc.DrawRectangle(wxRect(area).Inflate(1));
    }
    dc.SetDeviceOrigin(0, 0);
}
