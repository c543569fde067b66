// The selection tool: an outline while dragging, and the release selects the
// dragged rectangle. With a selection, a press outside it applies it (the
// same drag then draws a new outline); a press inside starts moving it, Ctrl
// stamping a copy at the current place first, and the selection follows the
// pointer by whole cells from where it was at the press.

#include "doc/Document.h"
#include "tool/ToolUnit.h"

namespace tool {

namespace {

class SelectionTool : public Unit {
public:
    void Press(Drag& drag, const Pointer& p) override {
        doc::Document& document = drag.document;
        if (!document.GetSelection().Exists()) return;
        const Point<int> cell = p.Cell();
        if (!document.GetSelection().Contains(cell.x, cell.y)) {
            // Shift at the stamp keeps the army's other HQs and labs.
            document.ChangeSelection(
                [&](edit::FloatingSelection& s) { return s.CancelSelection(true, false, p.shift); });
        } else {
            const bool leaveCopy = p.ctrl;
            document.ChangeSelection([&](edit::FloatingSelection& s) { return s.BeginMove(leaveCopy, p.shift); });
        }
    }

    void Follow(Drag& drag, const Pointer& p) override {
        doc::Document& document = drag.document;
        const bool selected = document.GetSelection().Exists();
        drag.FollowPreview(p, Drag::Look::Outline, !selected && p.pixel != drag.start);
        const Point<int> cell = p.Cell();
        if (selected) {
            const Point<int> pressCell = layout::PixelToCell(drag.start);
            const bool newCell = layout::PixelToCell(p.previousPixel) != cell;
            const bool repaint = document.ChangeSelection([&](edit::FloatingSelection& s) {
                return s.MoveTo(cell.x - pressCell.x, cell.y - pressCell.y, newCell);
            });
            if (repaint) drag.show.repaintNow = true;
            return;
        }
        if (p.kind != Pointer::Kind::Release) return;
        if (p.pixel != drag.start && !drag.preview.empty()) {
            const Rect area = edit::CellBounds(drag.preview);
            document.ChangeSelection(
                [&](edit::FloatingSelection& s) { return s.Select(area.x, area.y, area.width, area.height); });
            drag.show.repaintNow = true;
        }
    }
};

}  // namespace

std::unique_ptr<Unit> MakeSelectionTool() { return std::make_unique<SelectionTool>(); }

}  // namespace tool
