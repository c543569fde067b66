// A 10000 x 10000 map: filled, drawn on in 30 strokes each after an undo
// point, all undone and redone, within a bounded peak of memory; and its
// recovery copy written and recovered within a bounded peak of memory.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include "MapFixture.h"
#include "TempDir.h"
#include "edit/SetElement.h"
#include "edit/UndoHistory.h"
#include "recovery/RecoveryStore.h"

namespace {

// The peak resident memory of this process so far, in bytes.
long long PeakResidentBytes() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

}  // namespace

class BigMap : public ModelTest {};

TEST_F(BigMap, FillThirtyStrokesUndoAndRedoInBoundedMemory) {
    constexpr int kSize = Map::kMaxSize;
    constexpr int kStrokes = 30;
    Map map(30, 20);
    ASSERT_TRUE(map.SetSize(kSize, kSize));
    UndoHistory history;
    history.AddUndoPoint(map, kStrokes + 1);
    ASSERT_TRUE(map.Fill(Element(0)));
    const Map filled = map;

    // Road strokes of 100 cells spread over the map, a staircase each so
    // that every new road meets the last.
    for (int s = 0; s < kStrokes; ++s) {
        history.AddUndoPoint(map, kStrokes + 1);
        edit::TileSetter setter(map);
        const int x0 = (s * 331) % (kSize - 60), y0 = (s * 977) % (kSize - 60);
        for (int i = 0; i < 100; ++i) setter.Place(x0 + (i + 1) / 2, y0 + i / 2, Element(1));
        ASSERT_EQ(map.GetBackground(x0 + 50, y0 + 49), 1);
    }
    const Map drawn = map;
    EXPECT_EQ(map.GetBackgroundDraw(kSize - 1, 0), 0);
    EXPECT_EQ(map.GetBackgroundDraw(kSize - 1, kSize - 1), 0);

    for (int s = 0; s < kStrokes; ++s) ASSERT_TRUE(history.Undo(map));
    EXPECT_EQ(map.GetBackground(), filled.GetBackground());
    EXPECT_EQ(map.GetBackgroundDraw(), filled.GetBackgroundDraw());
    for (int s = 0; s < kStrokes; ++s) ASSERT_TRUE(history.Redo(map));
    EXPECT_EQ(map.GetBackground(), drawn.GetBackground());
    EXPECT_EQ(map.GetBackgroundDraw(), drawn.GetBackgroundDraw());
    EXPECT_EQ(map.GetForeground(), drawn.GetForeground());

    // Flat grids would hold 1.2 GB for one copy of the map alone.
    EXPECT_LT(PeakResidentBytes(), 400LL * 1024 * 1024);
}

TEST_F(BigMap, RecoveryCopyIsWrittenAndRecoveredInBoundedMemory) {
    constexpr int kSize = Map::kMaxSize;
    Map map(30, 20);
    ASSERT_TRUE(map.SetSize(kSize, kSize));
    ASSERT_TRUE(map.Fill(Element(0)));
    for (int s = 0; s < 30; ++s) {
        edit::TileSetter setter(map);
        const int x0 = (s * 331) % (kSize - 60), y0 = (s * 977) % (kSize - 60);
        for (int i = 0; i < 100; ++i) setter.Place(x0 + (i + 1) / 2, y0 + i / 2, Element(1));
    }
    map.SetForeground(kSize - 1, kSize - 1, Element(500));
    map.SetName("Largest");

    TempDir dir;
    {
        auto slot = recovery::Slot::Open(dir.Str());
        ASSERT_TRUE(slot);
        ASSERT_EQ(recovery::WriteCopy(slot->CopyPath(), map, "/maps/largest.bds", 7), recovery::FolderProblem::kNone);
    }
    std::vector<recovery::Orphan> orphans = recovery::FindOrphans(dir.Str());
    ASSERT_EQ(orphans.size(), 1u);
    const recovery::CopySummary summary = orphans[0].ReadSummary();
    EXPECT_EQ(summary.error, recovery::ReadError::kNone);
    EXPECT_EQ(summary.fileName, "/maps/largest.bds");
    const recovery::DecodedRecovery read = orphans[0].Read();
    ASSERT_TRUE(read.recovered);
    const Map& back = read.recovered->map;
    EXPECT_EQ(back.GetBackground(), map.GetBackground());
    EXPECT_EQ(back.GetBackgroundDraw(), map.GetBackgroundDraw());
    EXPECT_EQ(back.GetForeground(), map.GetForeground());
    EXPECT_EQ(back.GetName(), "Largest");

    // Flat grids would hold 1.2 GB for the map alone, and its payload as
    // much again while it is decoded.
    EXPECT_LT(PeakResidentBytes(), 400LL * 1024 * 1024);
}
