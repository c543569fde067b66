#pragma once
// The drawing tools without their window: a session is fed one plain pointer
// value per mouse event (where the pointer is, the buttons, Ctrl and Shift,
// whether it left the canvas, whether Space is held), runs the current
// tool's press, drag and release on the document, and answers what the
// canvas must show for it (preview cells to draw and to wipe, a dotted
// outline, the bell, the panning of the view, the styled cursor's kind).
// The undo points follow the gestures: one per pencil stroke and bucket
// fill at the press, one per shape at the release; the floating
// selection's stamps and erases take their own.
//
// A tool is one unit (tool/ToolUnit.h) and one row of the tool table
// (tool/ToolTable.h); the session keeps what every drag shares.

#include <memory>
#include <optional>
#include <vector>

#include "edit/Point.h"
#include "edit/Shapes.h"
#include "layout/Drag.h"
#include "model/Element.h"
#include "model/Rect.h"

class Map;

namespace doc {
class Document;
}

namespace tool {

using edit::CellSet;
using edit::Point;

// One mouse event as the tools see it.
struct Pointer {
    enum class Kind {
        Press,    // the left button went down (a double click counts as a press)
        Release,  // the left button went up over the canvas
        Motion,   // the pointer moved
        Leave,    // the pointer left the canvas
        Other,    // any other event (entering, the other buttons, the wheel)
    };
    Kind kind = Kind::Other;
    Point<int> pixel;          // map pixels (layout/View.h)
    Point<int> previousPixel;  // the previous event's position, in map pixels of the view now
    bool leftHeld = false;
    bool ctrl = false;
    bool shift = false;
    bool spaceHeld = false;  // at a press: Space is down, so the drag moves the view
    Element current;         // the palette's tile
    // How far right of and below the previous pointer the styled cursor's
    // erase step reaches, in map pixels (layout::CursorReach).
    int cursorReach = layout::kCursorReach;

    Point<int> Cell() const { return layout::PixelToCell(pixel); }
};

// What a pointer event asks of the panning of the view.
enum class Pan {
    None,    // no panning: the pointer is the tools'
    Starts,  // a press with Space held: the view follows the pointer from here
    Moves,   // the view follows the pointer
    Holds,   // still panning; the view stays
    Ends,    // the button is up: panning ends
};

// What the canvas shows for one event, in this order: the bell; the unit
// layer again; the whole view composed afresh, or the strips of `wiped`
// (each cell and the one above it, which a double-height sprite reaches);
// then, when `repaintNow`, the pending repaints at once; then the preview
// (`drawn` cells with `tile`, or the dotted `outline`) straight on the
// window, followed by a repaint at once.
struct Feedback {
    bool bell = false;
    bool showUnits = false;
    bool repaintAll = false;
    std::vector<Point<int>> wiped;
    bool repaintNow = false;
    bool drawPreview = false;  // draws `drawn` (possibly none) or `outline`
    std::vector<Point<int>> drawn;
    Element tile;
    std::optional<Rect> outline;
    Pan pan = Pan::None;
};

// What the styled cursor shows under the pointer.
struct CursorKind {
    bool framesPiece = false;  // the frame of a large extra's whole footprint
    bool refused = false;      // the tool refuses the tile there
};

class Unit;

// The drag under way, shared by the tools.
struct Drag {
    doc::Document& document;
    Feedback& show;
    edit::Tool tool;
    Point<int> start;  // where the left press was (map pixels)
    CellSet& preview;

    // The preview while the pointer moves. When the pointer entered another
    // cell, or at the release, the preview is built again (`cells` for the
    // drag, or none without `build`) and the strips of the cells that left
    // it (all of them with an outline and at the release) are wiped, then
    // repainted at once. While the button is held the outline of the
    // preview's bounds is drawn, or the preview cells that are new or whose
    // picture a repaint may have removed.
    enum class Look { Tiles, Outline };
    void FollowPreview(const Pointer& p, Look look, bool build);
};

class ToolSession {
public:
    ToolSession();
    ~ToolSession();
    ToolSession(const ToolSession&) = delete;
    ToolSession& operator=(const ToolSession&) = delete;

    edit::Tool GetTool() const { return m_tool; }
    // Chooses the tool for the next press; a drag under way goes on.
    void SetTool(edit::Tool tool);

    // Runs one mouse event on `document`.
    Feedback Handle(doc::Document& document, const Pointer& p);
    // The canvas lost the focus: a drag ends with nothing applied, its
    // preview wiped.
    Feedback Cancel();
    // The canvas lost the mouse it had captured for panning.
    void PanLost() { m_panning = false; }

    // Whether a drag of the left button is under way (tool keys wait for
    // its end).
    bool Dragging() const { return m_active; }
    bool Panning() const { return m_panning; }
    // Whether the drag under way scrolls the view when the pointer nears
    // its edge: a line, a square, a selection being drawn or moved.
    bool ScrollsAtEdge() const {
        return m_active && !m_panning &&
               (m_tool == edit::Tool::Line || m_tool == edit::Tool::Square || m_tool == edit::Tool::FilledSquare ||
                m_tool == edit::Tool::Selection);
    }
    // The preview cells of the drag under way, or of the last one.
    const CellSet& Preview() const { return m_preview; }

    // What the styled cursor shows over cell `cell` of `map`.
    CursorKind CursorAt(const Map& map, Point<int> cell, Element current) const;

private:
    bool FollowPan(const Pointer& p, Feedback& show);
    void PressLeft(Drag& drag, const Pointer& p);
    void EndLostDrag(const Pointer& p, Feedback& show);
    Unit& CurrentUnit();

    edit::Tool m_tool = edit::Tool::Pencil;
    std::vector<std::unique_ptr<Unit>> m_units;  // one per row of the tool table
    bool m_active = false;
    bool m_panning = false;
    Point<int> m_start{0, 0};
    CellSet m_preview;
};

}  // namespace tool
