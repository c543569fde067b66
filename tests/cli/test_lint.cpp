// bdsmap lint end to end: the problems of small maps drawn as text, as JSON
// and as lines, and the exit status of a map pack of several files.

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BdsmapFixture.h"
#include "MapFixture.h"
#include "io/MapCodec.h"
#include "io/Messages.h"
#include "model/TileCodes.h"

using nlohmann::json;

namespace {

// Buildings besides the fixture's legend: o port 304, O neutral port 354,
// B neutral base 352, h city 321 (army 2), N neutral city 351.
const std::map<char, int> kBuildings = {{'o', 304}, {'O', 354}, {'B', 352}, {'h', 321}, {'N', 351}};

class LintTest : public BdsmapFixture {
protected:
    std::string Save(const std::string& name, const std::vector<std::string>& rows,
                     const std::vector<std::string>& units = {}, int type = kMapTypeNative) const {
        Map map = fixture::MakeMap(rows, kBuildings);
        fixture::DrawUnits(map, units);
        const std::string path = Path(name);
        WriteBytes(path, io::Encode(map, type, {true, true}).bytes);
        return path;
    }
};

// The problems of a report without their sentences.
json WithoutMessages(json problems) {
    for (json& p : problems) {
        EXPECT_TRUE(p["message"].is_string() && !p["message"].get<std::string>().empty()) << p.dump();
        p.erase("message");
    }
    return problems;
}

struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> units;
    std::vector<std::string> options;
    const char* problems;  // JSON, without the messages
};

// clang-format off
const std::vector<Case> kCases = {
    {"clean", {".0##1."}, {"..fF.."}, {"--symmetry", "left-right"}, "[]"},
    {"no-hq", {"0h#", "##h"}, {"...", "q.."}, {},
     R"([{"code": "no-hq", "cells": [[0, 1], [1, 0], [2, 1]], "army": 2}])"},
    {"two-hqs", {"1#1", "#0#"}, {}, {}, R"([{"code": "two-hqs", "cells": [[0, 0], [2, 0]], "army": 1}])"},
    {"unreachable-property", {"0#.N"}, {}, {}, R"([{"code": "unreachable-property", "cells": [[3, 0]]}])"},
    {"unfair", {"0#N##1"}, {}, {}, R"([{"code": "unfair", "cells": []}])"},
    {"stranded-unit", {"0#.", "#.#"}, {"...", "..k"}, {}, R"([{"code": "stranded-unit", "cells": [[2, 1]]}])"},
    {"port-without-sea", {"0O#", "###"}, {}, {}, R"([{"code": "port-without-sea", "cells": [[1, 0]]}])"},
    {"base-blocked", {"0MM", "#MB"}, {}, {}, R"([{"code": "base-blocked", "cells": [[2, 1]]}])"},
    {"legacy", {"0P#"}, {}, {"--target", "bdm", "--target", "BD2"},
     R"([{"code": "legacy-size", "cells": [], "format": "bdm"},
         {"code": "legacy-size", "cells": [], "format": "bd2"},
         {"code": "legacy-tiles", "cells": [[1, 0]], "format": "bdm"}])"},
    {"asymmetric", {"0#", "#1"}, {}, {"--symmetry", "top-bottom"},
     R"([{"code": "asymmetric", "cells": [[0, 0], [0, 1]]}])"},
};
// clang-format on

}  // namespace

TEST_F(LintTest, JsonGivesEachProblemWithItsCellsArmyAndFormat) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string file = Save(std::string(c.name) + ".bds", c.rows, c.units);
        std::vector<std::string> args = {"lint", file, "--json"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolRun run = Bdsmap(args);
        const json expected = json::parse(c.problems);
        EXPECT_EQ(expected.empty() ? 0 : 1, run.status) << run.err;
        EXPECT_EQ("", run.err);
        const json report = json::parse(run.out);
        EXPECT_EQ(file, report["file"]);
        EXPECT_EQ(expected, WithoutMessages(report["problems"]));
    }
}

TEST_F(LintTest, TextGivesALinePerProblemWithItsCells) {
    const std::string file = Save("duel.bds", {"0h#h#h#h#h#h", "#h#h#h#h#h##"});
    const ToolRun run = Bdsmap({"lint", file, "--target", "bd2"});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(
        "no-hq: Ferrane has 11 buildings and no HQ (1,0) (1,1) (3,0) (3,1) (5,0) (5,1) (7,0) (7,1) (9,0) (9,1) ...\n"
        "legacy-size: The BD2 format holds only 30 x 20 maps; this one is 12 x 2\n",
        run.out);
    EXPECT_EQ("", run.err);

    const ToolRun clean = Bdsmap({"lint", Save("clean.bds", {"0#"})});
    EXPECT_EQ(0, clean.status) << clean.err;
    EXPECT_EQ("", clean.out);
}

TEST_F(LintTest, AMapPackNamesEachFileAndFailsWhenOneHasAProblem) {
    const std::string clean = Save("clean.bds", {"0#"});
    std::vector<std::string> rows(20, std::string(30, '#'));
    rows[3][4] = '0';
    const std::string legacyClean = Save("old.bd2", rows, {}, kMapTypeBD2);
    const std::string port = Save("port.bds", {"0o#"});
    WriteText(Path("notes.bds"), "not a map");
    const std::string missing = Path("missing.bds");

    const ToolRun fine = Bdsmap({"lint", clean, legacyClean});
    EXPECT_EQ(0, fine.status) << fine.err;
    EXPECT_EQ("", fine.out);

    const ToolRun one = Bdsmap({"lint", clean, port});
    EXPECT_EQ(1, one.status);
    EXPECT_EQ(port + ": port-without-sea: 1 port has no neighbour a landing craft may stand on (1,0)\n", one.out);

    // A file that cannot be read fails the pack and is named; the others
    // are still checked.
    const ToolRun broken = Bdsmap({"lint", Path("notes.bds"), clean, missing});
    EXPECT_EQ(1, broken.status);
    EXPECT_EQ("", broken.out);
    EXPECT_EQ("bdsmap: " + Path("notes.bds") + ": " + io::kMessageNotIdentified + "\nbdsmap: " + missing +
                  ": No such file or directory\n",
              broken.err);

    // As JSON an array in the order given, without the files that cannot be read.
    const ToolRun asJson = Bdsmap({"lint", "--json", clean, Path("notes.bds"), port});
    EXPECT_EQ(1, asJson.status);
    const nlohmann::json reports = nlohmann::json::parse(asJson.out);
    ASSERT_EQ(2u, reports.size());
    EXPECT_EQ(clean, reports[0]["file"]);
    EXPECT_EQ(nlohmann::json::array(), reports[0]["problems"]);
    EXPECT_EQ(port, reports[1]["file"]);
    EXPECT_EQ("port-without-sea", reports[1]["problems"][0]["code"]);

    const ToolRun cleanJson = Bdsmap({"lint", "--json", clean, legacyClean});
    EXPECT_EQ(0, cleanJson.status);
    EXPECT_EQ(2u, nlohmann::json::parse(cleanJson.out).size());
}

TEST_F(LintTest, TheRaceOnFootIsTheBalanceCommandsOwn) {
    // Cities on islands and nearer to one HQ: what lint reports out of
    // reach and unfair is what bdsmap balance says.
    for (const std::vector<std::string>& rows : std::vector<std::vector<std::string>>{
             {"0#N##1", "......", "N.N#N."},
             {"0##N##1", "...N..."},
             {"N.0#1.N"},
         }) {
        const std::string file = Save("race.bds", rows);
        const json balance = json::parse(Bdsmap({"balance", "--json", file}).out);
        const json lint = json::parse(Bdsmap({"lint", "--json", file}).out)["problems"];
        json unreachable = json::array();
        bool unfair = false;
        for (const json& p : lint) {
            if (p["code"] == "unreachable-property") unreachable = p["cells"];
            if (p["code"] == "unfair") unfair = true;
        }
        EXPECT_EQ(balance["unreachable"], unreachable) << rows[0];
        EXPECT_EQ(balance["fair"] == false, unfair) << rows[0];
    }
}

TEST_F(LintTest, UsageErrorsExitWithTwo) {
    const std::string clean = Save("clean.bds", {"0#"});
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"lint"},
             {"lint", clean, "--target", "bds"},
             {"lint", clean, "--target"},
             {"lint", clean, "--symmetry", "diagonal"},
             {"lint", clean, "--verbose"},
         }) {
        const ToolRun run = Bdsmap(args);
        EXPECT_EQ(2, run.status) << args.back();
        EXPECT_EQ("", run.out);
    }
}
