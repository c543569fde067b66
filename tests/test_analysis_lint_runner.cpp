// The problems found on a worker thread: the latest snapshot's, handed back
// once, untouched by edits made after the snapshot was taken.

#include <gtest/gtest.h>

#include <vector>

#include "MapFixture.h"
#include "analysis/LintRunner.h"

namespace {

using analysis::Problem;

std::vector<std::string> Codes(const std::vector<Problem>& problems) {
    std::vector<std::string> codes;
    for (const Problem& p : problems) codes.push_back(p.code);
    return codes;
}

TEST(AnalysisLintRunner, HandsBackTheProblemsOfTheLatestSnapshotOnce) {
    analysis::LintRunner runner;
    std::uint64_t number = 0;
    std::vector<Problem> problems;
    EXPECT_FALSE(runner.Take(number, problems));

    // A port on dry land, then (before the first is necessarily checked) a
    // map with two HQs of one army.
    const Map port = fixture::MakeMap({"0##", "#C#"}, {{'C', 354}});
    const Map twoHqs = fixture::MakeMap({"0#0"});
    EXPECT_EQ(1u, runner.Submit(port, {}));
    EXPECT_EQ(2u, runner.Submit(twoHqs, {}));
    runner.Wait();
    EXPECT_FALSE(runner.Busy());
    ASSERT_TRUE(runner.Take(number, problems));
    EXPECT_EQ(2u, number);
    EXPECT_EQ(Codes(analysis::Lint(twoHqs)), Codes(problems));
    EXPECT_FALSE(runner.Take(number, problems)) << "handed back once";

    analysis::LintOptions bd2;
    bd2.targets = {kMapTypeBD2};
    EXPECT_EQ(3u, runner.Submit(port, bd2));
    runner.Wait();
    ASSERT_TRUE(runner.Take(number, problems));
    EXPECT_EQ(3u, number);
    EXPECT_EQ((std::vector<std::string>{"port-without-sea", "legacy-size"}), Codes(problems));
    ASSERT_EQ(1u, problems.front().cells.size());
    EXPECT_EQ((analysis::Cell{1, 1}), problems.front().cells.front());
}

TEST(AnalysisLintRunner, ChecksTheSnapshotNotTheMapAsItIsEditedAfterwards) {
    // A big map, so that the edits below come while the checks run.
    Map map(600, 600);
    map.Fill(Element(codes::kPlains));
    map.SetBackground(5, 5, Element(codes::Building(codes::kHeadquarters, 1)), false);
    map.SetBackground(9, 9, Element(codes::Building(codes::kHeadquarters, 1)), false);
    analysis::LintRunner runner;
    runner.Submit(map, {});
    for (int x = 0; x < 600; x += 3) map.SetBackground(x, 300, Element(codes::kSea), false);
    map.SetBackground(9, 9, Element(codes::kPlains), false);
    runner.Wait();
    std::uint64_t number = 0;
    std::vector<Problem> problems;
    ASSERT_TRUE(runner.Take(number, problems));
    EXPECT_EQ((std::vector<std::string>{"two-hqs"}), Codes(problems));
    EXPECT_TRUE(analysis::Lint(map).empty());
}

TEST(AnalysisLintRunner, StopsWithChecksUnderWay) {
    Map map(2000, 2000);
    map.Fill(Element(codes::kPlains));
    map.SetBackground(0, 0, Element(codes::kHeadquarters), false);
    map.SetBackground(1999, 1999, Element(codes::Building(codes::kHeadquarters, 1)), false);
    {
        analysis::LintRunner runner;
        runner.Submit(map, {});
        runner.Submit(map, {});
    }  // the worker is stopped and joined here
    SUCCEED();
}

}  // namespace
