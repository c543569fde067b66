// The pencil: one undo point per stroke, taken at the press; while the
// button is held it places the cell under the pointer and, when the pointer
// moved fast, the cells crossed since the previous event, so that a stroke
// has no holes.

#include <string>

#include "doc/Document.h"
#include "layout/Drag.h"
#include "model/Translatable.h"
#include "tool/ToolUnit.h"

namespace tool {

namespace {

class Pencil : public Unit {
public:
    void Press(Drag& drag, const Pointer&) override {
        m_started = false;
        m_cells.clear();
        drag.document.AddUndoPoint(BDS_TEXT("Pencil"));
    }

    void Follow(Drag& drag, const Pointer& p) override {
        if (!p.leftHeld) return;
        const edit::Placement how{p.ctrl, p.shift};
        const std::size_t before = m_cells.size();
        if (!m_started) {
            const Point<int> cell = p.Cell();
            drag.document.PlaceTile(cell.x, cell.y, p.current, how);
            m_cells.insert(cell);
        } else {
            for (const Point<int>& c : layout::StrokeCells(m_last, p.pixel)) {
                drag.document.PlaceTile(c.x, c.y, p.current, how);
                m_cells.insert(c);
            }
        }
        m_started = true;
        m_last = p.pixel;
        // The step names how many cells the stroke covered.
        if (m_cells.size() != before) {
            const std::size_t n = m_cells.size();
            drag.document.NameLastStep(
                {n == 1 ? BDS_TEXT("Pencil, %d cell") : BDS_TEXT("Pencil, %d cells"), {Number(n)}});
        }
    }

private:
    bool m_started = false;   // whether the stroke under way placed anything
    Point<int> m_last{0, 0};  // where it last placed (map pixels)
    CellSet m_cells;          // the cells the stroke has covered
};

}  // namespace

std::unique_ptr<Unit> MakePencil() { return std::make_unique<Pencil>(); }

}  // namespace tool
