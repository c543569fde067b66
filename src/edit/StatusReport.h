#pragma once
// The status report of a map: per army its cities, bases, ports, airports,
// towers and units, which armies own property without an HQ or a Lab, the
// pipe seams and missile silos, the property total against the games' limit
// and why the map would not work in the legacy editions. Everything is
// counted in one pass over the map; the status dialog and the command-line
// tool only present it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "edit/Symmetry.h"
#include "model/Element.h"
#include "model/Map.h"
#include "model/Translatable.h"

namespace status {

using Point = edit::Point<int>;

constexpr int kArmies = 6;                 // five armies and Neutral, in row order
constexpr int kColumns = 6;                // Cities, Bases, Ports, Airports, Towers, Units
constexpr int kNeutral = codes::kNeutral;  // the row of neutral buildings
constexpr int kUnitsColumn = 5;
constexpr int kPropertyLimit = 60;

// Row labels and column headers as the report shows them.
extern const std::array<const char*, kArmies> kArmyNames;
extern const std::array<const char*, kColumns> kColumnHeaders;
// The tile each column counts for army 0 (buildings are 300 + 10 * army +
// kind; "Ports" stands before "Airports"); 500 stands for any unit.
extern const std::array<int, kColumns> kColumnProbes;

extern const char kFootnote[];       // "*Army with no HQ or Lab."
extern const char kSizeLine[];       // the map is not 30 x 20
extern const char kTilesBDDSLine[];  // a tile no legacy edition holds
extern const char kTilesBD2Line[];   // a tile the BDDS edition alone holds
extern const char kTilesBD1Line[];   // a tile only the first edition lacks
extern const char kFiveArmiesLine[];

struct ArmyRow {
    std::array<int, kColumns> counts{};  // units are always 0 for Neutral
    bool hasHq = false;                  // never for Neutral
    bool hasLab = false;
    // The row label's colour once the report is built: grey while the army
    // has neither an HQ nor a Lab and nothing counted in its row.
    bool grey = false;
    // An army (not Neutral) that owns something but has neither an HQ nor a
    // Lab: its label ends in "*".
    bool marked = false;

    std::string Label(int row) const;  // the name, with "*" when marked
};

struct Report {
    std::array<ArmyRow, kArmies> rows;
    std::array<bool, kColumns> headerGrey{};  // a column with no count at all
    bool footnote = false;                    // some row is marked
    int pipeSeams = 0;                        // 226 and its drawn variant 196
    int missileSilos = 0;
    int properties = 0;  // every building and every plain pipe seam (226)
    std::string totalLine;
    // The lines of the compatibility label, without line breaks; empty when
    // the label is not shown.
    std::vector<std::string> compatibility;

    int sizeCompatible = Map::kCompatible;  // Map::IsCompatibleSize(BD1)
    // Map::IsCompatibleElements(BD1, BD2, BDDS)
    std::array<int, 3> elementsCompatible{Map::kCompatible, Map::kCompatible, Map::kCompatible};
    bool fiveArmies = false;  // no army 0..4 label is grey
};

// Builds the whole report in one pass over the map.
Report Compute(const Map& map);

// "Total: 1 property.", "Total: 12 properties." or, above the limit,
// "Total: 61 properties (shouldn't exceed 60)."; the phrase for the windows,
// the line in English.
Phrase TotalPhrase(int properties);
std::string TotalLine(int properties);

// Whether a map is symmetric in a mode of symmetric drawing
// (edit/Symmetry.h): every cell holds what its images say it should, its
// building or unit with the exchanged army. Terrain is compared by kind
// (its drawn shape follows its neighbours), except the two ways a bridge
// runs; a large extra must stand whole at its mirrored place.
struct SymmetryCheck {
    bool symmetric = true;
    // The cells that differ from one of their images.
    std::int64_t differing = 0;
    // The first such cell, column by column, and the image it differs from
    // (zero-based); meaningful when the map is not symmetric.
    Point first;
    Point image;
};
SymmetryCheck CheckSymmetry(const Map& map, edit::Symmetry mode);
// The checks of the four modes left and right, top and bottom, point and
// four ways, in that order, in one pass over the map.
std::array<SymmetryCheck, 4> CheckSymmetries(const Map& map);

// The line the status dialog adds for a map that is not symmetric in the
// current mode, with the cells counted from 1 as the status bar shows them:
// "Not mirrored: (12, 4) and (27, 4)". Empty for a symmetric map.
Phrase SymmetryPhrase(const SymmetryCheck& check);
std::string SymmetryLine(const SymmetryCheck& check);

}  // namespace status
