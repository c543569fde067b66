#include "tool/ToolSession.h"

#include "doc/Document.h"
#include "tool/ToolTable.h"
#include "tool/ToolUnit.h"

namespace tool {

void Drag::FollowPreview(const Pointer& p, Look look, bool build) {
    const bool outline = look == Look::Outline;
    const bool release = p.kind == Pointer::Kind::Release;
    const CellSet old = preview;
    CellSet repainted;
    if (layout::PixelToCell(p.previousPixel) != p.Cell() || release) {
        preview.clear();
        if (build) preview = layout::ShapeCells(tool, start, p.pixel);
        for (const Point<int>& c : layout::PreviewErased(old, preview, release, outline)) {
            show.wiped.push_back(c);
            repainted.insert(Point<int>(c.x, c.y - 1));
        }
        show.repaintNow = true;
    }
    if (!p.leftHeld) return;
    if (outline) {
        if (preview.empty()) return;
        show.drawPreview = true;
        show.outline = edit::CellBounds(preview);
        return;
    }
    show.drawPreview = true;
    show.tile = p.current;
    for (const Point<int>& c : preview)
        if (layout::PreviewRedraws(c, old, repainted, p.previousPixel, p.cursorReach)) show.drawn.push_back(c);
}

ToolSession::ToolSession() {
    for (int i = 0; i < ToolCount(); ++i) m_units.push_back(ToolRows()[i].make());
}

ToolSession::~ToolSession() = default;

void ToolSession::SetTool(edit::Tool tool) { m_tool = tool; }

Unit& ToolSession::CurrentUnit() {
    const ToolRow& row = RowOf(m_tool);
    return *m_units[static_cast<std::size_t>(&row - ToolRows())];
}

Feedback ToolSession::Handle(doc::Document& document, const Pointer& p) {
    Feedback show;
    if (FollowPan(p, show)) return show;
    Drag drag{document, show, m_tool, m_start, m_preview};
    if (p.kind == Pointer::Kind::Press) PressLeft(drag, p);
    EndLostDrag(p, show);
    const bool release = p.kind == Pointer::Kind::Release;
    if ((p.leftHeld || release) && m_active) {
        CurrentUnit().Follow(drag, p);
        if (release) m_active = false;
    }
    return show;
}

// Space held with a left press moves the view, whatever the tool, until the
// button is up; the pointer is the view's meanwhile.
bool ToolSession::FollowPan(const Pointer& p, Feedback& show) {
    if (p.kind == Pointer::Kind::Press && p.spaceHeld && !m_active) {
        m_panning = true;
        show.pan = Pan::Starts;
        return true;
    }
    if (!m_panning) return false;
    show.pan = Pan::Holds;
    if (p.leftHeld && p.kind == Pointer::Kind::Motion) show.pan = Pan::Moves;
    if (!p.leftHeld || p.kind == Pointer::Kind::Release) {
        m_panning = false;
        show.pan = Pan::Ends;
    }
    return true;
}

// A left press starts a drag, unless the tool refuses the tile.
void ToolSession::PressLeft(Drag& drag, const Pointer& p) {
    m_active = true;
    m_start = p.pixel;
    drag.start = m_start;
    m_preview.clear();
    if (edit::RefusesTile(m_tool, p.current)) {
        // Large extras can only be placed with the pencil.
        m_active = false;
        drag.show.bell = true;
        return;
    }
    // Units are not drawn where they cannot be seen: the unit layer shows
    // again.
    if (p.current.IsForeground() && RowOf(m_tool).showsUnits) drag.show.showUnits = true;
    CurrentUnit().Press(drag, p);
}

// A drag ends without anything applied when the pointer leaves the canvas
// with a tool that places on release, or when the button was released where
// the canvas did not see it.
void ToolSession::EndLostDrag(const Pointer& p, Feedback& show) {
    if (p.kind == Pointer::Kind::Leave && p.leftHeld && m_active && RowOf(m_tool).endsOnLeave) {
        show.bell = true;
        m_active = false;
        show.wiped.assign(m_preview.begin(), m_preview.end());
        show.repaintNow = true;
    }
    if (!p.leftHeld && p.kind != Pointer::Kind::Release && m_active) {
        show.bell = true;
        m_active = false;
        show.repaintAll = true;
        show.repaintNow = true;
    }
}

Feedback ToolSession::Cancel() {
    Feedback show;
    if (!m_active) return show;
    m_active = false;
    show.wiped.assign(m_preview.begin(), m_preview.end());
    show.repaintNow = true;
    return show;
}

CursorKind ToolSession::CursorAt(const Map& map, Point<int> cell, Element current) const {
    return {RowOf(m_tool).framesPiece, edit::RefusesPlacement(map, m_tool, current, cell.x, cell.y)};
}

}  // namespace tool
