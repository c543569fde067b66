// bdsmap swap-armies end to end: two armies exchanged in the written map,
// the armies by number or name, and the checks convert makes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BdsmapFixture.h"
#include "MapFixture.h"
#include "io/MapCodec.h"

namespace {

class SwapArmiesCommandTest : public BdsmapFixture {
protected:
    std::string Save(const std::string& name, const Map& map) const {
        const std::string path = Path(name);
        WriteBytes(path, io::Encode(map, kMapTypeNative, {true, true}).bytes);
        return path;
    }
    Map Load(const std::string& path) const {
        const std::string text = ReadText(path);
        io::DecodeResult read = io::Decode(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        EXPECT_TRUE(read.map);
        return read.map ? *read.map : Map();
    }
};

TEST_F(SwapArmiesCommandTest, ExchangesTheArmiesByNumberOrName) {
    Map map = fixture::MakeMap({"0#1", "a#b"});
    map.SetForeground(1, 0, Element(codes::kRifleman));
    const std::string in = Save("two.bds", map);
    for (const std::vector<std::string>& armies :
         {std::vector<std::string>{"0", "1"}, {"Vantor", "caldrus"}, {"CALDRUS", "0"}}) {
        const ToolRun run = Bdsmap({"swap-armies", in, Path("out.bds"), armies[0], armies[1]});
        ASSERT_EQ(run.status, 0) << run.err;
        const Map out = Load(Path("out.bds"));
        EXPECT_EQ(out.GetBackground(0, 0), codes::Building(codes::kHeadquarters, 1)) << armies[0];
        EXPECT_EQ(out.GetBackground(2, 0), codes::Building(codes::kHeadquarters, 0));
        EXPECT_EQ(out.GetBackground(0, 1), codes::Building(codes::kLab, 1));
        EXPECT_EQ(out.GetForeground(1, 0), codes::Unit(codes::kRifleman, 1));
    }
    // The input is left as it was.
    EXPECT_EQ(Load(in).GetBackground(0, 0), codes::Building(codes::kHeadquarters, 0));
}

TEST_F(SwapArmiesCommandTest, RefusesWhatConvertRefuses) {
    const std::string in = Save("m.bds", fixture::MakeMap({"0#1"}));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {"unknown army", {"swap-armies", in, Path("o.bds"), "0", "Blue"}, 2, "Blue: not an army"},
        {"same army", {"swap-armies", in, Path("o.bds"), "1", "Caldrus"}, 2, "the two armies are the same"},
        {"over the input", {"swap-armies", in, in, "0", "1"}, 1, ""},
        {"unknown format", {"swap-armies", in, Path("o.txt"), "0", "1"}, 2, ""},
        {"missing input", {"swap-armies", Path("none.bds"), Path("o.bds"), "0", "1"}, 1, "none.bds"},
        {"too small for a legacy format", {"swap-armies", in, Path("o.bdm"), "0", "1"}, 1, "incompatible"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ToolRun run = Bdsmap(c.args);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(Path("o.bds"))) << c.name;
    }
    EXPECT_EQ(Load(in).GetBackground(0, 0), codes::Building(codes::kHeadquarters, 0));
}

}  // namespace
