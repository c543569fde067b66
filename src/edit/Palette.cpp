#include "edit/Palette.h"

#include "model/TileCodes.h"
#include "model/TileNames.h"

namespace edit {

bool PalettePage::Put(int column, int row, Element tile) {
    if (!Inside(column, row)) return false;
    m_cells[column][row] = tile;
    m_inUse[column][row] = true;
    // The current position starts at (0, 0), which may not be in use yet. On the unit page the
    // eraser goes to (4, 2) first, so the position moves there; the later put at (0, 0) finds (4,
    // 2) in use and leaves it.
    if (!m_inUse[m_currentColumn][m_currentRow]) {
        m_currentColumn = column;
        m_currentRow = row;
    }
    return true;
}

bool PalettePage::Choose(int column, int row) {
    if (!Inside(column, row) || !m_inUse[column][row]) return false;
    m_currentColumn = column;
    m_currentRow = row;
    return true;
}

Element PalettePage::GetCurrent() const {
    const Element tile = m_cells[m_currentColumn][m_currentRow];
    if (tile == codes::kEraser) return Element(codes::kNoUnit);
    return tile;
}

bool PalettePage::SetCurrent(Element tile) {
    if (tile == codes::kNoUnit) tile = Element(codes::kEraser);
    // The army must change before the search, because a cell matches only when it equals the tile:
    // a unit of army 2 is found once the page shows army 2. The page keeps the new army even when
    // the search then fails.
    if (tile.IsUnitNonEmpty()) ChangeArmy(tile.GetArmy());
    if (tile.IsTerrain() || tile.IsExtra()) tile = tile.Simplify();
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (m_inUse[c][r] && m_cells[c][r] == tile) return Choose(c, r);
    return false;
}

void PalettePage::ChangeArmy(int army) {
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (m_cells[c][r].IsUnitNonEmpty()) m_cells[c][r].ChangeArmy(army);
}

PalettePage::Click PalettePage::ClickAt(int column, int row) {
    if (IsArmySwitch(column, row)) {
        ChangeArmy(m_cells[column][row].GetArmy());
        return Click::kArmySwitched;
    }
    return Choose(column, row) ? Click::kChosen : Click::kNothing;
}

bool PalettePage::IsArmySwitch(int column, int row) const {
    if (!Inside(column, row) || !m_inUse[column][row]) return false;
    // The answer depends on the current tile, so the terrain page, which holds no units, lets its
    // buildings be chosen.
    return m_cells[column][row].IsBuilding() && GetCurrent().IsUnit();
}

int PalettePage::GetUnitArmy() const {
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (m_inUse[c][r] && m_cells[c][r].IsUnitNonEmpty()) return m_cells[c][r].GetArmy();
    return -1;
}

bool PalettePage::IsPressedSwitch(int column, int row) const {
    const int army = GetUnitArmy();
    return army >= 0 && IsArmySwitch(column, row) && m_cells[column][row].GetArmy() == army;
}

Phrase PalettePage::CellPhrase(int column, int row) const {
    if (!Inside(column, row) || !m_inUse[column][row]) return Phrase();
    if (IsArmySwitch(column, row))
        return {BDS_TEXT("Units of %s"), {Verbatim(tile::ArmyName(m_cells[column][row].GetArmy()))}};
    return tile::NamePhrase(m_cells[column][row]);
}

std::string PalettePage::CellName(int column, int row) const { return CellPhrase(column, row).English(); }

PalettePage PaletteContents(PaletteKind kind) {
    using namespace codes;
    PalettePage page;
    switch (kind) {
        case PaletteKind::kTerrain: {
            // The twelve terrain kinds, then the buildings of every army.
            static const int kTerrain[2][6] = {{kPlains, kBrokenSeam, kWoods, kMountain, kRoad, kBridge},
                                               {kSea, kReef, kShoal, kRiver, kPipe, kPipeSeam}};
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 6; ++c) page.Put(c, r, Element(kTerrain[r][c], kMapTypeNative));
            // Seven buildings for six armies fill rows 3 to 8 over the full width; the building
            // kinds must be numbered consecutively from kHeadquarters.
            for (int army = 0; army < 6; ++army)
                for (int building = 0; building < 7; ++building)
                    page.Put(building, 3 + army, Element(Building(kHeadquarters + building, army), kMapTypeNative));
            break;
        }
        case PaletteKind::kUnits: {
            // The eraser first, so that it starts as the current cell.
            page.Put(4, 2, Element(kEraser, kMapTypeNative));
            for (int army = 0; army < 5; ++army) page.Put(army, 0, Element(Building(kCity, army), kMapTypeNative));
            static const int kUnits[5][6] = {
                {kRifleman, kRocketTrooper, kScoutBike, kSniper, -1, -1},
                {kLightTank, kMediumTank, kReconCar, kRocketTruck, kAntiAirTank, -1},
                {kArtillery, kMissileCarrier, kPipeRunner, kHeavyTank, kSupplyCarrier, -1},
                {kTransportHelicopter, kBomber, kFighter, kAttackHelicopter, kStealthBomber, kAirship},
                {kGunboat, kLandingCraft, kCarrier, kSubmarine, kBattleship, kCruiser}};
            // A -1 leaves its cell alone. In the first row, the one in column 4 keeps the eraser,
            // already at (4, 2), from being overwritten.
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 6; ++c)
                    if (kUnits[r][c] >= 0) page.Put(c, 2 + r, Element(kUnits[r][c], kMapTypeNative));
            break;
        }
        case PaletteKind::kExtras: {
            static const int kExtras[3][5] = {{kCrater, kBoulders, kRuinedWall, kCamp, kWreckedTank},
                                              {kFuelDepot, kAncientRuins, kLaunchSite, kWindmill, kRadarStation},
                                              {kVolcano, kCastle, kOilPlatform, kStepPyramid, kMonument}};
            // Row 2 is skipped, so a click there does nothing.
            static const int kExtraRows[3] = {0, 1, 3};
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 5; ++c) page.Put(c, kExtraRows[r], Element(kExtras[r][c], kMapTypeNative));
            break;
        }
    }
    return page;
}

}  // namespace edit
