// The paint bucket: at the press, one undo point and the current tile on the
// connected region of the clicked cell's background.

#include <cstdint>

#include "doc/Document.h"
#include "edit/Flood.h"
#include "edit/Symmetry.h"
#include "model/Progress.h"
#include "model/Translatable.h"
#include "tool/ToolUnit.h"

namespace tool {

namespace {

class Bucket : public Unit {
public:
    void Press(Drag& drag, const Pointer& p) override {
        doc::Document& document = drag.document;
        document.AddUndoPoint(BDS_TEXT("Paint Bucket"));
        const Point<int> cell = p.Cell();
        const Map& map = document.GetMap();
        // The progress in scope sees the search of the region as its first
        // tenth and the placements, with their images, as the rest; a fill
        // stopped half-way is taken back whole.
        edit::Region region;
        {
            const ProgressScope search(static_cast<std::uint64_t>(map.GetWidth()) * map.GetHeight(), 0.0, 0.1);
            region = edit::FloodRegion(map, cell.x, cell.y);
            if (search.Stopped()) {
                document.AbandonStep();
                return;
            }
        }
        const std::uint64_t images = edit::MirrorsOf(document.GetSymmetry()).size();
        const ProgressScope placing(region.Size() * (1 + images), 0.1, 1.0);
        // A fill may cover the whole map: its bounds are repainted once
        // instead of every cell's surroundings.
        document.PlaceTiles(region, p.current, {}, doc::Document::Report::Bounds);
        if (placing.Stopped()) document.AbandonStep();
        drag.show.repaintNow = true;
    }
};

}  // namespace

std::unique_ptr<Unit> MakeBucket() { return std::make_unique<Bucket>(); }

}  // namespace tool
