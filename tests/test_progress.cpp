// How long operations tell their progress and are stopped, and how a
// document takes a stopped action back.

#include <gtest/gtest.h>

#include <vector>

#include "doc/Document.h"
#include "edit/Flood.h"
#include "model/Progress.h"
#include "model/TileCodes.h"

namespace {

// Keeps what it was told; asks to stop once told `stopAt` or more.
class Recorder : public Progress {
public:
    explicit Recorder(double stopAt = 2.0) : m_stopAt(stopAt) {}
    bool Advance(double done) override {
        told.push_back(done);
        return done < m_stopAt;
    }
    std::vector<double> told;

private:
    double m_stopAt;
};

TEST(Progress, StepsAreToldAsSharesOfTheWholeWork) {
    EXPECT_TRUE(ProgressStep()) << "outside any scope a step always goes on";
    Recorder recorder;
    {
        const ProgressScope whole(&recorder, 0);
        EXPECT_EQ(std::vector<double>{-1.0}, recorder.told) << "a total not known";
        {
            // The second half of the whole, in 1 << 20 steps.
            const ProgressScope part(1u << 20, 0.5, 1.0);
            for (int i = 0; i < (1 << 20); ++i) ASSERT_TRUE(ProgressStep());
            EXPECT_FALSE(part.Stopped());
        }
        EXPECT_TRUE(ProgressSteps(5)) << "back in the outer scope";
    }
    ASSERT_GE(recorder.told.size(), 10u) << "told now and then, not at every step";
    EXPECT_LE(recorder.told.size(), 40u);
    EXPECT_DOUBLE_EQ(0.5, recorder.told[1]) << "the part begins half-way";
    EXPECT_DOUBLE_EQ(1.0, recorder.told.back()) << "and ends with the whole";
    for (std::size_t i = 2; i < recorder.told.size(); ++i) EXPECT_GE(recorder.told[i], recorder.told[i - 1]);
}

TEST(Progress, AStopEndsTheStepsAndReachesTheOuterScope) {
    Recorder recorder(0.25);
    const ProgressScope whole(&recorder, 1000000);
    {
        const ProgressScope part(1000000, 0.0, 1.0);
        int steps = 0;
        while (ProgressStep()) ++steps;
        EXPECT_TRUE(part.Stopped());
        EXPECT_GT(steps, 200000);
        EXPECT_LT(steps, 400000);
        EXPECT_FALSE(ProgressSteps(1)) << "stopped for good";
    }
    EXPECT_TRUE(whole.Stopped());
    const ProgressScope later(10, 0.0, 1.0);
    EXPECT_TRUE(later.Stopped()) << "what comes after a stop does not begin";
}

TEST(Progress, AFillStoppedHalfWayIsTakenBackWhole) {
    Map sea(600, 600);
    sea.Fill(Element(codes::kSea));
    sea.SetDirty(false);
    doc::Document document(sea, [] { return 10; });
    document.AddUndoPoint();
    document.SetModified(true);  // an earlier change, kept
    const Map before = document.GetMap();
    Recorder recorder(0.5);
    const edit::Region region = edit::FloodRegion(document.GetMap(), 0, 0);
    {
        const ProgressScope scope(&recorder, region.Size());
        document.AddUndoPoint();
        document.PlaceTiles(region, Element(codes::kPlains), {}, doc::Document::Report::Bounds);
        ASSERT_TRUE(scope.Stopped());
    }
    EXPECT_EQ(codes::kPlains, document.GetMap().GetBackground(0, 0).GetValue()) << "stopped half-way";
    EXPECT_EQ(codes::kSea, document.GetMap().GetBackground(599, 599).GetValue());
    ASSERT_TRUE(document.AbandonStep());
    EXPECT_EQ(codes::kSea, document.GetMap().GetBackground(0, 0).GetValue());
    EXPECT_TRUE(document.IsModified()) << "as the undo point left it";
    EXPECT_EQ(1u, document.GetHistory().UndoCount()) << "the earlier step stays";
    EXPECT_FALSE(document.CanRedo());
    ASSERT_TRUE(document.AbandonStep());
    EXPECT_FALSE(document.AbandonStep()) << "no undo point left";
}

}  // namespace
