#include "tool/ToolTable.h"

#include <iterator>

#include "model/Translatable.h"
#include "tool/ToolUnit.h"

namespace tool {

namespace {

using edit::Tool;

// clang-format off
const ToolRow kRows[] = {
    // tool               key  name                      shows units  ends on leave  frames piece  unit
    {Tool::Pencil,       'P', BDS_TEXT("pencil"),        true,        false,         true,         MakePencil},
    {Tool::Line,         'L', BDS_TEXT("line"),          true,        true,          false,        MakeShape},
    {Tool::Square,       'R', BDS_TEXT("square"),        true,        true,          false,        MakeShape},
    {Tool::FilledSquare, 'F', BDS_TEXT("filled square"), true,        true,          false,        MakeShape},
    {Tool::PaintBucket,  'B', BDS_TEXT("paint bucket"),  true,        false,         false,        MakeBucket},
    {Tool::Selection,    'S', BDS_TEXT("selection"),     false,       true,          false,        MakeSelectionTool},
    {Tool::MagicWand,    'W', BDS_TEXT("magic wand"),    false,       false,         false,        MakeMagicWand},
};
// clang-format on

}  // namespace

const ToolRow* ToolRows() { return kRows; }

int ToolCount() { return static_cast<int>(std::size(kRows)); }

const ToolRow& RowOf(edit::Tool tool) {
    for (const ToolRow& row : kRows)
        if (row.tool == tool) return row;
    return kRows[0];
}

std::optional<edit::Tool> ToolOfKey(int key) {
    for (const ToolRow& row : kRows)
        if (row.key == key) return row.tool;
    return std::nullopt;
}

std::string ToolKeysText() {
    std::string text;
    for (const ToolRow& row : kRows) {
        if (!text.empty()) text += ", ";
        text += row.key;
        text += ' ';
        text += row.name;
    }
    return text;
}

}  // namespace tool
