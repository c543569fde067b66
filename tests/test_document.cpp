// The document: its commands, the undo history through it, the modified
// state and file name, and what it reports to the views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/Document.h"
#include "edit/Flood.h"
#include "model/Preferences.h"
#include "test_edit_fixture.h"

namespace {

using doc::Document;
using edit_test::MapFromRows;
using edit_test::Rows;

// Records what a document reports.
struct Recorder : doc::DocumentListener {
    // Rectangles from successive reports pile up in one list, so front() is the oldest since the
    // last clearing and back() the newest. cellReports counts calls, not rectangles: one call with
    // three rectangles adds 1.
    void CellsChanged(const std::vector<Rect>& cells) override {
        changed.insert(changed.end(), cells.begin(), cells.end());
        ++cellReports;
    }
    void MapReplaced() override { ++replaced; }
    void HistoryChanged() override { ++history; }

    std::vector<Rect> changed;
    int cellReports = 0;
    int replaced = 0;
    int history = 0;
};

// Each test starts on a 6 by 4 map of sea (60) around a 4 by 2 block of plains (0) that spans (1,
// 1) to (4, 2). Coordinates are x, then y, from 0.
class DocumentTest : public ::testing::Test {
protected:
    // The document is given a pointer to views, which is declared after document and so destroyed
    // before it. TearDown runs while both exist and withdraws the pointer before it can dangle.
    void SetUp() override { document.AddListener(&views); }
    void TearDown() override { document.RemoveListener(&views); }

    // The lambda handed to the document captures this and reads the member at call time, so a test
    // changes the limit by assigning here. Being declared before document, it already holds 100
    // when the constructor runs.
    int limit = 100;
    Document document{MapFromRows({"......", ".####.", ".####.", "......"}), [this] { return limit; }};
    // Tests clear this by assigning a fresh Recorder, which resets the fields but keeps the
    // address, so the registration made in SetUp stays valid.
    Recorder views;
};

TEST_F(DocumentTest, StartsWithoutHistoryFileOrChanges) {
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.CanRedo());
    EXPECT_FALSE(document.HasFileName());
    EXPECT_FALSE(document.IsModified());
}

TEST_F(DocumentTest, APlacementAppliesTheRulesAndReportsTheCells) {
    EXPECT_TRUE(document.PlaceTile(0, 1, Element(codes::kReef)));  // a reef pushes the land back
    EXPECT_EQ(Rows(document.GetMap()), (std::vector<std::string>{"......", "*.###.", "..###.", "......"}));
    EXPECT_TRUE(document.IsModified());
    ASSERT_EQ(1, views.cellReports);
    EXPECT_EQ(Rect({-2, -1, 5, 5}), views.changed.front());
    EXPECT_FALSE(document.CanUndo()) << "a placement records no undo point of its own";

    // Nothing placed, nothing reported.
    views = Recorder();
    EXPECT_FALSE(document.PlaceTile(0, 1, Element(codes::kReef)));
    EXPECT_EQ(0, views.cellReports);
}

TEST_F(DocumentTest, PlacementFlagsReachTheTileSetter) {
    document.PlaceTile(1, 1, Element(codes::kWoods));
    document.PlaceTile(1, 1, Element(codes::kWoods), edit::Placement{true, false});
    EXPECT_EQ(Element(codes::kWoods).GetNext(), document.GetMap().GetBackground(1, 1));

    document.PlaceTile(1, 1, Element(codes::kHeadquarters));
    document.PlaceTile(4, 2, Element(codes::kHeadquarters));
    EXPECT_EQ(0, document.GetMap().GetBackground(1, 1).GetValue()) << "one HQ per army";
    document.PlaceTile(1, 1, Element(codes::kLab), edit::Placement{false, true});
    EXPECT_EQ(300, document.GetMap().GetBackground(4, 2).GetValue()) << "kept when asked";
}

TEST_F(DocumentTest, ARunOfPlacementsCanReportOnlyItsBounds) {
    const edit::Region sea = edit::FloodRegion(document.GetMap(), 0, 0);
    document.PlaceTiles(sea, Element(codes::kPlains), {}, Document::Report::Bounds);
    ASSERT_EQ(1, views.cellReports);
    ASSERT_EQ(1u, views.changed.size());
    EXPECT_EQ(Rect({-2, -2, 10, 8}), views.changed.front());
    EXPECT_EQ(Rows(document.GetMap()), (std::vector<std::string>(4, "######")));
}

struct FillCase {
    doc::FillTerrain terrain;
    int code;
};

TEST_F(DocumentTest, FillsRecordAnUndoPointAndKeepTilesetAndUnits) {
    const FillCase cases[] = {{doc::FillTerrain::Sea, 60},
                              {doc::FillTerrain::Plains, 0},
                              {doc::FillTerrain::Woods, 90},
                              {doc::FillTerrain::Mountains, 150},
                              {doc::FillTerrain::Roads, 1}};
    for (int tileset = 0; tileset < 6; ++tileset) {
        for (const FillCase& c : cases) {
            Map start = MapFromRows({"####", "####"});
            start.SetTileset(tileset);
            start.SetForeground(1, 1, Element(codes::kRifleman));
            // Cleared after the setters, so that the IsDirty check below can be credited to Fill
            // and not to preparing the map.
            start.SetDirty(false);
            // Reset also drops the history of the previous pass, which is why the undo count is 1
            // in all 30 passes.
            document.Reset(start);
            views = Recorder();

            document.Fill(doc::FillTile(c.terrain));
            const Map& map = document.GetMap();
            EXPECT_EQ(c.code, map.GetBackground(3, 0).GetValue()) << c.code;
            EXPECT_EQ(tileset, map.GetTileset());
            EXPECT_TRUE(map.IsDirty());
            EXPECT_EQ(1u, document.GetHistory().UndoCount());
            // A fill reports exactly the map, 4 by 2, without the two-cell margin of a placement.
            EXPECT_EQ(Rect({0, 0, 4, 2}), views.changed.back());
            EXPECT_EQ(500, map.GetForeground(1, 1).GetValue()) << "the unit layer is untouched";
        }
    }
}

TEST_F(DocumentTest, DeleteAllUnitsMarksModifiedEvenWithoutUnits) {
    document.DeleteAllUnits();
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(1u, document.GetHistory().UndoCount());

    document.PlaceTile(2, 2, Element(codes::kRifleman));
    document.PlaceTile(4, 1, Element(codes::kAntiAirTank));
    document.DeleteAllUnits();
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_EQ(codes::kNoUnit, document.GetMap().GetForeground(x, y).GetValue());
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(500, document.GetMap().GetForeground(2, 2).GetValue());
}

TEST_F(DocumentTest, UndoAndRedoMoveSnapshotsAndTellTheViews) {
    document.Fill(Element(codes::kPlains));
    document.Fill(Element(codes::kWoods));
    views = Recorder();

    // The states run sea (60), plains (0), woods (90). The first undo returns to 0, the second to
    // 60, and a third finds nothing and reports nothing.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(0, document.GetMap().GetBackground(0, 0).GetValue());
    EXPECT_EQ(1, views.replaced);
    EXPECT_EQ(1, views.history);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(60, document.GetMap().GetBackground(0, 0).GetValue());
    EXPECT_FALSE(document.IsModified()) << "the first snapshot was not modified";
    EXPECT_FALSE(document.Undo());
    EXPECT_EQ(2, views.replaced) << "an empty list changes nothing";

    ASSERT_TRUE(document.Redo());
    // One redo leads from sea back to plains; the woods state is still waiting, so CanRedo holds
    // until the next undo point discards it.
    EXPECT_EQ(0, document.GetMap().GetBackground(0, 0).GetValue());
    EXPECT_TRUE(document.CanRedo());
    // A change after an undo empties the redo list.
    document.AddUndoPoint();
    EXPECT_FALSE(document.CanRedo());
}

TEST_F(DocumentTest, TheUndoLimitIsReadAtEveryUndoPoint) {
    limit = 10;
    // Eleven fills ask for eleven undo points, but the limit of 10 holds the count there. With the
    // limit at 100, 40 more points bring it to 50.
    for (int i = 0; i < 11; ++i) document.Fill(Element(i % 2 ? 0 : 90));
    EXPECT_EQ(10u, document.GetHistory().UndoCount());
    limit = 100;
    for (int i = 0; i < 40; ++i) document.AddUndoPoint();
    EXPECT_EQ(50u, document.GetHistory().UndoCount());
    limit = 10;
    document.AddUndoPoint();
    EXPECT_EQ(50u, document.GetHistory().UndoCount()) << "a lowered limit stops growth, it does not shrink";
}

// A change as the editor makes one: an undo point, then the map renamed.
void Change(Document& document, const std::string& name) {
    document.AddUndoPoint();
    Map map = document.GetMap();
    map.SetName(name);
    document.Replace(std::move(map));
    document.SetModified(true);
}

TEST_F(DocumentTest, UndoLimitDropsTheOldestSnapshot) {
    limit = 10;
    for (int i = 1; i <= 11; ++i) Change(document, "change " + std::to_string(i));
    EXPECT_EQ(10u, document.GetHistory().UndoCount());
    while (document.GetHistory().CanUndo()) document.Undo();
    EXPECT_EQ("change 1", document.GetMap().GetName()) << "the first change can no longer be undone";
    EXPECT_FALSE(document.CanUndo());
    EXPECT_TRUE(document.CanRedo());
}

TEST_F(DocumentTest, LoweringTheLimitStopsTheListGrowingWithoutShrinkingIt) {
    limit = 100;
    for (int i = 0; i < 50; ++i) Change(document, "change " + std::to_string(i));
    limit = 10;
    for (int i = 50; i < 55; ++i) {
        Change(document, "change " + std::to_string(i));
        EXPECT_EQ(50u, document.GetHistory().UndoCount());
    }
    EXPECT_EQ("change 4", document.GetHistory().UndoList().front().GetName()) << "one oldest dropped per change";
    document.Undo();
    EXPECT_EQ(49u, document.GetHistory().UndoCount()) << "Undo shortens the list";
}

TEST_F(DocumentTest, UndoingPastASaveMakesTheDocumentModified) {
    document.Open(MapFromRows({"###", "###"}), "/maps/castle.bds");
    EXPECT_EQ("/maps/castle.bds", document.GetFileName());
    document.AddUndoPoint();
    document.PlaceTile(1, 1, Element(codes::kWoods));
    document.MarkSaved("/maps/castle2.bds");
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ("/maps/castle2.bds", document.GetFileName());

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(0, document.GetMap().GetBackground(1, 1).GetValue());
    EXPECT_TRUE(document.IsModified());
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(90, document.GetMap().GetBackground(1, 1).GetValue());
    EXPECT_FALSE(document.IsModified());
}

TEST_F(DocumentTest, NewAndOpenReplaceTheWholeDocument) {
    document.Fill(Element(codes::kPlains));
    // Undoing the fill leaves a redo entry, so that Open has one to clear.
    document.Undo();
    ASSERT_TRUE(document.CanRedo());

    Map opened = MapFromRows({"WW", "WW"});
    // The incoming map is marked dirty on purpose: Open has to clear the mark itself.
    opened.SetDirty(true);
    document.Open(opened, "a#bdM");
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.CanRedo());
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(2, document.GetMap().GetWidth());

    document.Fill(Element(codes::kPlains));
    document.Reset(MapFromRows({"."}));
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.HasFileName());
    EXPECT_EQ(1, document.GetMap().GetWidth());
    EXPECT_EQ(3, views.replaced);  // the undo, the open and the reset
}

TEST_F(DocumentTest, AnEditedCopyIsTakenOverAfterAnUndoPoint) {
    Map edited = document.GetMap();
    edited.SetName("Castle");
    edited.SetSize(10, 3);
    // The old map goes into the history whole, size included, so the undo below brings back width
    // 6 from 10. Views get one MapReplaced.
    document.TakeOver(edited);
    EXPECT_EQ("Castle", document.GetMap().GetName());
    EXPECT_EQ(10, document.GetMap().GetWidth());
    EXPECT_EQ(1, views.replaced);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(6, document.GetMap().GetWidth());
}

TEST_F(DocumentTest, AnAreaIsLiftedStampedAndErased) {
    document.PlaceTile(1, 1, Element(codes::kWoods));
    document.PlaceTile(2, 1, Element(codes::kRifleman));
    const Map piece = document.CopyArea({1, 1, 2, 2});
    EXPECT_EQ(2, piece.GetWidth());
    EXPECT_EQ(90, piece.GetBackground(0, 0).GetValue());
    EXPECT_EQ(500, piece.GetForeground(1, 0).GetValue());
    EXPECT_FALSE(piece.IsDirty());

    document.EraseArea({1, 1, 2, 2}, Element(codes::kSea));
    EXPECT_EQ(Rows(document.GetMap()), (std::vector<std::string>{"......", "...##.", "...##.", "......"}));
    EXPECT_EQ(codes::kNoUnit, document.GetMap().GetForeground(2, 1).GetValue());

    views = Recorder();
    document.Stamp(piece, 3, 1);
    EXPECT_EQ(90, document.GetMap().GetBackground(3, 1).GetValue());
    EXPECT_EQ(500, document.GetMap().GetForeground(4, 1).GetValue());
    EXPECT_EQ(1, views.cellReports) << "one report for the whole stamp";
}

TEST_F(DocumentTest, ARemovedListenerHearsNothing) {
    // TearDown removes the same listener a second time, so RemoveListener has to accept one that
    // is no longer registered.
    document.RemoveListener(&views);
    document.Fill(Element(codes::kPlains));
    document.Undo();
    EXPECT_EQ(0, views.cellReports + views.replaced + views.history);
}

}  // namespace

namespace {

// The floating selection belongs to the document: its commands report what
// to repaint, its erase and stamp record undo points through the document,
// and undo ends it without placing it.
TEST_F(DocumentTest, TheFloatingSelectionMovesWithUndoPointsAndEndsOnUndo) {
    using Rowset = std::vector<std::string>;
    document.PlaceTile(1, 1, Element(90));
    document.PlaceTile(2, 1, Element(90));
    const Map before = document.GetMap();
    views = Recorder();

    EXPECT_TRUE(document.ChangeSelection([](edit::FloatingSelection& s) { return s.Select(1, 1, 2, 1); }));
    EXPECT_EQ(edit::SelectionState::Lifted, document.GetSelection().State());
    EXPECT_EQ(1, views.cellReports);
    EXPECT_EQ(0, views.history);

    document.ChangeSelection([](edit::FloatingSelection& s) {
        s.BeginMove(false);
        return s.MoveTo(1, 1, true);
    });
    EXPECT_EQ(1u, document.GetHistory().UndoCount());
    EXPECT_EQ(1, views.history);
    EXPECT_EQ(Rows(document.GetMap()), (Rowset{"......", "...##.", ".####.", "......"}));

    document.ChangeSelection([](edit::FloatingSelection& s) { return s.CancelSelection(true, true); });
    EXPECT_EQ(Rows(document.GetMap()), (Rowset{"......", "...##.", ".#WW#.", "......"}));
    EXPECT_EQ(2u, document.GetHistory().UndoCount());

    // A new selection, then two undo steps: the map as it was, no selection.
    document.ChangeSelection([](edit::FloatingSelection& s) { return s.Select(0, 0, 2, 2); });
    ASSERT_TRUE(document.Undo());
    EXPECT_FALSE(document.GetSelection().Exists());
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(before.GetBackground() == document.GetMap().GetBackground());
}

TEST_F(DocumentTest, AStampSaysWhetherTheOtherHeadquartersStay) {
    document.PlaceTile(1, 1, Element(310));
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        document.ChangeSelection([keep](edit::FloatingSelection& s) {
            s.Select(1, 1, 1, 1);
            s.BeginMove(true, keep);  // a copy stays
            s.MoveTo(2, 0, true);
            return s.CancelSelection(true, false, keep);
        });
        EXPECT_EQ(310, document.GetMap().GetBackground(3, 1).GetValue());
        EXPECT_EQ(keep ? 310 : 0, document.GetMap().GetBackground(1, 1).GetValue());
        document.PlaceTile(1, 1, Element(310), {false, true});
        document.PlaceTile(3, 1, Element(0));
    }
}

}  // namespace
