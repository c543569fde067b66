#pragma once
// One drawing tool: what its press does and what each event of its drag
// does (the release included). The session (tool/ToolSession.h) decides
// when a drag starts and ends, refuses the tiles the tool refuses, and
// keeps the preview; a unit only acts on the document and on the drag.

#include <memory>

#include "edit/Shapes.h"
#include "tool/ToolSession.h"

namespace tool {

class Unit {
public:
    virtual ~Unit() = default;
    // The left press that starts a drag.
    virtual void Press(Drag& drag, const Pointer& p) {
        (void)drag;
        (void)p;
    }
    // Every event of the drag while the button is held, the press
    // included, and the release (p.kind is Release, p.leftHeld false).
    virtual void Follow(Drag& drag, const Pointer& p) {
        (void)drag;
        (void)p;
    }
};

// The units of the tool table.
std::unique_ptr<Unit> MakePencil();
std::unique_ptr<Unit> MakeShape();  // the line, the square and the filled square
std::unique_ptr<Unit> MakeBucket();
std::unique_ptr<Unit> MakeSelectionTool();
std::unique_ptr<Unit> MakeMagicWand();

}  // namespace tool
