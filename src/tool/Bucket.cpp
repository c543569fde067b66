// The paint bucket: at the press, one undo point and the current tile on the
// connected region of the clicked cell's background.

#include "doc/Document.h"
#include "edit/Flood.h"
#include "tool/ToolUnit.h"

namespace tool {

namespace {

class Bucket : public Unit {
public:
    void Press(Drag& drag, const Pointer& p) override {
        doc::Document& document = drag.document;
        document.AddUndoPoint("Paint Bucket");
        const Point<int> cell = p.Cell();
        const edit::Region region = edit::FloodRegion(document.GetMap(), cell.x, cell.y);
        // A fill may cover the whole map: its bounds are repainted once
        // instead of every cell's surroundings.
        document.SetElements(region, p.current, {}, doc::Document::Report::Bounds);
        drag.show.repaintNow = true;
    }
};

}  // namespace

std::unique_ptr<Unit> MakeBucket(edit::Tool) { return std::make_unique<Bucket>(); }

}  // namespace tool
