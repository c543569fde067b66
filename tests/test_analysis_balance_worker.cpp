// The race on a worker thread: the newest snapshot wins, edits after a
// snapshot do not reach it, the editor is told when a race is ready, and a
// worker stopped in the middle of a long race stops at once.

#include <gtest/gtest.h>

#include <atomic>

#include "MapFixture.h"
#include "analysis/BalanceWorker.h"

namespace {

// A road with Vantor's HQ at its west end and `cities` neutral cities after it.
Map RoadWithCities(int cities) {
    std::string row = "0";
    for (int i = 0; i < cities; ++i) row += "#N";
    return fixture::MakeMap({row}, {{'N', codes::Building(codes::kCity, codes::kNeutral)}});
}

TEST(BalanceWorker, RacesOnTheSnapshotAndTellsWhenReady) {
    std::atomic<int> told{0};
    analysis::BalanceWorker worker([&] { ++told; });
    EXPECT_EQ(worker.Latest().request, 0u);
    EXPECT_FALSE(worker.Latest().balance);

    Map map = RoadWithCities(3);
    EXPECT_EQ(worker.Submit(map), 1u);
    // The editor goes on drawing: the snapshot keeps what it was given.
    map.SetBackground(6, 0, Element(codes::kPlains), false);
    worker.Wait();
    const analysis::BalanceWorker::Result result = worker.Latest();
    EXPECT_EQ(result.request, 1u);
    ASSERT_TRUE(result.balance);
    ASSERT_EQ(result.balance->armies.size(), 1u);
    EXPECT_EQ(result.balance->armies[0].first[analysis::kCity], 3);
    EXPECT_EQ(told.load(), 1);
    EXPECT_FALSE(worker.Busy());
}

TEST(BalanceWorker, TheNewestSnapshotWins) {
    analysis::BalanceWorker worker;
    // Big snapshots first, so that later ones arrive while one runs.
    Map big(2000, 2000);
    big.Fill(Element(codes::kPlains));
    big.SetBackground(0, 0, Element(codes::Building(codes::kHeadquarters, 0)), false);
    for (int i = 0; i < 5; ++i) worker.Submit(big);
    const std::uint64_t last = worker.Submit(RoadWithCities(2));
    worker.Wait();
    const analysis::BalanceWorker::Result result = worker.Latest();
    EXPECT_EQ(result.request, last);
    ASSERT_TRUE(result.balance);
    EXPECT_EQ(result.balance->armies[0].first[analysis::kCity], 2);
}

// The editor draws on while races read its snapshots: each race sees its
// snapshot whole, and the last one counts the cities the map ends with.
TEST(BalanceWorker, TheEditorDrawsOnWhileARaceRuns) {
    analysis::BalanceWorker worker;
    Map map(600, 300);
    map.Fill(Element(codes::kPlains));
    map.SetBackground(0, 0, Element(codes::Building(codes::kHeadquarters, 0)), false);
    int cities = 0;
    for (int round = 0; round < 40; ++round) {
        worker.Submit(map);
        for (int i = 0; i < 50; ++i)
            map.SetBackground(1 + (round * 50 + i) % 599, 1 + i, Element(codes::kWoods), false);
        map.SetBackground(2 + round, 299, Element(codes::Building(codes::kCity, codes::kNeutral)), false);
        ++cities;
    }
    worker.Submit(map);
    worker.Wait();
    const analysis::BalanceWorker::Result result = worker.Latest();
    ASSERT_TRUE(result.balance);
    EXPECT_EQ(result.balance->armies[0].first[analysis::kCity], cities);
}

TEST(BalanceWorker, StopsInTheMiddleOfARace) {
    Map big(4000, 4000);
    big.Fill(Element(codes::kPlains));
    big.SetBackground(0, 0, Element(codes::Building(codes::kHeadquarters, 0)), false);
    {
        analysis::BalanceWorker worker;
        worker.Submit(big);
        EXPECT_TRUE(worker.Busy());
    }  // the destructor cancels the race and joins the thread
    SUCCEED();
}

}  // namespace

namespace {

TEST(BalanceWorker, TheOtherMoversWhenAskedFor) {
    analysis::BalanceWorker worker;
    const Map map = fixture::MakeMap(
        {"v#N"}, {{'v', codes::Building(codes::kBase, 0)}, {'N', codes::Building(codes::kCity, codes::kNeutral)}});
    worker.Submit(map);
    worker.Wait();
    EXPECT_TRUE(worker.Latest().others.empty());
    worker.SetOtherMovers(true);
    worker.Submit(map);
    worker.Wait();
    const analysis::BalanceWorker::Result result = worker.Latest();
    ASSERT_EQ(result.others.size(), 3u);
    EXPECT_EQ(result.others[0]->mover, analysis::Mover::Ground);
    EXPECT_EQ(result.others[1]->mover, analysis::Mover::Sea);
    EXPECT_EQ(result.others[2]->mover, analysis::Mover::Air);
    ASSERT_EQ(result.others[0]->armies.size(), 1u) << "the base is the ground vehicles' start";
    EXPECT_EQ(result.others[0]->armies[0].nearestNeutralCity, 2);
    EXPECT_FALSE(result.others[0]->field) << "no steps per cell for the other movers";
}

}  // namespace
