// bdsmap balance end to end: the figures as a table and as JSON, one army or
// none, several files in one array, a damaged file named, output that cannot
// be written.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BdsmapFixture.h"
#include "MapFixture.h"
#include "io/MapCodec.h"
#include "io/Messages.h"
#include "model/Map.h"

using nlohmann::json;

namespace {

// The neutral city and base besides the fixture's legend.
const std::map<char, int> kNeutral = {{'N', 351}, {'B', 352}};

class BalanceCommandTest : public BdsmapFixture {
protected:
    std::string Save(const std::string& name, const std::vector<std::string>& rows,
                     const std::vector<std::pair<int, int>>& riflemen = {}, int army = 1) const {
        Map map = fixture::MakeMap(rows, kNeutral);
        for (const auto& [x, y] : riflemen) map.SetForeground(x, y, Element(codes::Unit(codes::kRifleman, army)));
        const std::string path = Path(name);
        WriteBytes(path, io::Encode(map, kMapTypeNative, {true, true}).bytes);
        return path;
    }
};

// Vantor's HQ at (0, 0), Caldrus's at (6, 0); the city is 2 steps from
// Vantor and 4 from Caldrus, the base 4 from both, the lab behind the sea
// out of reach. Of the 14 walkable cells Vantor reaches 6 first (x 0..2 of
// the two upper rows), Caldrus 5 (x 4..6 of the first row, 5..6 of the
// second), and two are ties.
const std::vector<std::string> kTwoArmies = {
    "0#N###1",
    "###B.##",
    "....n..",
};

TEST_F(BalanceCommandTest, JsonGivesTheFiguresOfEveryArmy) {
    const std::string path = Save("two.bds", kTwoArmies);
    const ToolRun run = Bdsmap({"balance", "--json", path});
    ASSERT_EQ(run.status, 0) << run.err;
    const json balance = json::parse(run.out);
    const json vantor = {
        {"army", 0},
        {"name", "Vantor"},
        {"hq", {0, 0}},
        {"first", {{"city", 1}, {"base", 0}, {"airport", 0}, {"port", 0}, {"tower", 0}, {"lab", 0}, {"total", 1}}},
        {"nearest_neutral_city", 2},
        {"to_hq", {{"1", 6}}},
    };
    const json caldrus = {
        {"army", 1},
        {"name", "Caldrus"},
        {"hq", {6, 0}},
        {"first", {{"city", 0}, {"base", 0}, {"airport", 0}, {"port", 0}, {"tower", 0}, {"lab", 0}, {"total", 0}}},
        {"nearest_neutral_city", 4},
        {"to_hq", {{"0", 6}}},
    };
    ASSERT_EQ(balance["armies"].size(), 2u);
    for (const auto& [index, want] : {std::pair<int, json>{0, vantor}, {1, caldrus}}) {
        for (const auto& [key, value] : want.items()) EXPECT_EQ(balance["armies"][index][key], value) << key;
    }
    EXPECT_EQ(balance["contested"], json::parse("[[3, 1]]"));
    EXPECT_EQ(balance["unreachable"], json::parse("[[4, 2]]"));
    EXPECT_EQ(balance["fair"], false);
    // Beside them: the walkable cells, and those each army reaches first.
    EXPECT_EQ(balance["walkable_cells"], 14);
    EXPECT_EQ(balance["armies"][0]["cells_first"], 6);
    EXPECT_EQ(balance["armies"][1]["cells_first"], 5);
    // And the same race for ground vehicles, vessels and aircraft: here
    // nobody has a base, a port or an airport.
    for (const char* mover : {"ground", "sea", "air"}) {
        ASSERT_TRUE(balance["races"].contains(mover)) << mover;
        EXPECT_EQ(balance["races"][mover]["armies"], json::array()) << mover;
        EXPECT_EQ(balance["races"][mover]["fair"], nullptr) << mover;
    }
}

TEST_F(BalanceCommandTest, TheOtherMoversRaceFromTheirOwnBuildings) {
    // A Vantor base and a Caldrus base on a road; a river cuts the city off
    // from Caldrus's vehicles, whose way round is longer.
    Map map = fixture::MakeMap({"v#N~#f", "####.#", "######"}, {{'N', 351}, {'v', 302}, {'f', 312}});
    const std::string path = Path("bases.bds");
    WriteBytes(path, io::Encode(map, kMapTypeNative, {true, true}).bytes);
    const ToolRun run = Bdsmap({"balance", "--json", path});
    ASSERT_EQ(run.status, 0) << run.err;
    const json balance = json::parse(run.out);
    const json& ground = balance["races"]["ground"];
    ASSERT_EQ(ground["armies"].size(), 2u);
    EXPECT_EQ(ground["armies"][0]["nearest_neutral_city"], 2);
    EXPECT_EQ(ground["armies"][1]["nearest_neutral_city"], 7);
    EXPECT_EQ(ground["armies"][0]["first"]["city"], 1);
    EXPECT_EQ(ground["fair"], false);
    EXPECT_EQ(ground["verdict"], "Vantor reaches 1 more city first than Caldrus");
    // On foot the river is no obstacle: 2 steps against 3.
    EXPECT_EQ(balance["armies"][1]["nearest_neutral_city"], 3);
}

TEST_F(BalanceCommandTest, ArmiesWithoutAnHqAndMapsWithoutAnswer) {
    // Caldrus has only a rifleman: no HQ, no steps to other HQs.
    const ToolRun noHq = Bdsmap({"balance", "--json", Save("unit.bds", {"0#N##"}, {{4, 0}})});
    ASSERT_EQ(noHq.status, 0) << noHq.err;
    const json a = json::parse(noHq.out);
    EXPECT_EQ(a["armies"][0]["to_hq"], json::parse(R"({"1": null})"));
    EXPECT_EQ(a["armies"][1]["hq"], nullptr);
    EXPECT_EQ(a["armies"][1]["to_hq"], json::object());
    EXPECT_EQ(a["contested"], json::parse("[[2, 0]]"));
    EXPECT_EQ(a["fair"], true);

    const struct {
        std::vector<std::string> rows;
        std::size_t armies;
    } cases[] = {{{"0#N"}, 1}, {{"##N"}, 0}};
    for (const auto& c : cases) {
        const ToolRun run = Bdsmap({"balance", "--json", Save("one.bds", c.rows)});
        ASSERT_EQ(run.status, 0) << run.err;
        const json balance = json::parse(run.out);
        EXPECT_EQ(balance["armies"].size(), c.armies);
        EXPECT_EQ(balance["fair"], nullptr);
        if (c.armies == 0) {
            EXPECT_EQ(balance["unreachable"], json::parse("[[2, 0]]"));
        }
    }
}

TEST_F(BalanceCommandTest, TableNamesTheArmiesAndEndsWithTheVerdict) {
    const ToolRun run = Bdsmap({"balance", Save("two.bds", kTwoArmies)});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string expected =
        "             Cities    Bases Airports    Ports   Towers     Labs    Total     City     Land  HQ steps\n"
        "Vantor            1        0        0        0        0        0        1        2     43 %  Caldrus 6\n"
        "Caldrus           0        0        0        0        0        0        0        4     36 %  Vantor 6\n"
        "Contested: (3, 1)\n"
        "Unreachable: (4, 2)\n"
        "Vantor reaches 1 more city first than Caldrus\n"
        "Ground vehicles: No army has a base or a ground vehicle: there is no race to judge\n"
        "Vessels: No army has a port or a vessel: there is no race to judge\n"
        "Aircraft: No army has an airport or an aircraft: there is no race to judge\n";
    EXPECT_EQ(run.out, expected);

    const ToolRun fair = Bdsmap({"balance", Save("fair.bds", {"0#N.N#1"})});
    ASSERT_EQ(fair.status, 0) << fair.err;
    EXPECT_NE(
        fair.out.find("Caldrus           1        0        0        0        0        0        1        2     50 %  "
                      "Vantor -\n"),
        std::string::npos)
        << fair.out;
    EXPECT_NE(fair.out.find("\nContested: none\nUnreachable: none\nFair: every army reaches 1 city first\n"),
              std::string::npos)
        << fair.out;
}

TEST_F(BalanceCommandTest, SeveralFilesAndADamagedOne) {
    const std::string a = Save("a.bds", kTwoArmies);
    const std::string b = Save("b.bds", {"0#N.N#1"});
    WriteText(Path("cut.bds"), std::string("BDSMap001\0\x05\x05\x00", 13));

    const ToolRun list = Bdsmap({"balance", "--json", a, Path("cut.bds"), b});
    EXPECT_EQ(list.status, 1);
    EXPECT_EQ(list.err, "bdsmap: " + Path("cut.bds") + ": " + io::kMessageDamaged + "\n");
    const json files = json::parse(list.out);
    ASSERT_TRUE(files.is_array());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]["fair"], false);
    EXPECT_EQ(files[1]["fair"], true);

    const ToolRun text = Bdsmap({"balance", a, b});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.rfind("==> " + a + " <==\n", 0), 0u) << text.out;
    EXPECT_NE(text.out.find("\n\n==> " + b + " <==\n"), std::string::npos) << text.out;

    const ToolRun damaged = Bdsmap({"balance", Path("cut.bds")});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.err, "bdsmap: " + Path("cut.bds") + ": " + io::kMessageDamaged + "\n");
    EXPECT_TRUE(damaged.out.empty());

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"balance", a}, std::vector<std::string>{"balance", "--json", a}}) {
        const ToolRun full = Bdsmap(args, 0, "/dev/full");
        EXPECT_EQ(full.status, 1);
        EXPECT_NE(full.err.find("could not write"), std::string::npos) << full.err;
    }
}

}  // namespace
