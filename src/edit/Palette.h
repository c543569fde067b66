#pragma once
// The tile palette without its windows: what each page holds, which tile is
// current, and the rules of choosing one. The eraser cell stands for "no
// unit"; on the unit page the cities of the armies switch the army of the
// units shown instead of becoming current.

#include <string>

#include "model/Element.h"
#include "model/PaletteGrid.h"
#include "model/Translatable.h"

namespace edit {

class PalettePage {
public:
    static constexpr int kColumns = PaletteGrid::kColumns;
    static constexpr int kRows = PaletteGrid::kRows;

    // Puts a tile in a cell and marks the cell in use. The first cell put on
    // a page becomes its current one. False outside the grid.
    bool Put(int column, int row, Element tile);

    // Makes a cell in use current. False outside the grid or for an empty
    // cell, which leaves the current cell as it was.
    bool Choose(int column, int row);
    // The current tile; the eraser reads as "no unit".
    Element GetCurrent() const;
    // Makes current the cell showing `tile` ("no unit" is the eraser, a
    // unit of an army first switches the page to that army, terrain and
    // extras by their kind). False when no cell shows it.
    bool SetCurrent(Element tile);
    // Every unit of the page to the units of `army` (not for neutral).
    void ChangeArmy(int army);

    // What a click on a cell does: switch the army of the units (a city
    // while the current tile is a unit), choose the cell, or nothing.
    enum class Click { kNothing, kChosen, kArmySwitched };
    Click ClickAt(int column, int row);

    // Whether a click on the cell switches the army rather than choosing it.
    bool IsArmySwitch(int column, int row) const;
    // The army of the units the page shows, -1 for a page without units.
    int GetUnitArmy() const;
    // Whether the cell is the switch of the army whose units the page shows
    // (drawn pressed).
    bool IsPressedSwitch(int column, int row) const;
    // What the cell shows, by name ("Units of Vantor" for an army switch,
    // which names what it switches to); empty for a cell not in use. The
    // phrase is the name for the windows to show in the user's language.
    Phrase CellPhrase(int column, int row) const;
    std::string CellName(int column, int row) const;

    Element GetElement(int column, int row) const { return m_cells[column][row]; }
    bool IsInUse(int column, int row) const { return m_inUse[column][row]; }
    int GetCurrentColumn() const { return m_currentColumn; }
    int GetCurrentRow() const { return m_currentRow; }

private:
    static bool Inside(int column, int row) { return column >= 0 && column < kColumns && row >= 0 && row < kRows; }

    Element m_cells[kColumns][kRows]{};
    bool m_inUse[kColumns][kRows]{};
    int m_currentColumn = 0;
    int m_currentRow = 0;
};

// The editor's three pages, in the order of the notebook.
enum class PaletteKind { kTerrain, kUnits, kExtras };

// A page with its fixed contents: the terrain kinds and the buildings of
// every army; the cities of the five armies, the eraser (current at the
// start) and the units; the extras, each by the code every piece of it
// simplifies to.
PalettePage PaletteContents(PaletteKind kind);

}  // namespace edit
