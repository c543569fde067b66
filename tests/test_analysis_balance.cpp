// The race on foot to the neutral properties: small maps drawn as text with
// the steps worked out by hand (what is walkable, ties, islands, armies
// without an HQ, one army, none), the figures of every cell, exact steps
// beyond what a cell keeps, cancelling, the sentences, and a mirrored map
// that is fair, stays fair after a mirrored edit and turns unfair with a
// change of one cell.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "analysis/Balance.h"
#include "edit/SetElement.h"
#include "edit/Symmetry.h"

namespace {

using analysis::Balance;
using analysis::Cell;
using analysis::CellOwner;
using Steps = std::optional<std::int64_t>;

// The background legend of MapFixture.h with the neutral properties and two
// armies' bases:
//   N city 351   B base 352   A airport 353   O port 354   T tower 355
//   (n lab 356 is the fixture's)   v Vantor base 302   f Caldrus base 312
const std::map<char, int> kProperties = {
    {'N', 351}, {'B', 352}, {'A', 353}, {'O', 354}, {'T', 355}, {'v', 302}, {'f', 312},
};

// Units drawn as rows: '.' none, 'i'..'m' a rifleman of army 0..4, 's' a
// Caldrus sniper, 'r' a Ferrane rocket trooper, 't' a Quillon tank, 'h' a
// Vantor attack helicopter.
int UnitCode(char c) {
    switch (c) {
        case '.': return codes::kNoUnit;
        case 's': return codes::Unit(codes::kSniper, 1);
        case 'r': return codes::Unit(codes::kRocketTrooper, 2);
        case 't': return codes::Unit(codes::kLightTank, 3);
        case 'h': return codes::Unit(codes::kAttackHelicopter, 0);
        default: return codes::Unit(codes::kRifleman, c - 'i');
    }
}

Map MapOf(const std::vector<std::string>& rows, const std::vector<std::string>& units = {}) {
    Map map = fixture::MakeMap(rows, kProperties);
    if (!units.empty()) {
        Grid grid = map.GetForeground();
        for (int y = 0; y < map.GetHeight(); ++y)
            for (int x = 0; x < map.GetWidth(); ++x) grid.At(x, y) = Element(UnitCode(units[y][x]));
        map.SetForeground(grid);
    }
    return map;
}

Balance BalanceOf(const Map& map) {
    std::optional<Balance> balance = analysis::ComputeBalance(map);
    if (!balance) throw std::runtime_error("the race was cancelled");
    return *balance;
}

// What one army is expected to reach.
struct ArmyCase {
    int army;
    std::optional<Cell> hq;
    std::array<int, analysis::kPropertyKindCount> first;  // city, base, airport, port, tower, lab
    Steps nearestCity;
    std::vector<std::pair<int, Steps>> toHq;
};

struct RaceCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> units;
    std::vector<ArmyCase> armies;
    std::vector<Cell> contested;
    std::vector<Cell> unreachable;
    std::optional<bool> fair;
};

const Steps kNone = std::nullopt;

// clang-format off
const std::vector<RaceCase> kRaces = {
    // Two steps each: a tie.
    {"tie", {"0#N#1"}, {},
     {{0, Cell(0, 0), {0, 0, 0, 0, 0, 0}, 2, {{1, 4}}}, {1, Cell(4, 0), {0, 0, 0, 0, 0, 0}, 2, {{0, 4}}}},
     {Cell(2, 0)}, {}, true},
    // Two steps against three.
    {"one step closer", {"0#N##1"}, {},
     {{0, Cell(0, 0), {1, 0, 0, 0, 0, 0}, 2, {{1, 5}}}, {1, Cell(5, 0), {0, 0, 0, 0, 0, 0}, 3, {{0, 5}}}},
     {}, {}, false},
    // Mountains, woods, rivers, both bridges, shoals, broken seams, roads,
    // other armies' buildings and the silo are walked on; a lab is no start.
    {"every walkable kind", {"0MW~=,|KRC!cN"}, {},
     {{0, Cell(0, 0), {1, 0, 0, 0, 0, 0}, 12, {}}}, {}, {}, std::nullopt},
    // Sea, reef, pipe, pipe seam, a large extra, the sea-bound extra and the
    // no-terrain marker block the way.
    {"sea blocks", {"0.N"}, {}, {{0, Cell(0, 0), {}, kNone, {}}}, {}, {Cell(2, 0)}, std::nullopt},
    {"reef blocks", {"0*N"}, {}, {{0, Cell(0, 0), {}, kNone, {}}}, {}, {Cell(2, 0)}, std::nullopt},
    {"pipe blocks", {"0PN"}, {}, {{0, Cell(0, 0), {}, kNone, {}}}, {}, {Cell(2, 0)}, std::nullopt},
    {"seam blocks", {"0SN"}, {}, {{0, Cell(0, 0), {}, kNone, {}}}, {}, {Cell(2, 0)}, std::nullopt},
    {"extra blocks", {"0XN"}, {}, {{0, Cell(0, 0), {}, kNone, {}}}, {}, {Cell(2, 0)}, std::nullopt},
    {"sea-bound extra blocks", {"0ZN"}, {}, {{0, Cell(0, 0), {}, kNone, {}}}, {}, {Cell(2, 0)}, std::nullopt},
    {"no terrain blocks", {"0?N"}, {}, {{0, Cell(0, 0), {}, kNone, {}}}, {}, {Cell(2, 0)}, std::nullopt},
    // Diagonal moves do not count: around the sea it is four steps.
    {"no diagonal", {"0.", "#N"}, {}, {{0, Cell(0, 0), {1, 0, 0, 0, 0, 0}, 2, {}}}, {}, {}, std::nullopt},
    {"around a lake", {"0..", "#.N", "###"}, {}, {{0, Cell(0, 0), {1, 0, 0, 0, 0, 0}, 5, {}}}, {}, {}, std::nullopt},
    // Units do not block, and a tank or a helicopter is no start.
    {"units do not block", {"0#N#"}, {".t.h"},
     {{0, Cell(0, 0), {1, 0, 0, 0, 0, 0}, 2, {}}}, {}, {}, std::nullopt},
    // Two islands: each army takes its own city, and neither reaches the
    // other's HQ; the same figures on both sides are fair.
    {"islands", {"0#N..N#1"}, {},
     {{0, Cell(0, 0), {1, 0, 0, 0, 0, 0}, 2, {{1, kNone}}}, {1, Cell(7, 0), {1, 0, 0, 0, 0, 0}, 2, {{0, kNone}}}},
     {}, {}, true},
    // A rifleman without an HQ is a start: Caldrus takes part, has no HQ
    // and so no steps to other HQs.
    {"units and no HQ", {"0##N###"}, {".....j."},
     {{0, Cell(0, 0), {0, 0, 0, 0, 0, 0}, 3, {{1, kNone}}}, {1, std::nullopt, {1, 0, 0, 0, 0, 0}, 2, {}}},
     {}, {}, false},
    // One army alone: a sniper; no answer.
    {"one army", {"##N"}, {"s.."}, {{1, std::nullopt, {1, 0, 0, 0, 0, 0}, 2, {}}}, {}, {}, std::nullopt},
    // No army at all: every property is unreachable.
    {"no army", {"#N#", "B#n"}, {}, {}, {}, {Cell(0, 1), Cell(1, 0), Cell(2, 1)}, std::nullopt},
    // Every kind, a base as a start and a rocket trooper far away:
    //   B (2,0): 2 against 4      A (4,0): 4 against 2
    //   O (0,2): 2 against 8      T (2,2): 4 against 6
    //   n (4,2): 6 against 4      N (6,2): 8 against 2
    // Ferrane's trooper is cut off on its island.
    {"every kind", {"0#B#A#f.#", "#######..", "O#T#n#N.."}, {"........r", ".........", "........."},
     {{0, Cell(0, 0), {0, 1, 0, 1, 1, 0}, 8, {{1, kNone}, {2, kNone}}},
      {1, std::nullopt, {1, 0, 1, 0, 0, 1}, 2, {}},
      {2, std::nullopt, {0, 0, 0, 0, 0, 0}, kNone, {}}},
     {}, {}, false},
    // The first HQ in x-then-y order counts: (1, 1) before (3, 0).
    {"two HQs", {"###0##1", "#0#####"}, {},
     {{0, Cell(1, 1), {}, kNone, {{1, 6}}}, {1, Cell(6, 0), {}, kNone, {{0, 6}}}}, {}, {}, true},
};
// clang-format on

class RaceTest : public ::testing::TestWithParam<RaceCase> {};

TEST_P(RaceTest, FiguresAsWorkedOut) {
    const RaceCase& c = GetParam();
    const Balance balance = BalanceOf(MapOf(c.rows, c.units));
    ASSERT_EQ(balance.armies.size(), c.armies.size());
    for (std::size_t i = 0; i < c.armies.size(); ++i) {
        const ArmyCase& want = c.armies[i];
        const analysis::ArmyBalance& got = balance.armies[i];
        SCOPED_TRACE("army " + std::to_string(want.army));
        EXPECT_EQ(got.army, want.army);
        EXPECT_EQ(got.hq, want.hq);
        EXPECT_EQ(got.first, want.first);
        int total = 0;
        for (const int n : want.first) total += n;
        EXPECT_EQ(got.firstTotal, total);
        EXPECT_EQ(got.nearestNeutralCity, want.nearestCity);
        EXPECT_EQ(got.toHq, want.toHq);
    }
    EXPECT_EQ(balance.contested, c.contested);
    EXPECT_EQ(balance.unreachable, c.unreachable);
    EXPECT_EQ(balance.fair, c.fair);
}

INSTANTIATE_TEST_SUITE_P(Balance, RaceTest, ::testing::ValuesIn(kRaces),
                         [](const ::testing::TestParamInfo<RaceCase>& test) {
                             std::string name = test.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(BalanceField, StepsAndOwnerOfEveryCell) {
    // A corridor of 17 cells between two HQs, a sea cell below its middle.
    const Balance balance = BalanceOf(MapOf({"0###############1", "########.########"}));
    ASSERT_TRUE(balance.field);
    const analysis::StepField& field = *balance.field;
    EXPECT_EQ(field.Armies(), (std::vector<int>{0, 1}));
    EXPECT_EQ(field.Steps(0, 7, 0), 7);
    EXPECT_EQ(field.Steps(1, 7, 0), 9);
    EXPECT_EQ(field.Steps(1, 0, 1), 17);
    EXPECT_EQ(field.Steps(0, 8, 1), analysis::kNoSteps);
    EXPECT_EQ(field.Steps(0, 17, 0), analysis::kNoSteps);
    EXPECT_EQ(analysis::StepsSentence(field, 7, 0), "Vantor 7, Caldrus 9 steps");
    EXPECT_EQ(analysis::StepsSentence(field, 8, 1), "No army reaches this cell");
    EXPECT_EQ(analysis::StepsSentence(field, -1, 0), "");

    const CellOwner left = field.Owner(7, 0);
    EXPECT_EQ(left.kind, CellOwner::First);
    EXPECT_EQ(left.army, 0);
    const CellOwner middle = field.Owner(8, 0);
    EXPECT_EQ(middle.kind, CellOwner::Contested);
    EXPECT_EQ(middle.armies, 3u);
    EXPECT_EQ(field.Owner(8, 1).kind, CellOwner::Unreachable);
    EXPECT_EQ(field.Owner(9, 1).army, 1);
    // Eight cells a row on each side, the middle column contested.
    EXPECT_EQ(balance.armies[0].cellsFirst, 8 + 8);
    EXPECT_EQ(balance.armies[1].cellsFirst, 8 + 8);
    EXPECT_EQ(balance.walkableCells, 33);
    EXPECT_EQ(analysis::LandShare(balance, balance.armies[0]), "48 %");  // 16 of 33, rounded
    EXPECT_EQ(analysis::LandShare(analysis::Balance{}, balance.armies[0]), "-");
}

TEST(BalanceField, KeepsNoFieldWhenNotAsked) {
    analysis::BalanceOptions options;
    options.keepField = false;
    const std::optional<Balance> balance = analysis::ComputeBalance(MapOf({"0#N#1"}), options);
    ASSERT_TRUE(balance);
    EXPECT_FALSE(balance->field);
    EXPECT_EQ(balance->contested, (std::vector<Cell>{Cell(2, 0)}));
}

// A one-cell-wide path winding through a 400 x 400 map, longer than the
// steps a cell keeps: the figures stay exact, the cells say "far".
TEST(BalanceField, ExactStepsBeyondWhatACellKeeps) {
    const int side = 400;
    Map map(side, side);
    Grid grid(side, side, Element(codes::kSea));
    std::int64_t length = -1;
    Cell end;
    for (int y = 0; y < side; y += 2) {
        for (int x = 0; x < side; ++x) grid.At(x, y) = Element(codes::kPlains);
        length += side;
        end = Cell((y / 2) % 2 == 0 ? side - 1 : 0, y);
        if (y + 2 < side) {
            grid.At(end.x, y + 1) = Element(codes::kPlains);
            ++length;
        }
    }
    grid.At(0, 0) = Element(codes::Building(codes::kHeadquarters, 0));
    grid.At(end.x, end.y) = Element(codes::Building(codes::kCity, codes::kNeutral));
    map.SetBackground(grid);
    ASSERT_GT(length, analysis::kFarSteps);
    const Balance balance = BalanceOf(map);
    ASSERT_EQ(balance.armies.size(), 1u);
    EXPECT_EQ(balance.armies[0].nearestNeutralCity, length);
    EXPECT_EQ(balance.field->Steps(0, end.x, end.y), analysis::kFarSteps);
    EXPECT_EQ(balance.field->Steps(0, 1, 0), 1);
}

TEST(BalanceField, CancelledStopsTheRace) {
    const Map map = MapOf({"0#N#1"});
    analysis::BalanceOptions options;
    options.cancelled = [] { return true; };
    EXPECT_FALSE(analysis::ComputeBalance(map, options));
    options.cancelled = [] { return false; };
    EXPECT_TRUE(analysis::ComputeBalance(map, options));
}

// Sentences for figures given directly.
struct SentenceCase {
    const char* name;
    std::vector<std::array<int, analysis::kPropertyKindCount>> first;
    std::vector<Steps> nearestEnemyHq;
    std::optional<bool> fair;
    std::string verdict;
    std::string difference;
};

// clang-format off
const std::vector<SentenceCase> kSentences = {
    {"fair", {{6, 2, 0, 0, 0, 0}, {6, 2, 0, 0, 0, 0}}, {9, 9}, true,
     "Fair: every army reaches 6 cities and 2 bases first", ""},
    {"fair with three kinds", {{1, 2, 0, 1, 0, 0}, {1, 2, 0, 1, 0, 0}}, {9, 9}, true,
     "Fair: every army reaches 1 city, 2 bases and 1 port first", ""},
    {"fair with nothing first", {{}, {}}, {4, 4}, true, "Fair: no army reaches a property first", ""},
    {"more cities", {{6, 2, 0, 0, 0, 0}, {4, 2, 0, 0, 0, 0}}, {9, 9}, false,
     "Vantor reaches 2 more cities first than Caldrus", "Vantor reaches 2 more cities first than Caldrus"},
    {"one more lab, third army", {{1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 1}}, {5, 5, 5}, false,
     "Vantor reaches 1 more lab first than Caldrus", "Vantor reaches 1 more lab first than Caldrus"},
    {"HQs nearer", {{1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}}, {9, 7}, false,
     "Caldrus is 7 steps from the nearest enemy HQ, Vantor 9", "Caldrus is 7 steps from the nearest enemy HQ, Vantor 9"},
    {"an HQ cut off", {{}, {}}, {7, std::nullopt}, false,
     "Vantor is 7 steps from the nearest enemy HQ, Caldrus reaches none",
     "Vantor is 7 steps from the nearest enemy HQ, Caldrus reaches none"},
    {"one army", {{2, 0, 0, 0, 0, 0}}, {std::nullopt}, std::nullopt,
     "Only Vantor takes part: there is no race to judge", ""},
    {"no army", {}, {}, std::nullopt, "No army has an HQ, a base or a foot unit: there is no race to judge", ""},
};
// clang-format on

TEST(BalanceSentences, VerdictAndDifference) {
    for (const SentenceCase& c : kSentences) {
        SCOPED_TRACE(c.name);
        Balance balance;
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            analysis::ArmyBalance army;
            army.army = static_cast<int>(i);
            army.first = c.first[i];
            army.nearestEnemyHq = c.nearestEnemyHq[i];
            balance.armies.push_back(army);
        }
        balance.fair = c.fair;
        EXPECT_EQ(analysis::VerdictSentence(balance), c.verdict);
        EXPECT_EQ(analysis::DifferenceSentence(balance), c.difference);
    }
}

TEST(BalanceSentences, CountsOfEveryKind) {
    const std::vector<std::pair<int, std::string>> one = {{0, "1 city"}, {1, "1 base"},  {2, "1 airport"},
                                                          {3, "1 port"}, {4, "1 tower"}, {5, "1 lab"}};
    const std::vector<std::string> two = {"2 cities", "2 bases", "2 airports", "2 ports", "2 towers", "2 labs"};
    for (const auto& [kind, text] : one) {
        EXPECT_EQ(analysis::CountOf(1, kind), text);
        EXPECT_EQ(analysis::CountOf(2, kind), two[static_cast<std::size_t>(kind)]);
    }
}

// The contested and unreachable properties as the window lists them.
TEST(BalanceSentences, PropertyLines) {
    struct LineCase {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> lines;  // contested first, then unreachable
    };
    // clang-format off
    const std::vector<LineCase> cases = {
        {"two tie", {"0##N##1"}, {"Neutral city at (3, 0): Vantor and Caldrus tie at 3 steps"}},
        {"three tie", {"0#N#1", "#####", "##2##"}, {"Neutral city at (2, 0): Vantor, Caldrus and Ferrane tie at 2 steps"}},
        {"cut off", {"0#N#1", ".....", "T.B.A"},
         {"Neutral city at (2, 0): Vantor and Caldrus tie at 2 steps", "Neutral tower at (0, 2): no army reaches it",
          "Neutral base at (2, 2): no army reaches it", "Neutral airport at (4, 2): no army reaches it"}},
        {"a port and a lab", {"0#O#1", "..n.."}, {"Neutral port at (2, 0): Vantor and Caldrus tie at 2 steps",
                                                   "Neutral lab at (2, 1): Vantor and Caldrus tie at 3 steps"}},
    };
    // clang-format on
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Balance balance = BalanceOf(MapOf(c.rows));
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < balance.contested.size(); ++i)
            lines.push_back(
                analysis::PropertyPhrase(balance, balance.contested[i], balance.contestedKinds[i]).English());
        for (std::size_t i = 0; i < balance.unreachable.size(); ++i)
            lines.push_back(
                analysis::PropertyPhrase(balance, balance.unreachable[i], balance.unreachableKinds[i]).English());
        EXPECT_EQ(c.lines, lines);
    }
}

// A window shows the sentences in the user's language: each format is
// looked up, the pieces inside it too, and a translation may put the
// values in another order. Army names and numbers stay as they are.
TEST(BalanceSentences, InTheWordsOfATranslation) {
    const auto translate = [](const std::string& english) -> std::string {
        static const std::map<std::string, std::string> kCatalog = {
            {"Fair: every army reaches %s first", "Ausgeglichen: jede Armee erreicht %s zuerst"},
            {"%d cities", "%d Städte"},
            {"%1$s and %2$s", "%1$s und %2$s"},
            {"%1$s reaches %2$d more cities first than %3$s", "%3$s: %2$d Städte weniger als %1$s"},
            {"%1$s at (%2$d, %3$d): %4$s", "%1$s bei (%2$d, %3$d): %4$s"},
            {"Neutral city", "Neutrale Stadt"},
            {"%1$s tie at %2$d steps", "%1$s gleichauf bei %2$d Schritten"},
            {"%d %%", "%d\xc2\xa0%%"},
        };
        const auto it = kCatalog.find(english);
        return it == kCatalog.end() ? english : it->second;
    };
    Balance fair;
    fair.fair = true;
    for (int army = 0; army < 2; ++army) {
        analysis::ArmyBalance figures;
        figures.army = army;
        figures.first = {6, 2, 0, 0, 0, 0};
        fair.armies.push_back(figures);
    }
    EXPECT_EQ("Ausgeglichen: jede Armee erreicht 6 Städte und 2 bases zuerst",
              analysis::VerdictPhrase(fair).Text(translate));
    Balance unfair = fair;
    unfair.fair = false;
    unfair.armies[1].first[0] = 3;
    EXPECT_EQ("Caldrus: 3 Städte weniger als Vantor", analysis::VerdictPhrase(unfair).Text(translate));
    EXPECT_EQ("Vantor reaches 3 more cities first than Caldrus", analysis::VerdictSentence(unfair));

    const Balance race = BalanceOf(MapOf({"0##N##1"}));
    ASSERT_EQ(race.contested.size(), 1u);
    EXPECT_EQ("Neutrale Stadt bei (3, 0): Vantor und Caldrus gleichauf bei 3 Schritten",
              analysis::PropertyPhrase(race, race.contested[0], race.contestedKinds[0]).Text(translate));
    EXPECT_EQ("43\xc2\xa0%", analysis::LandSharePhrase(race, race.armies[0]).Text(translate));  // 3 of 7 cells
    EXPECT_EQ("43 %", analysis::LandShare(race, race.armies[0]));
}

TEST(BalanceSentences, ListsJoinWithCommasAndAnd) {
    EXPECT_EQ(analysis::JoinList({}), "");
    EXPECT_EQ(analysis::JoinList({"Vantor"}), "Vantor");
    EXPECT_EQ(analysis::JoinList({"Vantor", "Caldrus"}), "Vantor and Caldrus");
    EXPECT_EQ(analysis::JoinList({"Vantor", "Caldrus", "Ferrane"}), "Vantor, Caldrus and Ferrane");
}

// A map drawn with left-and-right symmetry is fair, stays fair after an edit
// drawn the same way, and a change of one cell on one side tips it.
TEST(BalanceMirrored, FairUntilOneCellChanges) {
    Map map(11, 7);
    map.Fill(Element(codes::kPlains));
    edit::TileSetter setter(map);
    edit::MirroredAction action;
    const auto draw = [&](int x, int y, int code) {
        action.Clear();
        action.PlaceWithImages(setter, edit::Symmetry::LeftRight, x, y, Element(code));
    };
    draw(1, 3, codes::Building(codes::kHeadquarters, 0));
    draw(2, 1, codes::Building(codes::kCity, codes::kNeutral));
    draw(4, 5, codes::Building(codes::kBase, codes::kNeutral));
    draw(3, 2, codes::kWoods);
    ASSERT_EQ(map.GetBackground(9, 3), Element(codes::Building(codes::kHeadquarters, 1)));
    Balance balance = BalanceOf(map);
    ASSERT_EQ(balance.armies.size(), 2u);
    EXPECT_EQ(balance.fair, true);
    EXPECT_EQ(analysis::VerdictSentence(balance), "Fair: every army reaches 1 city and 1 base first");
    EXPECT_EQ(balance.armies[0].nearestEnemyHq, 8);

    // A mirrored lake across the way between the HQs.
    for (int y = 2; y <= 4; ++y) draw(4, y, codes::kSea);
    balance = BalanceOf(map);
    EXPECT_EQ(balance.fair, true);
    EXPECT_EQ(balance.armies[0].nearestEnemyHq, 12);
    EXPECT_EQ(balance.armies[1].nearestEnemyHq, 12);

    // One more city in Vantor's corner, not mirrored.
    setter.Place(0, 0, Element(codes::Building(codes::kCity, codes::kNeutral)));
    balance = BalanceOf(map);
    EXPECT_EQ(balance.fair, false);
    EXPECT_EQ(analysis::VerdictSentence(balance), "Vantor reaches 1 more city first than Caldrus");
}

}  // namespace

namespace {

// A map over several chunks with narrow chunks at its east and south edges,
// land and water at random and starts of every army: every cell's steps
// agree with a plain search over the cells one by one.
TEST(BalanceField, AcrossChunksAsAPlainSearch) {
    const int width = 300;
    const int height = 131;
    Map map(width, height);
    Grid background(width, height, Element(codes::kPlains));
    Grid units(width, height, Element(codes::kNoUnit));
    unsigned seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const unsigned r = next() % 100;
            background.At(x, y) = Element(r < 30 ? codes::kSea : r < 40 ? codes::kWoods : codes::kPlains);
            if (r >= 40 && next() % 500 == 0) units.At(x, y) = Element(codes::Unit(codes::kRifleman, next() % 5));
        }
    }
    map.SetBackground(background);
    map.SetForeground(units);
    const Balance balance = BalanceOf(map);
    const analysis::StepField& field = *balance.field;
    ASSERT_EQ(field.Armies().size(), 5u);
    for (std::size_t i = 0; i < field.Armies().size(); ++i) {
        std::vector<int> steps(static_cast<std::size_t>(width * height), -1);
        std::vector<Cell> queue;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (analysis::StartArmyOfUnit(map.GetForeground(x, y)) == field.Armies()[i]) {
                    steps[static_cast<std::size_t>(x * height + y)] = 0;
                    queue.push_back(Cell(x, y));
                }
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const Cell c = queue[head];
            for (const Cell n : {Cell(c.x - 1, c.y), Cell(c.x + 1, c.y), Cell(c.x, c.y - 1), Cell(c.x, c.y + 1)}) {
                if (!map.Contains(n.x, n.y) || !analysis::IsWalkable(map.GetBackground(n.x, n.y))) continue;
                int& s = steps[static_cast<std::size_t>(n.x * height + n.y)];
                if (s >= 0) continue;
                s = steps[static_cast<std::size_t>(c.x * height + c.y)] + 1;
                queue.push_back(n);
            }
        }
        int differences = 0;
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                const int want = steps[static_cast<std::size_t>(x * height + y)];
                const int got = field.Steps(i, x, y);
                if ((want < 0 ? analysis::kNoSteps : want) != got && ++differences <= 5)
                    ADD_FAILURE() << "army " << field.Armies()[i] << " at (" << x << ", " << y << "): " << got
                                  << " instead of " << want;
            }
        }
        EXPECT_EQ(differences, 0);
    }
}

}  // namespace

namespace {

// The same race for ground vehicles from bases, vessels from ports and
// aircraft from airports, over the cells where each may stand.
struct MoverCase {
    const char* name;
    analysis::Mover mover;
    std::vector<std::string> rows;
    std::vector<std::string> units;
    std::vector<int> armies;  // taking part
    std::optional<std::int64_t> nearestCity;
};

// 'p' a Vantor port, 'q' a Vantor airport (besides the legends above).
const std::map<char, int> kMoverTiles = {
    {'N', 351}, {'v', 302}, {'f', 312}, {'p', 304}, {'q', 303}, {'O', 354},
};

// clang-format off
const std::vector<MoverCase> kMoverRaces = {
    // Ground vehicles from a base drive over roads, bridges, shoals, woods
    // and broken seams; rivers and mountains stop them (feet do not mind).
    {"ground drives", analysis::Mover::Ground, {"vR=,WK#N"}, {}, {0}, 7},
    {"ground stopped by a river", analysis::Mover::Ground, {"v#~#N"}, {}, {0}, std::nullopt},
    {"ground stopped by a mountain", analysis::Mover::Ground, {"v#M#N"}, {}, {0}, std::nullopt},
    {"feet cross both", analysis::Mover::Foot, {"v~M#N"}, {}, {0}, 4},
    // An HQ is no start for ground vehicles; a tank is.
    {"a tank without a base", analysis::Mover::Ground, {"0##N"}, {"...t"}, {3}, 0},
    // Vessels from a port over sea, shoal and reef, into a port; no city is
    // on the water.
    {"vessels sail", analysis::Mover::Sea, {"p.,*O", "#N###"}, {}, {0}, std::nullopt},
    // Aircraft from an airport over everything but pipes; a helicopter is a start.
    {"aircraft fly", analysis::Mover::Air, {"q.M*~N"}, {}, {0}, 5},
    {"aircraft stopped by a pipe", analysis::Mover::Air, {"q.P.N"}, {}, {0}, std::nullopt},
    {"a helicopter", analysis::Mover::Air, {"##N"}, {"h.."}, {0}, 2},
};
// clang-format on

TEST(BalanceMovers, EachMoverOverItsOwnCells) {
    for (const MoverCase& c : kMoverRaces) {
        SCOPED_TRACE(c.name);
        Map map = fixture::MakeMap(c.rows, kMoverTiles);
        if (!c.units.empty()) {
            for (int y = 0; y < map.GetHeight(); ++y)
                for (int x = 0; x < map.GetWidth(); ++x)
                    if (c.units[y][x] != '.') map.SetForeground(x, y, Element(UnitCode(c.units[y][x])));
        }
        analysis::BalanceOptions options;
        options.mover = c.mover;
        const std::optional<Balance> balance = analysis::ComputeBalance(map, options);
        ASSERT_TRUE(balance);
        EXPECT_EQ(balance->mover, c.mover);
        std::vector<int> armies;
        for (const analysis::ArmyBalance& army : balance->armies) armies.push_back(army.army);
        EXPECT_EQ(armies, c.armies);
        if (!balance->armies.empty()) {
            EXPECT_EQ(balance->armies[0].nearestNeutralCity, c.nearestCity);
        }
    }
    // The port reached by sea is first for the vessels' army.
    analysis::BalanceOptions sea;
    sea.mover = analysis::Mover::Sea;
    const auto vessels = analysis::ComputeBalance(fixture::MakeMap({"p.,*O", "#N###"}, kMoverTiles), sea);
    ASSERT_TRUE(vessels);
    EXPECT_EQ(vessels->armies[0].first[analysis::kPort], 1);
    EXPECT_EQ(vessels->unreachable, (std::vector<Cell>{Cell(1, 1)})) << "the city on land";
    EXPECT_EQ(vessels->walkableCells, 5) << "sea, shoal, reef and the two ports";
    EXPECT_EQ(analysis::VerdictSentence(*analysis::ComputeBalance(fixture::MakeMap({"#N"}, kMoverTiles), sea)),
              "No army has a port or a vessel: there is no race to judge");
}

}  // namespace
