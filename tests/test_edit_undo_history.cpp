#include <gtest/gtest.h>

#include "edit/UndoHistory.h"
#include "model/Preferences.h"

namespace {

class UndoHistoryTest : public ::testing::Test {
protected:
    // One user change: the undo point first, then the edit.
    void Change(Map& map, int limit, int code = 0) {
        // The order matters: a point taken after the edit would store the new tile, and undo would
        // bring back nothing.
        history.AddUndoPoint(map, limit);
        map.SetBackground(0, 0, Element(code), true);
    }

    UndoHistory history;
};

TEST_F(UndoHistoryTest, LimitDropsTheOldestSnapshot) {
    Map map(5, 5);
    // Even steps write 0 and odd steps 90, so the state after the first change (0, plains) differs
    // from the fresh map, which is sea.
    for (int i = 0; i < 11; ++i) Change(map, 10, i % 2 == 0 ? 0 : 90);
    EXPECT_EQ(history.UndoCount(), 10u);
    // The first change can no longer be undone: after ten undos the map still
    // holds the first change.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(history.Undo(map));
    EXPECT_FALSE(history.Undo(map));
    EXPECT_EQ(map.GetBackground(0, 0), codes::kPlains);
}

TEST_F(UndoHistoryTest, LoweredLimitStopsGrowthButDoesNotShrink) {
    Map map(3, 3);
    for (int i = 0; i < 50; ++i) Change(map, 100);
    ASSERT_EQ(history.UndoCount(), 50u);
    for (int i = 0; i < 5; ++i) {
        // With 50 stored and a limit of 10, a new point displaces one old snapshot instead of
        // trimming down to 10.
        Change(map, 10);
        EXPECT_EQ(history.UndoCount(), 50u);
    }
    ASSERT_TRUE(history.Undo(map));
    EXPECT_EQ(history.UndoCount(), 49u);
}

TEST_F(UndoHistoryTest, UndoRedoRestoreWholeMaps) {
    Map map(4, 3);
    Change(map, 30, 90);
    history.AddUndoPoint(map, 30);
    map.SetSize(6, 5);
    map.SetName("bigger");

    ASSERT_TRUE(history.Undo(map));
    EXPECT_EQ(map.GetWidth(), 4);
    EXPECT_EQ(map.GetHeight(), 3);
    EXPECT_EQ(map.GetName(), "[untitled]");
    EXPECT_EQ(map.GetBackground(0, 0), codes::kWoods);
    EXPECT_TRUE(history.CanRedo());

    ASSERT_TRUE(history.Redo(map));
    EXPECT_EQ(map.GetWidth(), 6);
    EXPECT_EQ(map.GetName(), "bigger");
    EXPECT_FALSE(history.CanRedo());
}

TEST_F(UndoHistoryTest, ChangeAfterUndoEmptiesRedo) {
    Map map(3, 3);
    Change(map, 30, 90);
    Change(map, 30, 150);
    ASSERT_TRUE(history.Undo(map));
    ASSERT_TRUE(history.CanRedo());
    Change(map, 30, 1);
    EXPECT_FALSE(history.CanRedo());
}

TEST_F(UndoHistoryTest, EmptyListsChangeNothing) {
    Map map(3, 3);
    map.SetName("kept");
    const Map before = map;
    EXPECT_FALSE(history.Undo(map));
    EXPECT_FALSE(history.Redo(map));
    EXPECT_EQ(map.GetName(), "kept");
    EXPECT_EQ(map.GetBackground(), before.GetBackground());
}

TEST_F(UndoHistoryTest, ModifiedFlagFollowsSnapshotsAcrossASave) {
    Map map(3, 3);  // as opened: not modified
    Change(map, 30, 90);
    ASSERT_TRUE(map.IsDirty());
    // A successful save marks every snapshot modified and the map saved.
    history.MarkAllModified();
    map.SetDirty(false);

    // The snapshot was marked modified, but the map leaving for redo was clean, so redo returns it
    // clean.
    ASSERT_TRUE(history.Undo(map));
    EXPECT_TRUE(map.IsDirty()) << "undoing past a save shows the map as modified";
    EXPECT_EQ(map.GetBackground(0, 0), codes::kSea);
    ASSERT_TRUE(history.Redo(map));
    EXPECT_FALSE(map.IsDirty()) << "redoing back to the saved state shows it saved";
    EXPECT_EQ(map.GetBackground(0, 0), codes::kWoods);
}

}  // namespace

// Each step keeps its name as it moves between the lists; a step past the
// limit is reported as forgotten; the newest step may be renamed as it grows.
TEST(UndoHistoryNames, NamesTravelWithTheirSteps) {
    UndoHistory history;
    Map map(3, 3);
    const unsigned long long before = history.StepsAdded();
    EXPECT_FALSE(history.AddUndoPoint(map, 3, "Line"));
    EXPECT_FALSE(history.AddUndoPoint(map, 3, "Pencil"));
    history.NameLastStep("Pencil, 12 cells");
    EXPECT_FALSE(history.AddUndoPoint(map, 3, "Paint Bucket"));
    EXPECT_EQ(before + 3, history.StepsAdded());
    EXPECT_EQ((std::deque<std::string>{"Line", "Pencil, 12 cells", "Paint Bucket"}), history.UndoNames());

    ASSERT_TRUE(history.Undo(map));
    ASSERT_TRUE(history.Undo(map));
    EXPECT_EQ((std::deque<std::string>{"Line"}), history.UndoNames());
    EXPECT_EQ((std::deque<std::string>{"Paint Bucket", "Pencil, 12 cells"}), history.RedoNames())
        << "the next redo last";
    ASSERT_TRUE(history.Redo(map));
    EXPECT_EQ((std::deque<std::string>{"Line", "Pencil, 12 cells"}), history.UndoNames());
    EXPECT_EQ((std::deque<std::string>{"Paint Bucket"}), history.RedoNames());

    // A new step drops the redo list; past the limit the oldest goes.
    EXPECT_FALSE(history.AddUndoPoint(map, 3, "Fill with Sea"));
    EXPECT_TRUE(history.RedoNames().empty());
    EXPECT_TRUE(history.AddUndoPoint(map, 3, "Map Settings")) << "the oldest step is forgotten";
    EXPECT_EQ((std::deque<std::string>{"Pencil, 12 cells", "Fill with Sea", "Map Settings"}), history.UndoNames());
    history.Clear();
    EXPECT_TRUE(history.UndoNames().empty());
    history.NameLastStep("nothing to name");
    EXPECT_TRUE(history.UndoNames().empty());
}
