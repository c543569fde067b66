// The document's commands on the selection or the whole map: filling the
// selection, replacing tiles and exchanging armies, each one undo step with
// its name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/Document.h"
#include "edit/Flood.h"
#include "edit/RegionEdits.h"
#include "model/TileCodes.h"
#include "test_edit_fixture.h"

using edit_test::MapFromRows;
using edit_test::Rows;

namespace {

using Rowset = std::vector<std::string>;

constexpr int kVantorCity = codes::Building(codes::kCity, 0);
constexpr int kCaldrusCity = codes::Building(codes::kCity, 1);

struct RegionCommands : ::testing::Test {
    doc::Document document{Map(4, 4), [] { return 100; }};

    void Load(const Rowset& rows) { document.Reset(MapFromRows(rows)); }
    void SelectCells(const Rowset& marks) {
        edit::Region cells(static_cast<int>(marks.front().size()), static_cast<int>(marks.size()));
        for (int y = 0; y < static_cast<int>(marks.size()); ++y)
            for (int x = 0; x < static_cast<int>(marks[y].size()); ++x)
                if (marks[y][x] == 'x') cells.Insert({x, y});
        document.ChangeSelection([&](edit::FloatingSelection& s) { return s.SelectCells(cells); });
    }
    std::string LastStep() const { return document.GetHistory().UndoNames().back(); }
};

TEST_F(RegionCommands, FillSelectionFillsExactlyTheHeldCells) {
    Load({"####", "#W##", "#WW#", "####"});
    SelectCells({"....", ".x..", ".xx.", "...."});
    const edit::EditCounts counts = document.FillSelection(Element(codes::kMountain));
    EXPECT_EQ(counts.changed, 3u);
    EXPECT_EQ(counts.refused, 0u);
    EXPECT_EQ(Rows(document.GetMap()), (Rowset{"####", "#M##", "#MM#", "####"}));
    EXPECT_EQ(document.GetHistory().UndoCount(), 1u);
    EXPECT_EQ(LastStep(), "Fill Selection");
    // The selection holds the same cells, lifted with what they hold now.
    EXPECT_EQ(document.GetSelection().HeldCount(), 3u);
    EXPECT_EQ(document.GetSelection().GetFloating().GetBackground(0, 0), codes::kMountain);
    document.Undo();
    EXPECT_EQ(Rows(document.GetMap()), (Rowset{"####", "#W##", "#WW#", "####"}));
}

TEST_F(RegionCommands, FillSelectionCountsRefusedCellsAndFollowsTheSymmetry) {
    Load({"#..#", "#..#", "####", "####"});
    document.SetSymmetry(edit::Symmetry::LeftRight);
    SelectCells({"xx..", "....", "....", "...."});
    const edit::EditCounts counts = document.FillSelection(Element(codes::kRifleman));
    EXPECT_EQ(counts.changed, 1u);
    EXPECT_EQ(counts.refused, 1u);
    EXPECT_EQ(edit::CountsText(counts, "filled"), "1 cell filled, 1 refused: a rifleman cannot stand on sea");
    // The image on the right takes the other army's rifleman.
    EXPECT_EQ(document.GetMap().GetForeground(3, 0), codes::Unit(codes::kRifleman, 1));
    // Without a selection nothing happens.
    document.ChangeSelection([](edit::FloatingSelection& s) { return s.CancelSelection(false, false); });
    EXPECT_EQ(document.FillSelection(Element(codes::kMountain)).matched, 0u);
    EXPECT_EQ(document.GetHistory().UndoCount(), 1u);
}

TEST_F(RegionCommands, ReplaceTurnsEveryCityOfAnArmyInOneStepAndSwapExchangesThemBack) {
    Map map = MapFromRows({"####", "####", "####", "####"});
    map.SetBackground(0, 0, Element(kCaldrusCity), false);
    map.SetBackground(3, 3, Element(kCaldrusCity), false);
    map.SetBackground(2, 1, Element(kVantorCity), false);
    document.Reset(map);
    const edit::ReplaceRule rule{Element(kCaldrusCity), Element(kVantorCity), false};
    EXPECT_EQ(document.CountReplace(rule), 2u);
    const edit::EditCounts counts = document.ReplaceTiles(rule);
    EXPECT_EQ(counts.changed, 2u);
    EXPECT_EQ(document.GetMap().GetBackground(0, 0), kVantorCity);
    EXPECT_EQ(document.GetMap().GetBackground(3, 3), kVantorCity);
    EXPECT_EQ(document.GetHistory().UndoCount(), 1u);
    EXPECT_EQ(LastStep(), "Replace Tiles");

    document.SwapArmies(0, 1);
    EXPECT_EQ(LastStep(), "Swap Armies");
    for (const auto& cell : {edit::Point<int>(0, 0), edit::Point<int>(3, 3), edit::Point<int>(2, 1)})
        EXPECT_EQ(document.GetMap().GetBackground(cell.x, cell.y), kCaldrusCity);
    document.Undo();
    document.Undo();
    EXPECT_EQ(document.GetMap().GetBackground(0, 0), kCaldrusCity);
    EXPECT_EQ(document.GetMap().GetBackground(2, 1), kVantorCity);
}

TEST_F(RegionCommands, ReplaceWithASelectionStaysInsideIt) {
    Load({"WWWW", "WWWW", "WWWW", "WWWW"});
    document.SetSymmetry(edit::Symmetry::FourWays);  // replace is never mirrored
    SelectCells({"x...", ".x..", "....", "...."});
    const edit::ReplaceRule rule{Element(codes::kWoods), Element(codes::kPlains), false};
    EXPECT_EQ(document.CountReplace(rule), 2u);
    document.ReplaceTiles(rule);
    EXPECT_EQ(Rows(document.GetMap()), (Rowset{"#WWW", "W#WW", "WWWW", "WWWW"}));
    EXPECT_EQ(document.GetSelection().HeldCount(), 2u);
}

TEST_F(RegionCommands, ReplaceCountsTheFloatingTilesAboutToBeStamped) {
    // Woods lifted from the left and moved over the plains on the right: the
    // replace stamps them first, so the count is of the woods, not of the
    // plains under them.
    Load({"WW##", "WW##", "....", "...."});
    SelectCells({"xx..", "x...", "....", "...."});
    document.ChangeSelection([](edit::FloatingSelection& s) {
        s.BeginMove(false);
        return s.MoveTo(2, 0, true);
    });
    ASSERT_FALSE(document.GetSelection().InPlace());
    // clang-format off
    const struct {
        edit::ReplaceRule rule;
        std::size_t cells;
    } cases[] = {
        {{Element(codes::kWoods), Element(codes::kMountain), false}, 3},
        {{Element(codes::kPlains), Element(codes::kMountain), false}, 0},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(document.CountReplace(c.rule), c.cells);
    const edit::EditCounts counts = document.ReplaceTiles(cases[0].rule);
    EXPECT_EQ(counts.changed, cases[0].cells);
    EXPECT_EQ(Rows(document.GetMap()), (Rowset{"..MM", ".WM#", "....", "...."}));
}

}  // namespace
