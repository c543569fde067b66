// The line, the square and the filled square: a preview while dragging;
// at the release one undo point, then the preview's cells in set order.

#include "doc/Document.h"
#include "model/Translatable.h"
#include "tool/ToolUnit.h"

namespace tool {

namespace {

class Shape : public Unit {
public:
    void Follow(Drag& drag, const Pointer& p) override {
        drag.FollowPreview(p, Drag::Look::Tiles, true);
        if (p.kind != Pointer::Kind::Release) return;
        doc::Document& document = drag.document;
        document.AddUndoPoint(drag.tool == edit::Tool::Line     ? BDS_TEXT("Line")
                              : drag.tool == edit::Tool::Square ? BDS_TEXT("Square")
                                                                : BDS_TEXT("Filled Square"));
        // The cells as one run (and its images in a symmetric mode).
        document.PlaceTiles(drag.preview, p.current, edit::Placement{p.ctrl, p.shift},
                            doc::Document::Report::EachPlacement);
    }
};

}  // namespace

std::unique_ptr<Unit> MakeShape() { return std::make_unique<Shape>(); }

}  // namespace tool
