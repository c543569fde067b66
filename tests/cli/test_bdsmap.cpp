// The bdsmap tool end to end: the real program run on real files.

#include <gtest/gtest.h>

#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BdsmapFixture.h"
#include "codec_helpers.h"
#include "io/MapCodec.h"
#include "io/Messages.h"
#include "model/Preferences.h"
#include "model/TileCodes.h"

namespace fs = std::filesystem;
using codec_test::Bytes;
using codec_test::DrawMap;
using nlohmann::json;

namespace {

// Checks bdsmap from outside: a test builds a Map in memory, SaveMap encodes it with the codec and
// writes it to the test's temporary folder, and Bdsmap() runs the program on that path and waits
// for it to end. The test then compares exit status, both output streams and the files left behind
// with literals, with the map's own values or with fresh io::Encode bytes. GoogleTest builds a new
// fixture for each test, so tests share no files and may run in any order. Two tests fork the
// program themselves, because they need a terminal or must send a signal during the run.
class BdsmapTest : public BdsmapFixture {
protected:
    // The type argument picks the encoding and the name only the path, so a name with another
    // extension would still hold a file of that type. The {true, true} is what a forced conversion
    // is compared with further down, so maps that make convert ask can be saved too. The full path
    // is returned so that the call can stand inside an argument list.
    std::string SaveMap(const std::string& name, const Map& map, int type) const {
        const std::string path = Path(name);
        WriteBytes(path, io::Encode(map, type, {true, true}).bytes);
        return path;
    }
};

// Rows are drawn from top to bottom, so the column is x and the row is y: the "i" in the second
// row is the unit at (1, 1), and the "b" in the last row the one at (0, 3). At 6 x 4 the map is
// below the 30 x 20 of the legacy formats, so the tests save it natively.
Map SampleMap() {
    Map map = DrawMap(
        {
            "~~~~~~",
            "~..=F~",
            "~C.=M~",
            "~~~~~~",
        },
        {
            "......",
            ".i....",
            "......",
            "b.....",
        });
    map.SetTileset(1);
    map.SetName("Cove");
    map.SetAuthor("Mapper");
    map.SetDescription("A small cove");
    return map;
}

}  // namespace

// Help that was asked for is a success: status 0 and the text on standard output, while a usage
// error gives status 2 and writes to standard error.
TEST_F(BdsmapTest, HelpListsTheCommands) {
    const ToolRun run = Bdsmap({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* command : {"info", "dump", "convert", "render"}) {
        EXPECT_NE(run.out.find(command), std::string::npos) << command;
    }
}

TEST_F(BdsmapTest, UsageErrorsExitWithTwo) {
    // The map is a readable one, so a status of 2 can come from the arguments only; a file that
    // could not be read would give 1 and hide what is tested.
    const std::string map = SaveMap("m.bds", SampleMap(), kMapTypeNative);
    // clang-format off
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"info"},
        {"info", map, "--yaml"},
        {"convert", map},
        {"render", map, Path("m.png"), "--half", "--icon"},
    };
    // clang-format on
    for (const auto& args : cases) {
        const ToolRun run = Bdsmap(args);
        // The first case has no arguments at all, so args[0] may be read only after the check for
        // empty.
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]) << " " << run.err;
        EXPECT_FALSE(run.err.empty());
    }
    // An unknown command is named, with the known ones.
    const ToolRun unknown = Bdsmap({"frobnicate", map});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("\"frobnicate\""), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("info, dump, status, convert, render"), std::string::npos) << unknown.err;
}

TEST_F(BdsmapTest, HelpAndVersionAreAnsweredOnStandardOutput) {
    const ToolRun version = Bdsmap({"--version"});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "bdsmap 1.0\n");
    const ToolRun help = Bdsmap({"--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.find("Inspects, converts and renders map files."), 0u) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
}

TEST_F(BdsmapTest, InfoShowsTheMapInTextAndJson) {
    const std::string path = SaveMap("cove.bds", SampleMap(), kMapTypeNative);
    const ToolRun text = Bdsmap({"info", path});
    ASSERT_EQ(text.status, 0) << text.err;
    // Only the values are searched for here, not their layout; the exact lines and their padding
    // are checked where several files are shown.
    for (const char* part : {"native", "6 x 4", "Snow", "Cove", "Mapper", "A small cove"}) {
        EXPECT_NE(text.out.find(part), std::string::npos) << part;
    }

    const ToolRun run = Bdsmap({"info", path, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Parsing the whole of standard output also proves that nothing but JSON was written there,
    // since text before or after it would make parse throw and fail the test.
    const json info = json::parse(run.out);
    EXPECT_EQ(info["format"], "native");
    EXPECT_EQ(info["maptype"], 5);
    EXPECT_EQ(info["width"], 6);
    EXPECT_EQ(info["height"], 4);
    EXPECT_EQ(info["tileset"], 1);
    EXPECT_EQ(info["tilesetName"], "Snow");
    EXPECT_EQ(info["name"], "Cove");
    EXPECT_EQ(info["author"], "Mapper");
    EXPECT_EQ(info["description"], "A small cove");
}

TEST_F(BdsmapTest, InfoOfEachLegacyFormat) {
    // The legacy types take a map of 30 x 20. The same map with tileset 2 is saved in all three:
    // BDDS shows it as "Desert", while for BD1 and BD2 info gives the name of the format in place
    // of a tileset.
    Map map(30, 20);
    map.SetTileset(2);
    const struct {
        const char* name;
        int type;
        const char* format;
        const char* tileset;
        // clang-format off
    } cases[] = {
        {"a.bdm", kMapTypeBD1, "BD1", "BD1"},
        {"a.bd2", kMapTypeBD2, "BD2", "BD2"},
        {"a.bdd", kMapTypeBDDS, "BDDS", "Desert"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const ToolRun run = Bdsmap({"info", SaveMap(c.name, map, c.type), "--json"});
        ASSERT_EQ(run.status, 0) << run.err;
        const json info = json::parse(run.out);
        EXPECT_EQ(info["format"], c.format);
        EXPECT_EQ(info["tilesetName"], c.tileset);
        EXPECT_EQ(info["width"], 30);
    }
}

TEST_F(BdsmapTest, DumpGivesTheGridsAsColumns) {
    const Map map = SampleMap();
    const ToolRun run = Bdsmap({"dump", SaveMap("cove.bds", map, kMapTypeNative)});
    ASSERT_EQ(run.status, 0) << run.err;
    const json dump = json::parse(run.out);
    for (const char* key :
         {"maptype", "width", "height", "tileset", "name", "author", "description", "background", "drawn", "units"}) {
        EXPECT_TRUE(dump.contains(key)) << key;
    }
    EXPECT_EQ(dump["maptype"], 5);
    // The outer array runs over x and the inner one over y: 6 columns of 4 cells. These two are
    // assertions because the loops below index up to [5][3] and need both sizes to hold.
    ASSERT_EQ(dump["background"].size(), 6u);
    ASSERT_EQ(dump["background"][0].size(), 4u);
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(dump["background"][x][y], map.GetBackground(x, y).GetValue());
            EXPECT_EQ(dump["drawn"][x][y], map.GetBackgroundDraw(x, y).GetValue());
            EXPECT_EQ(dump["units"][x][y], map.GetForeground(x, y).GetValue());
        }
    }
    // The loops compare the dump with the map's own getters; these two literals tie it to fixed
    // numbers as well. The "b" drawn at column 0, row 3 must be found at [0][3], which would not
    // hold if the dump were written in rows.
    EXPECT_EQ(dump["units"][1][1], 500);
    EXPECT_EQ(dump["units"][0][3], 507);
}

TEST_F(BdsmapTest, TextsThatAreNotUtf8StillGiveValidJson) {
    Map map(2, 2);
    // A lone E9 is a letter in Latin-1, but in UTF-8 it opens a sequence that never follows here.
    // JSON must be UTF-8, so the dump puts U+FFFD, the bytes EF BF BD, in its place instead of
    // failing on the text.
    map.SetName("Caf\xE9");
    const ToolRun run = Bdsmap({"dump", SaveMap("latin.bds", map, kMapTypeNative)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(json::parse(run.out)["name"], "Caf\xEF\xBF\xBD");
}

TEST_F(BdsmapTest, OutputThatCannotBeWrittenIsAFailure) {
    const std::string map = SaveMap("m.bds", SampleMap(), kMapTypeNative);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"info", map}, {"info", map, "--json"}, {"dump", map}}) {
        // Writes to /dev/full fail as on a full disk. Short output can wait in a buffer, so the
        // program has to notice a failure at the final flush too and not only while it prints. As
        // stdoutTo is given, the fixture neither reads the device back nor removes it.
        const ToolRun run = Bdsmap(args, 0, "/dev/full");
        EXPECT_EQ(run.status, 1) << args.size();
        EXPECT_NE(run.err.find("could not write"), std::string::npos);
    }
}

// The editor's words, named: with one file as with several.
TEST_F(BdsmapTest, ReadingFailuresPrintTheEditorsMessage) {
    WriteText(Path("text.bds"), "hello, world");
    WriteText(Path("cut.bds"), std::string("BDSMap001\0\x05\x05\x00", 13));
    const struct {
        std::string file;
        const char* message;
        // clang-format off
    } cases[] = {
        {Path("text.bds"), io::kMessageNotIdentified},
        {Path("cut.bds"), io::kMessageDamaged},
    };
    // clang-format on
    for (const auto& c : cases) {
        for (const char* command : {"info", "dump", "convert", "status"}) {
            std::vector<std::string> args{command, c.file};
            if (std::string(command) == "convert") args.push_back(Path("out.bds"));
            const ToolRun run = Bdsmap(args);
            EXPECT_EQ(run.status, 1) << command << " " << c.file;
            EXPECT_EQ(run.err, "bdsmap: " + c.file + ": " + c.message + "\n") << command << " " << c.file;
            EXPECT_TRUE(run.out.empty());
        }
    }
    EXPECT_FALSE(fs::exists(Path("out.bds")));
}

TEST_F(BdsmapTest, ConvertWritesWhatTheEditorWouldSave) {
    const Map map = SampleMap();
    const std::string in = SaveMap("cove.bds", map, kMapTypeNative);
    // The upper-case extension has to select the native format just as the lower-case one does.
    // The copy must equal the input byte for byte, so decoding and encoding may neither lose nor
    // reorder anything in this map.
    const ToolRun run = Bdsmap({"convert", in, Path("copy.BDS")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadText(Path("copy.BDS")), ReadText(in));

    // A legacy copy of a 30 x 20 map: the bytes the codec gives for that type.
    Map legacy(30, 20);
    legacy.SetName("Legacy");
    legacy.SetTileset(3);
    const std::string legacyIn = SaveMap("legacy.bds", legacy, kMapTypeNative);
    for (const char* name : {"out.bdm", "out.BD2", "out.bdd"}) {
        const ToolRun r = Bdsmap({"convert", legacyIn, Path(name)});
        ASSERT_EQ(r.status, 0) << name << r.err;
        // The type comes from the same name that was given to the program, so "out.BD2" is
        // expected in BD2 whatever its case. Encode runs with its default options here, as convert
        // runs without --force: a 30 x 20 map without special tiles raises no question.
        const Bytes expected = io::Encode(legacy, io::MaptypeFromFileName(name)).bytes;
        EXPECT_EQ(ReadText(Path(name)), std::string(expected.begin(), expected.end())) << name;
    }
    // And back again.
    const ToolRun back = Bdsmap({"convert", Path("out.bdd"), Path("back.bds")});
    ASSERT_EQ(back.status, 0) << back.err;
    // The name and tileset 3 have now gone from native to BDDS and back, so the legacy file really
    // carried them.
    const json info = json::parse(Bdsmap({"info", Path("back.bds"), "--json"}).out);
    EXPECT_EQ(info["name"], "Legacy");
    EXPECT_EQ(info["tileset"], 3);
}

TEST_F(BdsmapTest, ConvertAsksForForceWhereTheEditorWouldAsk) {
    // One column more than BD2 holds, with woods in column 30, the very column that cropping
    // removes. The crop therefore loses something visible.
    Map wide(31, 20);
    wide.SetBackground(30, 0, Element(codes::kWoods), false);
    Map pipes(30, 20);
    pipes.SetBackground(0, 0, Element(codes::kPipe), false);  // no pipes in BD1
    const struct {
        const char* what;
        Map map;
        const char* out;
        const char* message;
        // clang-format off
    } cases[] = {
        {"crop", wide, "wide.bd2", io::kMessageTooLargeToCrop},
        {"tiles", pipes, "pipes.bdm", io::kMessageIncompatibleTiles},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string in = SaveMap(std::string(c.what) + ".bds", c.map, kMapTypeNative);
        const std::string out = Path(c.out);
        // The old content serves as a marker: after the refusal it must still be there, which
        // shows that the output is not opened for writing before the question is settled.
        WriteText(out, "precious");
        const ToolRun refused = Bdsmap({"convert", in, out});
        EXPECT_EQ(refused.status, 1) << c.what;
        // Searching backwards from position 0 can match at the start only, so this reads as
        // "begins with". The hint that follows the message is checked separately.
        EXPECT_EQ(refused.err.rfind(std::string(c.message) + "\n", 0), 0u) << refused.err;
        EXPECT_NE(refused.err.find("--force"), std::string::npos);
        EXPECT_EQ(ReadText(out), "precious");

        const ToolRun forced = Bdsmap({"convert", in, out, "--force"});
        EXPECT_EQ(forced.status, 0) << forced.err;
        // With {true, true} the codec gives its bytes despite the crop or the incompatible tiles.
        // That --force produces the same bytes shows that it answers both kinds of question.
        const Bytes expected = io::Encode(c.map, io::MaptypeFromFileName(out), {true, true}).bytes;
        EXPECT_EQ(ReadText(out), std::string(expected.begin(), expected.end()));
    }
    // The cropped copy opens as 30 x 20.
    const json info = json::parse(Bdsmap({"info", Path("wide.bd2"), "--json"}).out);
    EXPECT_EQ(info["width"], 30);
    EXPECT_EQ(info["height"], 20);
}

TEST_F(BdsmapTest, ConvertRefusesWhatNoFormatCanHold) {
    // One column less than BD1 needs. Cropping can make a map smaller but nothing fills a missing
    // column, so this is a refusal and not a question that --force could answer.
    Map small(29, 20);
    small.SetBackground(0, 0, Element(codes::kPipe), false);  // also incompatible with BD1
    const std::string smallIn = SaveMap("small.bds", small, kMapTypeNative);
    const std::string out = Path("small.bdm");
    WriteText(out, "precious");
    // Forced or not, the size is refused.
    // The refusal is found first, and --force, which would not help, is not
    // suggested.
    const ToolRun asked = Bdsmap({"convert", smallIn, out});
    EXPECT_EQ(asked.status, 1);
    // Equality is the point: the pipe would raise the incompatible tiles question by itself, and
    // neither that nor a hint about --force may appear beside the size message.
    EXPECT_EQ(asked.err, std::string(io::kMessageTooSmall) + "\n");
    const ToolRun refused = Bdsmap({"convert", smallIn, out, "--force"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, std::string(io::kMessageTooSmall) + "\n");
    EXPECT_EQ(ReadText(out), "precious");

    // A legacy file read into a map can always be written natively; a map
    // beyond 255 cannot come from a file, so the native refusal is covered
    // by the codec tests.
}

TEST_F(BdsmapTest, ConvertOnAFullDiskLeavesTheOldFile) {
    const std::string in = SaveMap("big.bds", Map(30, 20), kMapTypeNative);
    const std::string out = Path("out.bds");
    WriteText(out, "the old file");
    const ToolRun run = Bdsmap({"convert", in, out}, 1024);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "bdsmap convert: " + out + ": " + io::kMessageWriteFailed + " (File too large)\n");
    EXPECT_EQ(ReadText(out), "the old file");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"big.bds", "out.bds"}));
}

TEST_F(BdsmapTest, ConvertIntoAMissingFolderFailsToOpen) {
    const std::string in = SaveMap("m.bds", SampleMap(), kMapTypeNative);
    const ToolRun run = Bdsmap({"convert", in, Path("no/such/folder/out.bds")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "bdsmap convert: " + Path("no/such/folder/out.bds") + ": " + io::kMessageCannotOpen +
                           " (No such file or directory)\n");
}

namespace {

// Width and height from a PNG file's header chunk; (0, 0) when it is no PNG.
std::pair<int, int> PngSize(const std::string& bytes) {
    // A PNG starts with an 8-byte signature whose bytes 1 to 3 are "PNG". The header chunk follows
    // with 4 bytes of length and 4 of type, which puts the width at offset 16 and the height at
    // 20; so 24 bytes are needed before either may be read.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    // PNG numbers have their highest byte first: 00 00 00 60 is 96. The casts to unsigned char
    // matter because a plain char may be signed, and a byte from 0x80 up would then fill the
    // higher bits with ones.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

}  // namespace

TEST_F(BdsmapTest, RenderWritesTheMapPictureAtEachSize) {
    // The sample map is 6 x 4 cells: 96 x 64 pixels at full size.
    const std::string in = SaveMap("m.bds", SampleMap(), kMapTypeNative);
    struct Case {
        std::vector<std::string> args;
        std::pair<int, int> size;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {{"render", in, Path("full.png")}, {96, 64}},
        {{"render", in, Path("half.png"), "--half"}, {48, 32}},
        // --format names the format whatever the extension.
        {{"render", in, Path("picture.xyz"), "--format", "png"}, {96, 64}},
        {{"render", in, Path("picture.bmp"), "--format", "PNG"}, {96, 64}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ToolRun run = Bdsmap(c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        // Each case keeps its output path at index 2 of the arguments, with the options after it.
        // A size of (0, 0) would mean that something other than a PNG was written, as could happen
        // if the .bmp name won over --format.
        EXPECT_EQ(PngSize(ReadText(c.args[2])), c.size) << c.args[2];
    }
    const ToolRun icon = Bdsmap({"render", in, Path("mini.ico"), "--icon"});
    ASSERT_EQ(icon.status, 0) << icon.err;
    const std::string ico = ReadText(Path("mini.ico"));
    ASSERT_GE(ico.size(), 6u);
    // An icon file opens with two zero bytes and then the type 1, low byte first. The length of 4
    // is given because the text begins with a zero byte and would otherwise be empty.
    EXPECT_EQ(ico.substr(0, 4), std::string("\0\0\1\0", 4)) << "a Windows icon file";
}

TEST_F(BdsmapTest, RenderRefusesAnIconTooLargeAndLeavesNoFile) {
    // 20 x 20 cells are 320 x 320 pixels: more than an icon file holds.
    Map map(20, 20);
    const std::string in = SaveMap("big.bds", map, kMapTypeNative);
    const ToolRun run = Bdsmap({"render", in, Path("big.ico")});
    EXPECT_EQ(run.status, 1);
    // The message has to name the limit: 320 x 320 goes beyond both the width of 255 and the
    // height of 127.
    EXPECT_NE(run.err.find("255 x 127"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(Path("big.ico")));
    // The same map as a miniature fits.
    EXPECT_EQ(Bdsmap({"render", in, Path("big.ico"), "--icon"}).status, 0);
}

TEST_F(BdsmapTest, RenderOfAFileThatCannotBeReadPrintsTheEditorsMessage) {
    WriteText(Path("junk.bds"), "not a map at all");
    const ToolRun run = Bdsmap({"render", Path("junk.bds"), Path("junk.png")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(io::kMessageNotIdentified), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(Path("junk.png")));
}

// The tool's messages follow the language the environment names, from the
// editor's catalogs; what it prints for scripts (JSON, numbers) does not.
class BdsmapLanguageTest : public BdsmapTest {
protected:
    // Runs bdsmap with LANGUAGE and LANG set as given (empty: unset).
    ToolRun BdsmapIn(const std::string& language, const std::string& lang, const std::vector<std::string>& args) {
        const std::vector<std::pair<const char*, std::string>> names{{"LANGUAGE", language}, {"LANG", lang}};
        std::vector<std::pair<const char*, std::optional<std::string>>> kept;
        for (const auto& [name, value] : names) {
            const char* old = std::getenv(name);
            kept.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value.empty())
                ::unsetenv(name);
            else
                ::setenv(name, value.c_str(), 1);
        }
        const char* all = std::getenv("LC_ALL");
        const std::optional<std::string> keptAll = all ? std::optional<std::string>(all) : std::nullopt;
        ::unsetenv("LC_ALL");
        ToolRun run = Bdsmap(args);
        for (const auto& [name, value] : kept) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
        if (keptAll) ::setenv("LC_ALL", keptAll->c_str(), 1);
        return run;
    }
};

TEST_F(BdsmapLanguageTest, MessagesAreInTheLanguageTheEnvironmentNames) {
    WriteText(Path("junk.bds"), "not a map at all");
    struct Case {
        const char* language;
        const char* lang;
        const char* message;
    };
    const Case cases[] = {
        {"de", "C.UTF-8", "Die gewählte Datei konnte nicht erkannt werden."},
        // LANGUAGE alone names the language even in the plain C locale.
        {"de", "", "Die gewählte Datei konnte nicht erkannt werden."},
        {"ja", "C.UTF-8", "選択したファイルを識別できませんでした。"},
        // A language without a catalog, and none: English.
        {"sv", "C.UTF-8", io::kMessageNotIdentified},
        {"", "C.UTF-8", io::kMessageNotIdentified},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("LANGUAGE=") + c.language + " LANG=" + c.lang);
        const ToolRun run = BdsmapIn(c.language, c.lang, {"info", Path("junk.bds")});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "bdsmap: " + Path("junk.bds") + ": " + c.message + "\n");
    }
}

TEST_F(BdsmapLanguageTest, HelpAndUsageErrorsAreInTheUsersLanguage) {
    const std::string map = SaveMap("cove.bds", SampleMap(), kMapTypeNative);
    const std::string wide = SaveMap("wide.bds", Map(20, 10), kMapTypeNative);  // 320 x 160 pixels
    struct Case {
        const char* language;
        std::vector<std::string> args;
        int status;
        bool onError;  // the text is on standard error, not output
        std::string text;
    };
    // clang-format off
    const Case cases[] = {
        {"de", {"--help"}, 0, false,
         "Prüft, wandelt und zeichnet Kartendateien.\n"
         "Aufruf: bdsmap [OPTIONEN] BEFEHL\n\n"
         "Optionen:\n"
         "  -h,--help                   Diese Hilfe ausgeben und beenden\n"
         "  --version                   Die Version ausgeben und beenden\n\n"
         "Befehle:\n"
         "  info                        Format, Größe, Kachelsatz, Name, Autor und Beschreibung jeder Datei zeigen\n"},
        // The format lists are filled into the translated sentence.
        {"de", {"--help"}, 0, false,
         "  convert                     IN als OUT im Format speichern, das die Endung von OUT wählt "
         "(bds, bdm, bd2, bdd)\n"},
        // A command's help flag is in the same group as its other options.
        {"de", {"render", "--help"}, 0, false,
         "Argumente:\n"
         "  IN TEXT ERFORDERLICH        Zu lesende Kartendatei\n"
         "  OUT TEXT ERFORDERLICH       Zu schreibende Bilddatei (png, bmp, jpg, xpm, ico)\n\n"
         "Optionen:\n"
         "  -h,--help                   Diese Hilfe ausgeben und beenden\n"
         "  --half Nicht mit: --icon    Halbe Größe\n"},
        // Wide characters take two columns: the descriptions stay in line.
        {"ja", {"thumbnail", "--help"}, 0, false,
         "  IN TEXT 必須                読み込むマップファイル\n"
         "  OUT TEXT 必須               書き出す PNG ファイル\n"},
        {"de", {"frobnicate", map}, 2, true,
         "bdsmap: unbekannter Befehl „frobnicate“; die Befehle sind info, dump, status, convert, render, thumbnail, "
         "lint, balance, swap-armies (siehe bdsmap --help)\n"},
        {"de", {"convert", map, Path("out.xyz")}, 2, true,
         "bdsmap convert: " + Path("out.xyz") + ": unbekanntes Ausgabeformat „.xyz“; die bekannten Endungen sind "
         "bds, bdm, bd2, bdd (oder das Format mit --format nennen)\n"},
        {"de", {"render", map, Path("out")}, 2, true,
         "bdsmap render: " + Path("out") + ": unbekanntes Ausgabeformat; die bekannten Endungen sind "
         "png, bmp, jpg, xpm, ico (oder das Format mit --format nennen)\n"},
        {"de", {"info"}, 2, true, "FILE ist erforderlich\nMehr dazu mit --help.\n"},
        {"de", {"info", map, "--yaml"}, 2, true, "Dieses Argument war nicht erwartet: --yaml\nMehr dazu mit --help.\n"},
        {"de", {"swap-armies", map, Path("o.bds"), "1", "Caldrus"}, 2, true,
         "bdsmap swap-armies: die beiden Armeen sind dieselbe.\n"},
        {"de", {"convert", map, map}, 1, true,
         "bdsmap convert: " + map + ": das ist die gelesene Kartendatei (" + map + "); nichts geschrieben\n"},
        {"de", {"thumbnail", map, Path("missing/t.png")}, 1, true,
         "bdsmap thumbnail: " + Path("missing/t.png") + ": Die gewählte Datei konnte nicht geöffnet werden."},
        // A picture the format cannot hold: the sizes go into the sentence.
        {"de", {"render", wide, Path("w.ico")}, 1, true,
         "bdsmap render: " + Path("w.ico") + ": Eine Icon-Datei fasst höchstens 255 x 127 Pixel, dieses Bild hat "
         "320 x 160 Pixel. Wählen Sie die Miniatur-Icongröße oder speichern Sie das Bild als PNG. (--icon schreibt "
         "die Miniatur)\n"},
        // English, as it always was.
        {"", {"render", wide, Path("w.ico")}, 1, true,
         "bdsmap render: " + Path("w.ico") + ": An icon file holds at most 255 x 127 pixels, and this picture is "
         "320 x 160 pixels. Choose the miniature icon size, or save the picture as PNG. (--icon writes the "
         "miniature)\n"},
        {"", {"render", "--help"}, 0, false,
         "Positionals:\n"
         "  IN TEXT REQUIRED            Map file to read\n"
         "  OUT TEXT REQUIRED           Image file to write (png, bmp, jpg, xpm, ico)\n\n"
         "Options:\n"
         "  -h,--help                   Print this help message and exit\n"
         "  --half Excludes: --icon     Half size\n"},
        {"", {"info"}, 2, true, "FILE is required\nRun with --help for more information.\n"},
        {"", {"convert", map, Path("out.xyz")}, 2, true,
         "bdsmap convert: " + Path("out.xyz") + ": unknown output format \".xyz\"; the known extensions are "
         "bds, bdm, bd2, bdd (or name the format with --format)\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("LANGUAGE=") + c.language + " " + c.args.front());
        const ToolRun run = BdsmapIn(c.language, "C.UTF-8", c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        const std::string& text = c.onError ? run.err : run.out;
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
}

TEST_F(BdsmapLanguageTest, OutputForScriptsIsTheSameInEveryLanguage) {
    // Two units of Vantor without an HQ: a problem, and a race of one army.
    const std::string in = SaveMap("cove.bds", SampleMap(), kMapTypeNative);
    struct Case {
        std::vector<std::string> args;
        int status;            // lint ends with 1 when it finds a problem
        std::string sentence;  // one the catalogs translate, printed in English
    };
    const std::string hq = "Vantor has 2 units and no HQ";
    const std::string race = "Only Vantor takes part: there is no race to judge";
    // clang-format off
    const Case cases[] = {
        {{"info", "--json", in}, 0, ""}, {{"status", "--json", in}, 0, ""}, {{"dump", in}, 0, ""},
        {{"lint", in}, 1, hq},           {{"lint", "--json", in}, 1, hq},
        {{"balance", in}, 0, race},      {{"balance", "--json", in}, 0, race},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.args[1] == "--json" ? " --json" : ""));
        const ToolRun english = BdsmapIn("", "C.UTF-8", c.args);
        const ToolRun german = BdsmapIn("de", "de_DE.UTF-8", c.args);
        EXPECT_EQ(english.status, c.status);
        EXPECT_EQ(german.status, c.status);
        EXPECT_EQ(german.out, english.out);
        EXPECT_EQ(german.err, "");
        EXPECT_NE(german.out.find(c.sentence), std::string::npos) << german.out;
    }
}

// ---------------------------------------------------------------------------
// As a command-line user expects: several files, honest suggestions, known
// output formats.

// A map pack's status: the files are worked on a few at once, and their
// reports and messages still come in the order of the files.
TEST_F(BdsmapTest, StatusOfAMapPackKeepsTheOrderOfItsFiles) {
    std::vector<std::string> args = {"status", "--json"};
    std::vector<int> unitsOfEach;
    std::string expectedErr;
    for (int i = 0; i < 60; ++i) {
        if (i % 17 == 5) {
            const std::string junk = Path("junk" + std::to_string(i) + ".bds");
            WriteText(junk, "no map");
            args.push_back(junk);
            expectedErr += "bdsmap: " + junk + ": " + io::kMessageNotIdentified + "\n";
            continue;
        }
        Map map(20, 20);
        map.Fill(Element(codes::kPlains));
        for (int u = 0; u < i; ++u) map.SetForeground(u % 20, u / 20, Element(500));
        args.push_back(SaveMap("m" + std::to_string(i) + ".bds", map, kMapTypeNative));
        unitsOfEach.push_back(i);
    }
    const ToolRun run = Bdsmap(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, expectedErr);
    const json list = json::parse(run.out);
    ASSERT_EQ(list.size(), unitsOfEach.size());
    for (std::size_t k = 0; k < list.size(); ++k) {
        EXPECT_EQ(list[k]["armies"][0]["units"], unitsOfEach[k]) << k;
        // Each report as the file alone gives it.
        if (k % 20 == 0) {
            const ToolRun alone = Bdsmap({"status", "--json", Path("m" + std::to_string(unitsOfEach[k]) + ".bds")});
            EXPECT_EQ(json::parse(alone.out), list[k]) << k;
        }
    }
}

TEST_F(BdsmapTest, InfoOfSeveralFilesHeadsEachByItsNameAndExitsWithTheWorst) {
    Map other(30, 20);
    other.SetName("Other");
    const std::string a = SaveMap("a.bds", SampleMap(), kMapTypeNative);
    const std::string b = SaveMap("b.bdm", other, kMapTypeBD1);
    WriteText(Path("junk.bds"), "no map");

    const ToolRun both = Bdsmap({"info", a, b});
    ASSERT_EQ(both.status, 0) << both.err;
    const std::string expectedStart = "==> " + a + " <==\nFormat:      native (BDSMap001)\n";
    EXPECT_EQ(both.out.rfind(expectedStart, 0), 0u) << both.out;
    const std::size_t second = both.out.find("\n\n==> " + b + " <==\nFormat:      BD1 (BDMap 001)\n");
    ASSERT_NE(second, std::string::npos) << both.out;
    EXPECT_NE(both.out.find("Name:        Other\n", second), std::string::npos);
    EXPECT_EQ(both.out.find("Other"), both.out.find("Name:        Other") + 13) << "each report once";

    // A file that fails is reported by name; the others still are shown.
    const ToolRun mixed = Bdsmap({"info", a, Path("junk.bds"), Path("missing.bds"), b});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.err, "bdsmap: " + Path("junk.bds") + ": " + io::kMessageNotIdentified +
                             "\nbdsmap: " + Path("missing.bds") + ": No such file or directory\n");
    EXPECT_NE(mixed.out.find("==> " + a + " <=="), std::string::npos);
    EXPECT_NE(mixed.out.find("==> " + b + " <=="), std::string::npos);
    EXPECT_EQ(mixed.out.find("junk"), std::string::npos);

    // JSON: one array, an element per readable file.
    const ToolRun asJson = Bdsmap({"info", "--json", a, Path("junk.bds"), b});
    EXPECT_EQ(asJson.status, 1);
    const json list = json::parse(asJson.out);
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["file"], a);
    EXPECT_EQ(list[0]["name"], "Cove");
    EXPECT_EQ(list[1]["file"], b);
    EXPECT_EQ(list[1]["format"], "BD1");
    const ToolRun noneReadable = Bdsmap({"info", "--json", Path("junk.bds"), Path("missing.bds")});
    EXPECT_EQ(noneReadable.status, 1);
    EXPECT_EQ(json::parse(noneReadable.out), json::array());
}

TEST_F(BdsmapTest, ConvertSuggestsForceOnlyWhenItWouldGoThrough) {
    Map both(31, 21);
    both.SetBackground(0, 0, Element(16), false);  // no pipes in BD1, and too large: two questions
    const std::string in = SaveMap("both.bds", both, kMapTypeNative);

    const ToolRun asked = Bdsmap({"convert", in, Path("out.bdm")});
    EXPECT_EQ(asked.status, 1);
    EXPECT_EQ(asked.err, std::string(io::kMessageIncompatibleTiles) + "\n" + io::kMessageTooLargeToCrop +
                             "\nbdsmap: nothing written; use --force to convert anyway.\n");
    EXPECT_FALSE(fs::exists(Path("out.bdm")));
    EXPECT_EQ(Bdsmap({"convert", in, Path("out.bdm"), "--force"}).status, 0);

    // An output that cannot be written is refused before any question.
    WriteText(Path("linked.bdm"), "precious");
    ASSERT_EQ(::link(Path("linked.bdm").c_str(), Path("second name").c_str()), 0);
    const struct {
        std::string out;
        std::string message;
        // clang-format off
    } cases[] = {
        {Path("no/such/folder/out.bdm"), std::string(io::kMessageCannotOpen) + " (No such file or directory)"},
        {Path("linked.bdm"), io::kMessageHardLinked},
    };
    // clang-format on
    for (const auto& c : cases) {
        for (bool force : {false, true}) {
            std::vector<std::string> args{"convert", in, c.out};
            if (force) args.push_back("--force");
            const ToolRun run = Bdsmap(args);
            EXPECT_EQ(run.status, 1) << c.out;
            EXPECT_EQ(run.err, "bdsmap convert: " + c.out + ": " + c.message + "\n") << c.out;
        }
    }
    EXPECT_EQ(ReadText(Path("linked.bdm")), "precious");
}

TEST_F(BdsmapTest, UnknownOutputFormatIsAUsageErrorUnlessNamed) {
    const Map map = SampleMap();
    const std::string in = SaveMap("cove.bds", map, kMapTypeNative);
    const struct {
        std::vector<std::string> args;
        const char* known;
        // clang-format off
    } refused[] = {
        {{"convert", in, Path("out.xyz")}, "bds, bdm, bd2, bdd"},
        {{"convert", in, Path("no extension")}, "bds, bdm, bd2, bdd"},
        {{"render", in, Path("r.xyz")}, "png, bmp, jpg, xpm, ico"},
        {{"render", in, Path("r.jpeg")}, "png, bmp, jpg, xpm, ico"},
    };
    // clang-format on
    for (const auto& c : refused) {
        // The format has to be known before anything is written, so no file with the unknown name
        // may exist afterwards. The extension is matched strictly: "jpeg" is refused although
        // "jpg" is known.
        const ToolRun run = Bdsmap(c.args);
        EXPECT_EQ(run.status, 2) << c.args[2];
        EXPECT_NE(run.err.find(c.known), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--format"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(c.args[2]));
    }
    // Named with --format, any output name is written in that format.
    ASSERT_EQ(Bdsmap({"convert", in, Path("out.xyz"), "--format", "bds"}).status, 0);
    EXPECT_EQ(ReadText(Path("out.xyz")), ReadText(in));
    Map legacy(30, 20);
    const std::string legacyIn = SaveMap("legacy.bds", legacy, kMapTypeNative);
    // The name says native and the option says BD2: the option wins, and in capitals too. The
    // bytes are compared because the extension no longer tells what the file holds.
    ASSERT_EQ(Bdsmap({"convert", legacyIn, Path("out.bds"), "--format", "BD2"}).status, 0);
    const Bytes bd2 = io::Encode(legacy, kMapTypeBD2).bytes;
    EXPECT_EQ(ReadText(Path("out.bds")), std::string(bd2.begin(), bd2.end()));
    // The reverse case: a good extension does not rescue an unknown --format, which stays a usage
    // error.
    EXPECT_EQ(Bdsmap({"convert", in, Path("x.bds"), "--format", "xyz"}).status, 2);
}

// ---------------------------------------------------------------------------
// Hostile input.

TEST_F(BdsmapTest, HugeFilesAndSpecialFilesAreRefusedAtOnce) {
    // Sparse files: no disk space, but a reader that read them whole would
    // need all that memory.
    WriteText(Path("big.bds"), std::string("BDSMap001\0\x02\x02\x00", 13));
    // Extends the 13 bytes to 100 GiB of zeros. The braces make the shift 64 bits wide where off_t
    // is; 100 << 30 in a 32-bit int would overflow.
    ASSERT_EQ(::truncate(Path("big.bds").c_str(), off_t{100} << 30), 0);
    WriteText(Path("film.bds"), "a film, not a map");
    ASSERT_EQ(::truncate(Path("film.bds").c_str(), off_t{1} << 30), 0);
    // A plain open of a FIFO for reading waits until somebody opens it for writing, and nobody
    // does here. A program that did not guard against this would hang the test instead of failing
    // it.
    ASSERT_EQ(::mkfifo(Path("pipe.bds").c_str(), 0644), 0);
    const struct {
        std::string file;
        std::string message;
        // clang-format off
    } cases[] = {
        {Path("big.bds"), io::kMessageDamaged},
        {Path("film.bds"), io::kMessageNotIdentified},
        {Path("pipe.bds"), "bdsmap: " + Path("pipe.bds") + ": not a regular file\n"},
        {"/dev/zero", io::kMessageNotIdentified},
    };
    // clang-format on
    for (const auto& c : cases) {
        for (const char* command : {"info", "dump", "convert", "render"}) {
            std::vector<std::string> args{command, c.file};
            if (std::string(command) == "convert") args.push_back(Path("out.bds"));
            if (std::string(command) == "render") args.push_back(Path("out.png"));
            const ToolRun run = Bdsmap(args);
            EXPECT_EQ(run.status, 1) << command << " " << c.file;
            // A search is used because the expected texts are of two kinds, bare messages and a
            // whole line. /dev/zero never ends, so it can be refused only from a bounded number of
            // its first bytes.
            EXPECT_NE(run.err.find(c.message), std::string::npos) << command << " " << c.file << ": " << run.err;
        }
    }
}

TEST_F(BdsmapTest, ControlBytesInTextsAreEscapedInTextOutput) {
    // The texts below are split into adjacent literals where a letter follows an escape: "\x07Bay"
    // would be read as one long hexadecimal number, since B and a are digits too.
    Map map(3, 3);
    // A title sequence, a screen clear, a line break, a C1 control in UTF-8,
    // a byte that is no UTF-8, and text that passes unchanged.
    map.SetName(
        "\x1b]0;owned\x07"
        "Bay");
    map.SetAuthor("\x1b[2J\\me\x7f");
    map.SetDescription(
        "two\nlines\tand \xC2\x9B \xFF"
        " caf\xC3\xA9");
    const std::string path = SaveMap("evil.bds", map, kMapTypeNative);
    const ToolRun run = Bdsmap({"info", path});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Name:        \\e]0;owned\\x07Bay\n"), std::string::npos) << run.out;
    // A backslash in the text is doubled, so the output stays unambiguous: "\e" printed by info is
    // always an escape byte and never those two characters typed into the map. ESC has this short
    // form, and the DEL byte is shown as \x7F.
    EXPECT_NE(run.out.find("Author:      \\e[2J\\\\me\\x7F\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Description: two\\nlines\\tand \\u009B \\xFF"
                           " caf\xC3\xA9\n"),
              std::string::npos)
        << run.out;
    for (char c : run.out) {
        // Where char is signed, the bytes of the accented letter are negative and would fail the
        // comparison with 0x20; the conversion keeps them above it.
        const auto b = static_cast<unsigned char>(c);
        EXPECT_TRUE(b >= 0x20 || c == '\n') << "control byte " << int(b);
    }
    // A file name is escaped too where bdsmap prints it.
    const std::string odd = Path("odd\x1b[31m.bds");
    fs::copy_file(path, odd);
    // Two files are given because only then does info print the file name, in its heading.
    const ToolRun two = Bdsmap({"info", path, odd});
    EXPECT_NE(two.out.find("odd\\e[31m.bds <=="), std::string::npos) << two.out;
    // JSON keeps the texts exactly, in its own escapes.
    const json info = json::parse(Bdsmap({"info", path, "--json"}).out);
    // Parsing undoes the JSON escapes, so the name must come back with its ESC and BEL bytes
    // unchanged.
    EXPECT_EQ(info["name"], map.GetName());
}

TEST_F(BdsmapTest, ExhaustedMemoryIsAMessageAndExitOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit this test sets";
#endif
    // The smallest address space in which bdsmap shows a small map...
    const std::string small = SaveMap("small.bds", SampleMap(), kMapTypeNative);
    // Zero stands for "no limit was enough" and is tested after the loop, so that the rest does
    // not run with a limit of 4 MiB.
    rlim_t enough = 0;
    // From 16 MiB to 1 GiB in steps of 4 MiB. The need is measured and not fixed, as it depends on
    // the libraries and the build. The limit is set in the child alone, so the test itself keeps
    // its memory; a start that fails for lack of memory simply counts as too little.
    for (rlim_t limit = 16 << 20; limit <= (rlim_t{1} << 30); limit += 4 << 20) {
        if (Bdsmap({"info", small}, 0, "", limit).status == 0) {
            enough = limit;
            break;
        }
    }
    ASSERT_NE(enough, 0u);
    // ... is too small for a map with a description of 12 MB.
    Map big(3, 3);
    // 12 << 20 is 12,582,912 characters, far more than the room that the limit below leaves.
    big.SetDescription(std::string(12 << 20, 'd'));
    const std::string bigPath = SaveMap("big.bds", big, kMapTypeNative);
    // If the step before "enough" failed, the small map needs more than enough - 4 MiB. Adding 4
    // MiB therefore leaves less than 8 MiB to spare, which cannot hold a 12 MiB description. The
    // extra room gives the program a chance to start and read before it runs out.
    const ToolRun run = Bdsmap({"info", bigPath}, 0, "", enough + (4 << 20));
    EXPECT_EQ(run.status, 1) << run.err;
    // The failure must be reported in the program's own words and end in status 1; an exception
    // that nobody caught would end it by a signal, which the fixture shows as 128 or more.
    EXPECT_EQ(run.err, "bdsmap: not enough memory.\n");
}

TEST_F(BdsmapTest, RenderReplacesAPictureWholeAndKeepsItWhenRefused) {
    const std::string in = SaveMap("m.bds", SampleMap(), kMapTypeNative);
    WriteText(Path("old.png"), "old picture");
    // Without a terminal there is no progress, with or without --quiet.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"render", in, Path("old.png")},
                                                 std::vector<std::string>{"render", in, Path("old.png"), "--quiet"}}) {
        const ToolRun run = Bdsmap(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(PngSize(ReadText(Path("old.png"))), std::make_pair(96, 64));
    }
    // A picture too large for an icon is refused before the old file is touched.
    WriteText(Path("old.ico"), "old icon");
    Map big(20, 20);
    const ToolRun refused = Bdsmap({"render", SaveMap("big.bds", big, kMapTypeNative), Path("old.ico")});
    EXPECT_EQ(refused.status, 1);
    // The refusal mentions PNG, a format without the icon's size limit.
    EXPECT_NE(refused.err.find("PNG"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadText(Path("old.ico")), "old icon");
    // A file size limit stops the write: the old picture stays.
    const ToolRun limited = Bdsmap({"render", in, Path("old.png"), "--half"}, 100);
    EXPECT_EQ(limited.status, 1);
    EXPECT_NE(limited.err.find(io::kMessageWriteFailed), std::string::npos) << limited.err;
    // The full size of 96 x 64 proves that this is the earlier picture: the refused run was to
    // write one of 48 x 32.
    EXPECT_EQ(PngSize(ReadText(Path("old.png"))), std::make_pair(96, 64));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"big.bds", "m.bds", "old.ico", "old.png"}));
}

// Standard error on a terminal: render shows its progress there, unless
// --quiet; the picture is the same either way.
TEST_F(BdsmapTest, RenderShowsProgressOnATerminalUnlessQuiet) {
    const std::string in = SaveMap("m.bds", SampleMap(), kMapTypeNative);
    // Runs the program with a pseudo-terminal as its standard input, output and error, and returns
    // all it printed. Bdsmap() cannot serve here because it sends standard error to a file, where
    // render shows no progress. The arguments are taken by value because execv wants pointers to
    // writable characters.
    auto onTerminal = [&](std::vector<std::string> args) {
        int master = -1;
        const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
        if (pid == 0) {
            std::vector<char*> argv{const_cast<char*>(BDSMAP_PROGRAM)};
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(BDSMAP_PROGRAM, argv.data());
            ::_exit(127);
        }
        std::string seen;
        char buffer[256];
        // The output is read before the child is waited for: a child that filled the terminal's
        // buffer would block, and so would the wait. On Linux the read fails with EIO once the
        // other side is closed, instead of returning 0, so the loop ends on both.
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            seen.append(buffer, static_cast<std::size_t>(n));
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(master);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
        return seen;
    };
    const std::string shown = onTerminal({"render", in, Path("a.png")});
    EXPECT_NE(shown.find("bdsmap render: 100%"), std::string::npos) << shown;
    // With --quiet the terminal must stay empty: not even a line break may be written.
    EXPECT_EQ(onTerminal({"render", in, Path("b.png"), "--quiet"}), "");
    EXPECT_EQ(ReadText(Path("a.png")), ReadText(Path("b.png")));
}

namespace {

// A 31 x 20 map of plains: army 0 owns a city but no HQ or Lab, army 1 an
// HQ, a city and two units, a pipe seam and a missile silo stand on it.
Map StatusSample() {
    // The width of 31 is one too many for the legacy formats and brings up the size line of the
    // report. The height of 20 fits them.
    Map map(31, 20);
    map.Fill(Element(0));
    // The cells are changed in a separate Grid, which reaches the map only through SetBackground
    // below; the same goes for the units.
    Grid bg = map.GetBackground();
    bg.At(0, 0) = Element(301);
    bg.At(1, 0) = Element(310);
    bg.At(2, 0) = Element(311);
    bg.At(3, 0) = Element(226);
    bg.At(4, 0) = Element(350);
    map.SetBackground(bg);
    Grid units = map.GetForeground();
    // Both units belong to army 1. Army 0 has none, so the report shows whether units are counted
    // for the right army.
    units.At(5, 5) = Element(540);
    units.At(6, 5) = Element(541);
    map.SetForeground(units);
    return map;
}

}  // namespace

TEST_F(BdsmapTest, StatusPrintsTheDialogsReport) {
    const ToolRun run = Bdsmap({"status", SaveMap("s.bds", StatusSample(), kMapTypeNative)});
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ("", run.err);
    // Army 0 is starred because it owns a city without an HQ or Lab; army 2 owns nothing and gets
    // no star. The neutral row has five numbers, as it has no entry for units. The total of 5
    // takes in all five tiles that StatusSample sets: two cities, the HQ, the seam and the silo.
    EXPECT_EQ(
        "              Cities     Bases     Ports  Airports    Towers     Units\n"
        "Vantor*            1         0         0         0         0         0\n"
        "Caldrus            1         0         0         0         0         2\n"
        "Ferrane            0         0         0         0         0         0\n"
        "Quillon            0         0         0         0         0         0\n"
        "Murkesh            0         0         0         0         0         0\n"
        "Neutral            0         0         0         0         0\n"
        "*Army with no HQ or Lab.\n"
        "Pipe seams: 1\n"
        "Missile silos: 1\n"
        "Total: 5 properties.\n"
        "This map's size is not compatible with BD, BD2 and BDDS.\n"
        "This map contains tiles incompatible with the original Brigadon.\n",
        run.out);

    // A plain 30 x 20 map says nothing beyond the table and the total.
    Map plain(30, 20);
    plain.Fill(Element(0));
    const ToolRun quiet = Bdsmap({"status", SaveMap("plain.bds", plain, kMapTypeNative)});
    EXPECT_EQ(0, quiet.status);
    EXPECT_NE(std::string::npos, quiet.out.find("\nTotal: 0 properties.\n"));
    // "Total: 0 properties." and its line break are 21 characters, so the output must end right
    // after them. No star note, seam, silo or compatibility line may follow.
    EXPECT_EQ(quiet.out.size(), quiet.out.find("Total: 0 properties.\n") + 21) << "the total is the last line";
}

TEST_F(BdsmapTest, StatusAsJson) {
    const ToolRun run = Bdsmap({"status", SaveMap("s.bds", StatusSample(), kMapTypeNative), "--json"});
    ASSERT_EQ(0, run.status) << run.err;
    const json report = json::parse(run.out);
    ASSERT_EQ(6u, report["armies"].size());
    const char* const names[] = {"Vantor", "Caldrus", "Ferrane", "Quillon", "Murkesh", "Neutral"};
    for (int row = 0; row < 6; ++row) EXPECT_EQ(names[row], report["armies"][row]["name"]);
    const json& vantor = report["armies"][0];
    EXPECT_EQ(1, vantor["cities"]);
    EXPECT_EQ(0, vantor["units"]);
    EXPECT_FALSE(vantor["has_hq"].get<bool>());
    EXPECT_FALSE(vantor["has_lab"].get<bool>());
    EXPECT_FALSE(vantor["grey"].get<bool>());
    // "marked" is the star of the text report: a property but neither HQ nor Lab. It differs from
    // "grey", which is true for army 2 below because that army has nothing.
    EXPECT_TRUE(vantor["marked"].get<bool>());
    const json& caldrus = report["armies"][1];
    EXPECT_EQ(2, caldrus["units"]);
    EXPECT_TRUE(caldrus["has_hq"].get<bool>());
    EXPECT_FALSE(caldrus["marked"].get<bool>());
    EXPECT_TRUE(report["armies"][2]["grey"].get<bool>());
    // The neutral row has the same keys as the armies, even "units", which the text table leaves
    // out. A reader can therefore treat all six rows alike.
    for (const char* key : {"cities", "bases", "ports", "airports", "towers", "units", "has_hq", "has_lab"})
        EXPECT_TRUE(report["armies"][5].contains(key)) << key;
    EXPECT_FALSE(report["armies"][5]["has_hq"].get<bool>());
    EXPECT_EQ(1, report["pipe_seams"]);
    EXPECT_EQ(1, report["missile_silos"]);
    EXPECT_EQ(5, report["properties"]);
    EXPECT_EQ("Total: 5 properties.", report["total_line"]);
    // The seam is a tile the first edition does not know.
    EXPECT_EQ(json::array({"This map's size is not compatible with BD, BD2 and BDDS.",
                           "This map contains tiles incompatible with the original Brigadon."}),
              report["compatibility"]);
    EXPECT_TRUE(report["footnote"].get<bool>());

    Map plain(30, 20);
    plain.Fill(Element(0));
    // The list of compatibility lines is present but empty when there is nothing to say, and no
    // footnote is announced because no army is marked.
    const json quiet = json::parse(Bdsmap({"status", SaveMap("plain.bds", plain, kMapTypeNative), "--json"}).out);
    EXPECT_EQ(json::array(), quiet["compatibility"]);
    EXPECT_FALSE(quiet["footnote"].get<bool>());
}

TEST_F(BdsmapTest, StatusFailuresAsTheOtherCommands) {
    // Reading failures: with the other commands in ReadingFailuresPrintTheEditorsMessage.
    WriteText(Path("notes.bds"), "not a map");
    const ToolRun foreign = Bdsmap({"status", Path("notes.bds"), "--json"});
    EXPECT_EQ(1, foreign.status);
    EXPECT_EQ("", foreign.out);
    EXPECT_EQ("bdsmap: " + Path("notes.bds") + ": " + io::kMessageNotIdentified + "\n", foreign.err);
    EXPECT_EQ(2, Bdsmap({"status"}).status);
    EXPECT_EQ(2, Bdsmap({"status", Path("notes.bds"), "--verbose"}).status);
}

TEST_F(BdsmapTest, StatusAsJsonTellsTheSymmetryOfEachMode) {
    // A 6 x 4 map of plains with army 0's HQ at (1, 1) and army 1's at its
    // left-right mirror (4, 1): symmetric left and right only. In the other
    // modes the two HQs and the two plains cells below them, where their
    // images belong, differ.
    Map map(6, 4);
    map.Fill(Element(0));
    Grid bg = map.GetBackground();
    // In a width of 6 the mirror of column x is 5 - x, so column 1 goes to column 4. The values
    // 300 and 310 are the HQs of two different armies and still match: symmetry compares the kind
    // of building and not its owner.
    bg.At(1, 1) = Element(300);
    bg.At(4, 1) = Element(310);
    map.SetBackground(bg);
    const ToolRun run = Bdsmap({"status", SaveMap("pair.bds", map, kMapTypeNative), "--json"});
    ASSERT_EQ(0, run.status) << run.err;
    const json symmetry = json::parse(run.out)["symmetry"];
    ASSERT_EQ(4u, symmetry.size());
    struct Case {
        const char* mode;
        bool symmetric;
        int differing;
    };
    // Top to bottom, row 1 goes to row 2: (1, 1) meets plains at (1, 2) and (4, 1) meets plains at
    // (4, 2), and both cells of a pair count, which makes 4. Turned about the centre, (1, 1) goes
    // to (4, 2) and (4, 1) to (1, 2), the same four cells. Four ways joins them in one group,
    // again 4.
    for (const Case& c : {Case{"left_right", true, 0}, Case{"top_bottom", false, 4}, Case{"point", false, 4},
                          Case{"four_ways", false, 4}}) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(c.symmetric, symmetry[c.mode]["symmetric"].get<bool>());
        EXPECT_EQ(c.differing, symmetry[c.mode]["differing_cells"].get<int>());
    }
}

// ---------------------------------------------------------------------------
// Reading failures in the system's words, and the output files: never the map
// being read, never through another user's link, never a half-written file
// left behind, and named in every message.

TEST_F(BdsmapTest, FilesThatCannotBeOpenedAreNamedWithTheSystemsReason) {
    const std::string secret = SaveMap("secret.bds", SampleMap(), kMapTypeNative);
    ASSERT_EQ(::chmod(secret.c_str(), 0), 0);
    ASSERT_EQ(::mkfifo(Path("pipe.bds").c_str(), 0644), 0);
    // The superuser may read any file: an ordinary user tries the unreadable one.
    const uid_t user = ::geteuid() == 0 ? 65534 : 0;
    ASSERT_EQ(::chmod(Folder().c_str(), 0755), 0);
    if (user > 0) {
        const ToolRun probe = Bdsmap({"--help"}, 0, "", 0, user);
        if (probe.status == 126 || probe.status == 127)
            GTEST_SKIP() << "the ordinary user " << user << " cannot run bdsmap here: " << probe.err;
    }
    const struct {
        std::string file;
        const char* reason;
        uid_t asUser;
        // clang-format off
    } cases[] = {
        {Path("missing.bds"), "No such file or directory", 0},
        {Folder().string(), "Is a directory", 0},
        {secret, "Permission denied", user},
        {Path("pipe.bds"), "not a regular file", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string expected = "bdsmap: " + c.file + ": " + c.reason + "\n";
        for (const char* command : {"info", "dump", "status", "convert", "render", "thumbnail"}) {
            std::vector<std::string> args{command, c.file};
            if (std::string(command) == "convert") args.push_back(Path("out.bds"));
            if (std::string(command) == "render" || std::string(command) == "thumbnail")
                args.push_back(Path("out.png"));
            const ToolRun run = Bdsmap(args, 0, "", 0, c.asUser);
            EXPECT_EQ(run.status, 1) << command << " " << c.file;
            EXPECT_EQ(run.err, expected) << command;
            EXPECT_TRUE(run.out.empty());
        }
        // With several files the line names the file once.
        const ToolRun several = Bdsmap({"status", c.file, c.file}, 0, "", 0, c.asUser);
        EXPECT_EQ(several.status, 1);
        EXPECT_EQ(several.err, expected + expected);
    }
    EXPECT_FALSE(fs::exists(Path("out.bds")));
    EXPECT_FALSE(fs::exists(Path("out.png")));
}

// An output that cannot be written gets the editor's words and the reason:
// a FIFO in its place, a path through a file, a folder the user may not
// write, a folder in its place.
TEST_F(BdsmapTest, OutputsThatCannotBeWrittenAreRefusedWithTheReason) {
    const std::string in = SaveMap("m.bds", SampleMap(), kMapTypeNative);
    ASSERT_EQ(::mkfifo(Path("pipe.bds").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(Path("pipe.png").c_str(), 0644), 0);
    WriteText(Path("file"), "a plain file");
    fs::create_directories(Folder() / "folder.bds");
    fs::create_directories(Folder() / "folder.png");
    fs::create_directories(Folder() / "locked");
    ASSERT_EQ(::chmod((Folder() / "locked").c_str(), 0555), 0);
    ASSERT_EQ(::chmod(Folder().c_str(), 0755), 0);
    // The superuser may write any folder: an ordinary user tries the locked one.
    const uid_t user = ::geteuid() == 0 ? 65534 : 0;
    const std::string cannot = std::string(io::kMessageCannotOpen) + " (";
    const struct {
        std::string base;  // without the extension
        const char* reason;
        uid_t asUser;
        // clang-format off
    } cases[] = {
        {Path("pipe"), "a named pipe (FIFO), not a regular file", 0},
        {Path("file/out"), "Not a directory", 0},
        {Path("folder"), "Is a directory", 0},
        {Path("locked/out"), "Permission denied", user},
    };
    // clang-format on
    for (const auto& c : cases) {
        for (const char* command : {"convert", "render", "thumbnail"}) {
            const std::string out = c.base + (std::string(command) == "convert" ? ".bds" : ".png");
            const ToolRun run = Bdsmap({command, in, out}, 0, "", 0, c.asUser);
            if (c.asUser > 0 && (run.status == 126 || run.status == 127)) continue;  // no such user here
            EXPECT_EQ(run.status, 1) << command << " " << out;
            EXPECT_EQ(run.err, "bdsmap " + std::string(command) + ": " + out + ": " + cannot + c.reason + ")\n");
        }
    }
    EXPECT_EQ(fs::directory_iterator(Folder() / "locked"), fs::directory_iterator());
}

// The parser's own messages quote the arguments they refuse, and the
// texts of a map may hold characters that turn the text around them:
// both are escaped as every message of the tool is.
TEST_F(BdsmapTest, TheParsersMessagesAndReorderingCharactersAreEscaped) {
    const ToolRun option = Bdsmap({"info", "--colour\x1b[31m", Path("m.bds")});
    EXPECT_EQ(option.status, 2);
    EXPECT_NE(option.err.find("--colour\\e[31m"), std::string::npos) << option.err;
    const ToolRun value = Bdsmap({"thumbnail", Path("a.bds"), Path("b.png"), "--size",
                                  "9\xE2\x80\xAE"
                                  "9"});
    EXPECT_EQ(value.status, 2);
    EXPECT_NE(value.err.find("9\\u202E9"), std::string::npos) << value.err;
    for (const ToolRun& run : {option, value}) {
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("\xE2\x80\xAE"), std::string::npos) << run.err;
    }

    Map map(3, 3);
    // "txt.exe" shown as "exe.txt", an isolate, a mark and an Arabic letter mark.
    map.SetName("invoice\xE2\x80\xAEtxt.exe");
    map.SetAuthor(
        "\xE2\x81\xA6"
        "a"
        "\xE2\x81\xA9"
        "\xE2\x80\x8F"
        "\xD8\x9C");
    const std::string path = SaveMap("turned\xE2\x80\xAE.bds", map, kMapTypeNative);
    const ToolRun info = Bdsmap({"info", path});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Name:        invoice\\u202Etxt.exe\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Author:      \\u2066a\\u2069\\u200F\\u061C\n"), std::string::npos) << info.out;
    const ToolRun missing = Bdsmap({"info", Path("gone\xE2\x80\xAE.bds")});
    EXPECT_EQ(missing.err, "bdsmap: " + Path("gone\\u202E.bds") + ": No such file or directory\n");
}

TEST_F(BdsmapTest, TheMapBeingReadIsNeverTheOutput) {
    const std::string map = SaveMap("m.bds", SampleMap(), kMapTypeNative);
    // At 30 x 20 this map could be converted to BD1, and the case below adds --force. No complaint
    // about size or tiles can then stand in for the refusal that is tested.
    const std::string legacySized = SaveMap("m30.bds", Map(30, 20), kMapTypeNative);
    fs::create_directory(Folder() / "sub");
    fs::create_symlink(map, Path("link.png"));
    // A hard link has a path of its own and is no symbolic link, so neither comparing names nor
    // resolving links would find it. The program has to compare the files themselves.
    ASSERT_EQ(::link(map.c_str(), Path("other name.png").c_str()), 0);
    const std::string mapBytes = ReadText(map);
    const std::string legacyBytes = ReadText(legacySized);
    // Another spelling of the same folder, which a plain comparison of the two path strings would
    // take for a different file.
    const std::string dot = Folder().string() + "/./";
    const struct {
        std::vector<std::string> args;  // command, input, output, options
        // clang-format off
    } cases[] = {
        {{"thumbnail", map, map}},
        {{"render", map, dot + "m.bds", "--format", "jpg"}},
        {{"render", map, Path("sub/../m.bds"), "--format", "png"}},
        {{"render", map, Path("link.png")}},
        {{"thumbnail", map, Path("other name.png")}},
        {{"convert", legacySized, dot + "m30.bds", "--format", "bdm", "--force"}},
        {{"convert", map, Path("link.png"), "--format", "bds"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        const ToolRun run = Bdsmap(c.args);
        EXPECT_EQ(run.status, 1) << c.args[0] << " " << c.args[2];
        // The output is named as it was typed, not in its resolved form, and the input follows in
        // brackets, so the user can see which two names meet.
        EXPECT_EQ(run.err, "bdsmap " + c.args[0] + ": " + c.args[2] + ": this is the map file being read (" +
                               c.args[1] + "); nothing written\n");
    }
    EXPECT_EQ(ReadText(map), mapBytes);
    EXPECT_EQ(ReadText(legacySized), legacyBytes);
    // The link itself must remain: a file renamed over its path would have left the map whole but
    // turned the link into a regular file.
    EXPECT_TRUE(fs::is_symlink(Path("link.png")));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"link.png", "m.bds", "m30.bds", "other name.png", "sub"}));
}

// In a folder everybody may write, with the sticky bit (as /tmp), a link is
// followed only when it is the user's own or the folder owner's.
TEST_F(BdsmapTest, LinksOfAnotherUserInASharedFolderAreNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to make a link of another user";
    // No account with this number is needed; ownership is only a number, and the superuser may
    // give a link to any.
    constexpr uid_t kOtherUser = 4242;
    const std::string in = SaveMap("plain.bds", SampleMap(), kMapTypeNative);
    const std::string shared = Path("shared");
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(Folder().c_str(), 0755), 0);
    // The leading 1 is the sticky bit, and 777 lets everybody write. The folder stays owned by the
    // superuser, so a link of user 4242 belongs neither to the caller nor to the folder's owner.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    for (const char* name : {"x.bds", "x.png"}) {
        WriteText(Path(std::string("mine-") + name), "the user's own file");
        fs::create_symlink(Path(std::string("mine-") + name), shared + "/" + name);
        // lchown changes the owner of the link itself; chown would follow it and give away the
        // target, leaving the link with the superuser.
        ASSERT_EQ(::lchown((shared + "/" + name).c_str(), kOtherUser, kOtherUser), 0);
    }
    const struct {
        std::vector<std::string> args;
        // clang-format off
    } cases[] = {
        {{"convert", in, shared + "/x.bds"}},
        {{"render", in, shared + "/x.png"}},
        {{"thumbnail", in, shared + "/x.png"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        const ToolRun run = Bdsmap(c.args);
        EXPECT_EQ(run.status, 1) << c.args[0];
        EXPECT_EQ(run.err, "bdsmap " + c.args[0] + ": " + c.args[2] + ": " + io::kMessageUntrustedLink + "\n");
    }
    EXPECT_EQ(ReadText(Path("mine-x.bds")), "the user's own file");
    EXPECT_EQ(ReadText(Path("mine-x.png")), "the user's own file");
    // The link still points to the old target, so it was neither followed nor replaced.
    EXPECT_EQ(fs::read_symlink(shared + "/x.bds"), Path("mine-x.bds"));
    // The user's own link there is followed.
    ASSERT_EQ(::lchown((shared + "/x.bds").c_str(), 0, 0), 0);
    const ToolRun own = Bdsmap({"convert", in, shared + "/x.bds"});
    EXPECT_EQ(own.status, 0) << own.err;
    // The new map arrived in the target and the link is still a link: an allowed link is written
    // through and not replaced.
    EXPECT_EQ(ReadText(Path("mine-x.bds")), ReadText(in));
    EXPECT_TRUE(fs::is_symlink(shared + "/x.bds"));
}

TEST_F(BdsmapTest, WritingCommandsNameTheOutputInTheirMessages) {
    const std::string in = SaveMap("m.bds", SampleMap(), kMapTypeNative);
    for (const char* name : {"linked.png", "linked.bds"}) {
        WriteText(Path(name), "precious");
        ASSERT_EQ(::link(Path(name).c_str(), (Path(name) + ".2").c_str()), 0);
    }
    const std::string missing = Path("no such folder/");
    const std::string kCannotOpenNoFolder = std::string(io::kMessageCannotOpen) + " (No such file or directory)";
    const struct {
        std::string command;
        std::string output;
        std::string printed;  // the output's name as the message shows it
        std::string message;
        // clang-format off
    } cases[] = {
        {"render", Path("linked.png"), Path("linked.png"), io::kMessageHardLinked},
        {"thumbnail", Path("linked.png"), Path("linked.png"), io::kMessageHardLinked},
        {"convert", Path("linked.bds"), Path("linked.bds"), io::kMessageHardLinked},
        {"render", missing + "\x1b]0;x\x07.png", missing + "\\e]0;x\\x07.png", kCannotOpenNoFolder},
        {"thumbnail", missing + "\x1b[2J.png", missing + "\\e[2J.png", kCannotOpenNoFolder},
        {"convert", missing + "\x1b[2J.bds", missing + "\\e[2J.bds", kCannotOpenNoFolder},
    };
    // clang-format on
    for (const auto& c : cases) {
        const ToolRun run = Bdsmap({c.command, in, c.output});
        EXPECT_EQ(run.status, 1) << c.command << " " << c.printed;
        EXPECT_EQ(run.err, "bdsmap " + c.command + ": " + c.printed + ": " + c.message + "\n");
    }
    EXPECT_EQ(ReadText(Path("linked.png")), "precious");
    EXPECT_EQ(ReadText(Path("linked.bds")), "precious");
}

// INT, TERM and HUP stop a long render as they would any program, and take
// its hidden temporary file with them; the old picture stays.
TEST_F(BdsmapTest, AStoppedRenderLeavesNoTemporaryFile) {
    // A large map makes the render last long enough for the signal to arrive while the file is
    // being written.
    const std::string in = SaveMap("big.bds", Map(255, 255), kMapTypeNative);
    const std::string out = Path("t.bmp");
    WriteText(out, "old picture");
    const std::vector<std::string> before{"big.bds", "t.bmp"};
    // Depends on how the program names its temporary file: a dot, the output's name, then ".tmp".
    // If that changes, this never returns true, no signal is sent and the test fails at "never
    // came while the picture was written".
    auto temporaryExists = [&] {
        for (const auto& entry : fs::directory_iterator(Folder()))
            if (entry.path().filename().string().rfind(".t.bmp.tmp", 0) == 0) return true;
        return false;
    };
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // The signal must come while the picture is written; a render that
        // ended first is tried again.
        bool stopped = false;
        for (int attempt = 0; attempt < 5 && !stopped; ++attempt) {
            // Bdsmap() returns only when the program has ended, so the child is started here and
            // left running. Its output goes to /dev/null, which also keeps extra files out of the
            // folder that is listed below.
            const pid_t pid = ::fork();
            if (pid == 0) {
                const int null = ::open("/dev/null", O_WRONLY);
                ::dup2(null, 1);
                ::dup2(null, 2);
                ::execl(BDSMAP_PROGRAM, BDSMAP_PROGRAM, "render", in.c_str(), out.c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            int status = 0;
            // With WNOHANG the wait returns 0 while the child runs, so this polls without a pause
            // to catch the short life of the temporary file. It ends by itself when the render
            // finishes first.
            while (::waitpid(pid, &status, WNOHANG) == 0) {
                // The child has not been waited for yet, so its process number cannot have been
                // given to another process, even if it ended just before the signal is sent.
                if (temporaryExists()) {
                    ::kill(pid, signal);
                    ::waitpid(pid, &status, 0);
                    break;
                }
            }
            // Only an end by the signal counts. A program that cleaned up and then exited with a
            // status of its own would not satisfy this, and a shell could not tell that it had
            // been interrupted.
            stopped = WIFSIGNALED(status);
            if (stopped) {
                EXPECT_EQ(WTERMSIG(status), signal);
            }
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(Folder()))
                names.push_back(entry.path().filename().string());
            std::sort(names.begin(), names.end());
            // Checked after a finished render as well as after a stopped one: in both cases no
            // temporary file may remain.
            EXPECT_EQ(names, before) << "signal " << signal;
            // A render that finished has replaced the picture, so the old content is put back for
            // the next attempt and for the check after the loop.
            if (!stopped) WriteText(out, "old picture");
        }
        EXPECT_TRUE(stopped) << "signal " << signal << " never came while the picture was written";
        EXPECT_EQ(ReadText(out), "old picture");
    }
}
