// The magic wand: a click selects the cells of the same tile as the clicked
// one that are connected to it through edges, judged on the layer of the
// palette's tile (the units when it is a unit, else the background); with
// Ctrl every such cell of the map. With Shift the cells join the current
// selection. A press on a cell the selection holds, without a key, starts
// moving the selection as the selection tool does.

#include "doc/Document.h"
#include "edit/RegionEdits.h"
#include "tool/ToolUnit.h"

namespace tool {

namespace {

class MagicWand : public Unit {
public:
    void Press(Drag& drag, const Pointer& p) override {
        doc::Document& document = drag.document;
        const Point<int> cell = p.Cell();
        m_moving = !p.ctrl && !p.shift && document.GetSelection().Holds(cell.x, cell.y);
        if (m_moving) {
            document.ChangeSelection([](edit::FloatingSelection& s) { return s.BeginMove(false); });
            return;
        }
        const Map& map = document.GetMap();
        if (!map.Contains(cell.x, cell.y)) return;
        const edit::TileLayer layer = p.current.IsForeground() ? edit::TileLayer::Units : edit::TileLayer::Background;
        edit::Region cells = edit::SameTileCells(map, cell.x, cell.y, layer, p.ctrl);
        if (p.shift) document.GetSelection().HeldCells().ForEach([&](int x, int y) { cells.Insert({x, y}); });
        document.ChangeSelection([&](edit::FloatingSelection& s) { return s.SelectCells(cells); });
        drag.show.repaintNow = true;
    }

    void Follow(Drag& drag, const Pointer& p) override {
        if (!m_moving) return;
        const Point<int> cell = p.Cell();
        const Point<int> pressCell = layout::PixelToCell(drag.start);
        const bool newCell = layout::PixelToCell(p.previousPixel) != cell;
        const bool repaint = drag.document.ChangeSelection(
            [&](edit::FloatingSelection& s) { return s.MoveTo(cell.x - pressCell.x, cell.y - pressCell.y, newCell); });
        if (repaint) drag.show.repaintNow = true;
    }

private:
    bool m_moving = false;
};

}  // namespace

std::unique_ptr<Unit> MakeMagicWand() { return std::make_unique<MagicWand>(); }

}  // namespace tool
