#pragma once
// The drawing tools, one row each: the tool, its key on the canvas, its
// name in the list of keys, how a drag of it behaves, and its unit.

#include <memory>
#include <optional>
#include <string>

#include "edit/Shapes.h"

namespace tool {

class Unit;

struct ToolRow {
    edit::Tool tool;
    char key;          // chooses the tool while the canvas has the focus
    const char* name;  // in the list of tool keys
    // A unit as the current tile shows the unit layer again at a press.
    bool showsUnits;
    // Leaving the canvas ends the drag with nothing applied (a release
    // outside would not be seen where the drag is to be placed).
    bool endsOnLeave;
    // The styled cursor frames the whole footprint of a large extra.
    bool framesPiece;
    std::unique_ptr<Unit> (*make)();
};

// The rows, in the order of the toolbar.
const ToolRow* ToolRows();
int ToolCount();
// The row of a tool; the pencil's for a tool without one.
const ToolRow& RowOf(edit::Tool tool);

// The tool of a key pressed without modifiers (an upper-case letter).
std::optional<edit::Tool> ToolOfKey(int key);
// The keys by name, as the About text lists them: "P pencil, L line, ...".
std::string ToolKeysText();

}  // namespace tool
