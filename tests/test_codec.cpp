// The map file codec in memory: the exact bytes of the four formats, the
// reader's rules, round trips and damaged files.

#include <gtest/gtest.h>

#include <vector>

#include <algorithm>
#include <random>
#include <string>

using namespace std::string_literals;

#include "codec_helpers.h"
#include "io/MapCodec.h"
#include "io/Messages.h"
#include "model/Preferences.h"

using codec_test::ByteBuilder;
using codec_test::Bytes;
using codec_test::DrawMap;
using io::Damage;
using io::Outcome;

namespace {

constexpr int kBD1 = kMapTypeBD1;
constexpr int kBD2 = kMapTypeBD2;
constexpr int kBDDS = kMapTypeBDDS;
constexpr int kNative = kMapTypeNative;

// The fixture holds no state; each test builds its own maps and bytes.
class CodecTest : public ::testing::Test {};

// The defaults of a new map as the editor's preferences give them with
// this author (UTF-8).
MapDefaults PreferredAuthor(const std::string& author) {
    // The author goes through the preferences and not straight into MapDefaults, so that their
    // conversion from UTF-8 to map text is part of what is tested.
    EditorPreferences preferences;
    preferences.defaultAuthor = author;
    return preferences.NewMapDefaults();
}

// Offset of the first grid cell for each map type.
std::size_t GridStart(int type) { return type == kNative ? 13 : type == kBDDS ? 11 : 10; }

Map EmptyNamedMap(int w, int h) {
    // An empty author costs only its four length bytes, which the table of exact file lengths
    // counts on.
    Map map(w, h, PreferredAuthor(""));
    return map;
}

// The first confirmation answers the tiles question, the second the cropping question. With both
// given by default, a legacy type drops what it cannot hold without stopping, while a map that is
// too small still fails the expectation.
Bytes Encoded(const Map& map, int type, io::SaveConfirmations confirmed = {true, true}) {
    io::EncodeResult r = io::Encode(map, type, confirmed);
    EXPECT_EQ(r.outcome, Outcome::kSuccess);
    return r.bytes;
}

// Decodes as the editor opens a file: with the preferred defaults.
Map Decoded(const Bytes& bytes, const MapDefaults& preferred = EditorPreferences().NewMapDefaults()) {
    io::DecodeResult r = io::Decode(bytes, preferred);
    EXPECT_EQ(r.outcome, Outcome::kSuccess);
    // After a failed decode a 1 x 1 map stands in, so the test goes on to report failures instead
    // of reading an empty optional.
    return r.map ? *r.map : Map(1, 1);
}

// A native file of a w x h map with the given background and foreground
// codes for every cell (column-major), and optionally the strings.
ByteBuilder NativeFile(int w, int h, int tileset, const std::vector<int>& background,
                       const std::vector<int>& foreground) {
    // The sizes are not compared with the lengths of the two vectors, so a caller can build a file
    // whose grids are shorter than its header says.
    ByteBuilder b;
    // Nine letters and a zero byte identify the format, then width, height and tileset follow at
    // offsets 10, 11 and 12. That puts the first cell at 13, as in GridStart.
    b.Text("BDSMap001").U8(0).U8(w).U8(h).U8(tileset);
    for (int v : background) b.U16(v);
    for (int v : foreground) b.U16(v);
    return b;
}

}  // namespace

// --- Exact bytes -----------------------------------------------------------

TEST_F(CodecTest, UntitledThirtyByTwentyHasTheLengthOfEachFormat) {
    const Map map = EmptyNamedMap(30, 20);
    // The lengths below include the ten characters of this name. For the native format they are 13
    // header bytes, 600 cells of 2 + 2 bytes, and 22 bytes of strings: 2435.
    ASSERT_EQ(map.GetName(), "[untitled]");
    const struct {
        int type;
        std::size_t length;
    } cases[] = {{kNative, 2435}, {kBDDS, 2433}, {kBD1, 2432}, {kBD2, 2432}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const Bytes bytes = Encoded(map, c.type);
        EXPECT_EQ(bytes.size(), c.length);
        // The strings close every format: name, then two empty strings.
        const Bytes tail(bytes.end() - 22, bytes.end());
        // 22 is 4 + 10 for the name and 4 for each empty string.
        EXPECT_EQ(tail, ByteBuilder().String("[untitled]").U32(0).U32(0).Get());
    }
}

TEST_F(CodecTest, WholeFileOfEachLegacyFormatMatchesHandWrittenBytes) {
    Map map(30, 20, PreferredAuthor("me"));  // sea everywhere
    // The same value 2 appears as 2 in the native header and as 3 in the BDDS header, and has no
    // place in BD1 or BD2.
    map.SetTileset(2);
    map.SetName("N");
    map.SetDescription("d");
    const struct {
        int type;
        Bytes expected;
        // clang-format off
    } cases[] = {
        {kBD1, ByteBuilder().Text("BDMap 001").U8(0).Repeat16(60, 600).Repeat16(65535, 600)
                   .String("N").String("me").String("d").Get()},
        {kBD2, ByteBuilder().Text("BD2Map001").U8(0).Repeat16(60, 600).Repeat16(65535, 600)
                   .String("N").String("me").String("d").Get()},
        {kBDDS, ByteBuilder().Text("BDDMap001").U8(0).U8(3).Repeat16(60, 600).Repeat16(65535, 600)
                    .String("N").String("me").String("d").Get()},
        {kNative, ByteBuilder().Text("BDSMap001").U8(0).U8(30).U8(20).U8(2).Repeat16(60, 600)
                      .Repeat16(65535, 600).String("N").String("me").String("d").Get()},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Encoded(map, c.type), c.expected);
    }
}

TEST_F(CodecTest, CellsAreLittleEndianAndColumnMajor) {
    Map map(30, 20);
    // Cell (1, 0) follows the 20 cells of the first column, so its two bytes start 40 bytes into
    // the grid.
    map.SetBackground(1, 0, Element(codes::kPipeSeam), false);  // a pipe seam: second column, top row
    map.SetBackground(0, 3, Element(codes::kPlains), false);
    // The plains must be set first, because a unit is checked against its ground. Asserting the
    // result keeps a refused unit from looking like a codec error below.
    ASSERT_TRUE(map.SetForeground(0, 3, Element(codes::kRifleman)));
    for (int type : {kNative, kBDDS, kBD2}) {
        SCOPED_TRACE(type);
        const Bytes bytes = Encoded(map, type);
        const std::size_t bg = GridStart(type);
        // The unit grid follows 600 background cells of two bytes each.
        const std::size_t fg = bg + 1200;
        EXPECT_EQ(bytes[bg + 2 * 20], 0xE2);
        EXPECT_EQ(bytes[bg + 2 * 20 + 1], 0x00);
        // An empty unit cell is 0xFF 0xFF; the unit at (0, 3) is 500 = 0x01F4.
        EXPECT_EQ(bytes[fg], 0xFF);
        EXPECT_EQ(bytes[fg + 1], 0xFF);
        // Cell (0, 3) is the fourth of its column, so its low byte is at 3 * 2 = 6.
        EXPECT_EQ(bytes[fg + 6], 0xF4);
        EXPECT_EQ(bytes[fg + 7], 0x01);
    }
    // BD1 has no pipes: the seam becomes plains, empty units stay 0xFF 0xFF.
    const Bytes bd1 = Encoded(map, kBD1);
    EXPECT_EQ(bd1[10 + 40], 0x00);
    EXPECT_EQ(bd1[10 + 41], 0x00);
    // 1210 is the 10 byte header plus the 1200 bytes of background.
    EXPECT_EQ(bd1[1210], 0xFF);
    EXPECT_EQ(bd1[1211], 0xFF);
}

TEST_F(CodecTest, NativeHeaderBlockOfASnowMap) {
    Map map(40, 25);
    map.SetTileset(1);
    const Bytes bytes = Encoded(map, kNative);
    const Bytes head(bytes.begin(), bytes.begin() + 13);
    EXPECT_EQ(head, ByteBuilder().Text("BDSMap001").U8(0x00).U8(0x28).U8(0x19).U8(0x01).Get());
    // This map has the built-in default author, not an empty one, so its length is added. The 22
    // covers the ten-character name and three length fields.
    EXPECT_EQ(bytes.size(), 13u + 4u * 40u * 25u + 22u + MapDefaults().author.size());
}

TEST_F(CodecTest, BddsTilesetIsStoredPlusOne) {
    // Tilesets 0 to 5 are stored as 1 to 6, which leaves the byte 0 without a meaning in this
    // format; the reader reports it as damage.
    for (int tileset = 0; tileset <= 5; ++tileset) {
        Map map(30, 20);
        map.SetTileset(tileset);
        const Bytes bytes = Encoded(map, kBDDS);
        EXPECT_EQ(bytes[10], tileset + 1);
        EXPECT_EQ(Decoded(bytes).GetTileset(), tileset);
    }
    // A file written elsewhere with the byte 3 opens as Desert.
    Bytes file = ByteBuilder().Text("BDDMap001").U8(0).U8(3).Repeat16(0, 600).Repeat16(65535, 600).Get();
    // The hand-written file has no strings at all, which is accepted as long as it ends exactly
    // after the grids.
    EXPECT_EQ(Decoded(file).GetTileset(), 2);
}

TEST_F(CodecTest, LegacyFormatsWithoutTilesetByteOpenWithTheirOwnTileset) {
    for (int type : {kBD1, kBD2}) {
        Map map(30, 20);
        // This value cannot be stored in BD1 or BD2. Using one that differs from both results
        // shows that the reader supplies 4 or 5 by itself.
        map.SetTileset(1);
        const Map back = Decoded(Encoded(map, type));
        EXPECT_EQ(back.GetTileset(), type == kBD1 ? 4 : 5);
    }
}

TEST_F(CodecTest, TilesetOutsideItsRangeIsWrittenAsNormal) {
    Map map(30, 20);
    map.SetTileset(9);
    // The map accepts 9, and the writer replaces it with 0, stored as 1 in BDDS. Writing 9
    // unchanged would make a file that the reader refuses.
    EXPECT_EQ(Encoded(map, kNative)[12], 0);
    EXPECT_EQ(Encoded(map, kBDDS)[10], 1);
}

// --- Checks before writing --------------------------------------------------

TEST_F(CodecTest, TilesQuestionComesBeforeTheSizeRefusal) {
    // One column short of 30, and with a tile that BD1 cannot hold, so two checks apply at once
    // and their order can be seen.
    Map map(29, 20);
    map.SetBackground(0, 0, Element(codes::kBrokenSeam), false);  // a broken seam: BDDS only
    EXPECT_EQ(io::CheckEncode(map, kBD1), Outcome::kIncompatibleTiles);
    // Once the tiles are confirmed, the size decides. Too small is a refusal and not a question,
    // so confirming the cropping as well changes nothing.
    EXPECT_EQ(io::CheckEncode(map, kBD1, {true, false}), Outcome::kTooSmall);
    EXPECT_EQ(io::CheckEncode(map, kBD1, {true, true}), Outcome::kTooSmall);
    const io::EncodeResult r = io::Encode(map, kBD1, {true, true});
    EXPECT_EQ(r.outcome, Outcome::kTooSmall);
    // A refused encode returns no bytes, so a caller cannot write half a file from it.
    EXPECT_TRUE(r.bytes.empty());
    // The same map in BDDS only fails on its size.
    EXPECT_EQ(io::CheckEncode(map, kBDDS), Outcome::kTooSmall);
}

// The editor and bdsmap ask the save questions through one loop: each once,
// tiles before cropping, and a declined question ends the asking.
TEST_F(CodecTest, SaveQuestionsAreAskedOnceInOrder) {
    Map map(31, 20);
    map.SetBackground(0, 0, Element(codes::kBrokenSeam), false);  // BDDS only
    struct Case {
        int type;
        int decline;  // the question declined, 0 none
        std::vector<Outcome> asked;
        bool confirmed;
    };
    const Case cases[] = {
        {kBD1, 0, {Outcome::kIncompatibleTiles, Outcome::kTooLargeToCrop}, true},
        {kBD1, 1, {Outcome::kIncompatibleTiles}, false},
        {kBD1, 2, {Outcome::kIncompatibleTiles, Outcome::kTooLargeToCrop}, false},
        {kBDDS, 0, {Outcome::kTooLargeToCrop}, true},
        {kNative, 0, {}, true},
    };
    for (const Case& c : cases) {
        std::vector<Outcome> asked;
        const auto answers = io::AskSaveQuestions(map, c.type, [&](Outcome question) {
            asked.push_back(question);
            return static_cast<int>(asked.size()) != c.decline;
        });
        EXPECT_EQ(c.asked, asked) << c.type << " declining " << c.decline;
        ASSERT_EQ(c.confirmed, answers.has_value()) << c.type << " declining " << c.decline;
        if (answers) {
            EXPECT_EQ(Outcome::kSuccess, io::CheckEncode(map, c.type, *answers));
        }
    }
    // A refusal that is no question ends the asking; the save meets it.
    Map small(29, 20);
    small.SetBackground(0, 0, Element(codes::kBrokenSeam), false);
    int questions = 0;
    const auto answers = io::AskSaveQuestions(small, kBD1, [&](Outcome) { return ++questions > 0; });
    EXPECT_EQ(1, questions);
    ASSERT_TRUE(answers.has_value());
    EXPECT_EQ(Outcome::kTooSmall, io::CheckEncode(small, kBD1, *answers));
}

TEST_F(CodecTest, SizeChecksOfLegacyTypes) {
    // A map short in one direction is too small even when it is long in the other: 29 x 40 is
    // refused, not offered for cropping.
    const struct {
        int w, h;
        Outcome unconfirmed;
        // clang-format off
    } cases[] = {
        {29, 40, Outcome::kTooSmall},   {30, 19, Outcome::kTooSmall},       {30, 20, Outcome::kSuccess},
        {31, 20, Outcome::kTooLargeToCrop}, {30, 21, Outcome::kTooLargeToCrop}, {100, 100, Outcome::kTooLargeToCrop},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const Map map(c.w, c.h);
        // Fresh maps hold nothing that raises the tiles question, so the size alone decides, and
        // the three legacy types must agree.
        for (int type : {kBD1, kBD2, kBDDS}) {
            EXPECT_EQ(io::CheckEncode(map, type), c.unconfirmed);
            // Nothing is asked about the native format up to 255 x 255.
        }
        EXPECT_EQ(io::CheckEncode(map, kNative), Outcome::kSuccess);
    }
}

TEST_F(CodecTest, CroppingKeepsTheTopLeftThirtyByTwenty) {
    Map map(31, 20);
    // Column 29 is the last one kept and column 30 the first one cut, so the two terrains mark
    // both sides of the border.
    map.SetBackground(29, 0, Element(codes::kWoods), false);
    map.SetBackground(30, 0, Element(codes::kMountain), false);
    map.SetName("wide");
    // An empty author keeps the expected length simple: only its length field is counted.
    map.SetAuthor("");
    EXPECT_EQ(io::Encode(map, kBD2).outcome, Outcome::kTooLargeToCrop);
    // Only the cropping is confirmed. The tiles flag can stay false because BD2 raises no question
    // about woods or mountain.
    const Bytes bytes = Encoded(map, kBD2, {false, true});
    EXPECT_EQ(bytes.size(), 2432u + 4u - 10u);  // "wide" instead of "[untitled]"
    const Map back = Decoded(bytes);
    EXPECT_EQ(back.GetWidth(), 30);
    EXPECT_EQ(back.GetHeight(), 20);
    EXPECT_EQ(back.GetBackground(29, 0), 90);
    EXPECT_EQ(back.GetName(), "wide");
}

TEST_F(CodecTest, NativeMapsBeyond255AreRefused) {
    for (auto [w, h] : {std::pair{256, 10}, std::pair{10, 256}, std::pair{300, 300}}) {
        const Map map(w, h);
        // Width and height are one byte each in the native header, so 256 cannot be written. There
        // is no confirmation for this, unlike cropping.
        const io::EncodeResult r = io::Encode(map, kNative);
        EXPECT_EQ(r.outcome, Outcome::kTooLargeForNative);
        EXPECT_TRUE(r.bytes.empty());
        // Legacy formats crop such a map instead.
        EXPECT_EQ(io::CheckEncode(map, kBDDS), w >= 30 && h >= 20 ? Outcome::kTooLargeToCrop : Outcome::kTooSmall);
    }
    Map largest(255, 255);
    // The last cell has index 254 * 255 + 254 = 65024, so its byte offset, 130061 with the header,
    // is well past 16 bits. An offset held in too narrow a type would show here.
    largest.SetBackground(254, 254, Element(codes::kWoods), false);
    const Bytes bytes = Encoded(largest, kNative);
    EXPECT_EQ(bytes[10], 255);
    EXPECT_EQ(bytes[11], 255);
    const Map back = Decoded(bytes);
    EXPECT_EQ(back.GetWidth(), 255);
    EXPECT_EQ(back.GetBackground(254, 254), 90);
}

TEST_F(CodecTest, AnyTypeOutsideTheLegacyOnesWritesNative) {
    // 3 x 2 is too small for the legacy formats, so a type wrongly taken for one of them would
    // fail to encode.
    const Map map(3, 2);
    for (int type : {1, 0, 6, -1}) EXPECT_EQ(Encoded(map, type), Encoded(map, kNative));
}

TEST_F(CodecTest, MaptypeFromFileNameIgnoresLetterCase) {
    // Only the last extension of the last path component counts. A dot in a directory name is
    // ignored, and a name that is nothing but a dot and letters, such as .bdm, has no extension
    // and falls back to native.
    const struct {
        const char* name;
        int type;
        // clang-format off
    } cases[] = {
        {"castle.bdm", kBD1},       {"castle.BDM", kBD1},       {"castle.bd2", kBD2},
        {"castle.BD2", kBD2},       {"castle.Bdd", kBDDS},      {"castle.bds", kNative},
        {"castle", kNative},        {"castle.txt", kNative},    {"dir/castle.tar.bd2", kBD2},
        {"dir.bdm/castle", kNative}, {".bdm", kNative},         {"castle.", kNative},
        {"/tmp/x/CASTLE.BDD", kBDDS},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(io::MaptypeFromFileName(c.name), c.type) << c.name;
}

TEST_F(CodecTest, MessagesOfTheFailureTable) {
    EXPECT_STREQ(io::MessageFor(Outcome::kWriteFailed), "An error ocurred while writing to the file.");
    EXPECT_STREQ(io::MessageFor(Outcome::kReadFailed), "An error ocurred while reading the file.");
    EXPECT_STREQ(io::MessageFor(Outcome::kCannotOpen), "Failed to open the selected file.");
    EXPECT_STREQ(io::MessageFor(Outcome::kNotIdentified), "The selected file could not be identified.");
    EXPECT_STREQ(io::MessageFor(Outcome::kTooSmall), "The map dimensions are incompatible with old map formats.");
    // A question can be answered through the confirmations passed to Encode; a native map that is
    // too large has no such way out.
    EXPECT_TRUE(io::IsQuestion(Outcome::kIncompatibleTiles));
    EXPECT_TRUE(io::IsQuestion(Outcome::kTooLargeToCrop));
    EXPECT_FALSE(io::IsQuestion(Outcome::kTooLargeForNative));
    for (Outcome o : {Outcome::kDamaged, Outcome::kTooLargeForNative, Outcome::kIncompatibleTiles,
                      Outcome::kTooLargeToCrop, Outcome::kHardLinked, Outcome::kUntrustedLink}) {
        // Only a minimum length is asked of these, so their wording can change without touching
        // the test, unlike the exact texts above.
        EXPECT_GT(std::string(io::MessageFor(o)).size(), 20u);
    }
    // Success gives an empty string and not null, since EXPECT_STREQ would tell the two apart.
    EXPECT_STREQ(io::MessageFor(Outcome::kSuccess), "");
}

// --- Reading ----------------------------------------------------------------

TEST_F(CodecTest, HeaderMustBeKnownAndEndWithAZeroByte) {
    // The cases are cut from or changed in a file known to be good, so each one fails for the
    // single reason it names.
    const Bytes valid = Encoded(Map(3, 2), kNative);
    // The short header has eight letters and then zeros, so its tenth byte is 0 as required. It
    // must be refused because of its name, not because of that byte.
    const struct {
        const char* what;
        Bytes bytes;
        // clang-format off
    } cases[] = {
        {"empty", {}},
        {"shorter than ten bytes", Bytes(valid.begin(), valid.begin() + 9)},
        {"tenth byte not 0", [&] { Bytes b = valid; b[9] = 'x'; return b; }()},
        {"lower case", [&] { Bytes b = valid; b[0] = 'b'; return b; }()},
        {"short header", ByteBuilder().Text("BDSMap01").U8(0).U8(0).U8(3).U8(2).Get()},
        {"unknown", ByteBuilder().Text("XXXMap001").U8(0).U8(3).U8(2).U8(0).Get()},
    };
    // clang-format on
    for (const auto& c : cases) {
        const io::DecodeResult r = io::Decode(c.bytes);
        EXPECT_EQ(r.outcome, Outcome::kNotIdentified) << c.what;
        EXPECT_FALSE(r.map.has_value());
    }
}

TEST_F(CodecTest, UnitsRefusedByThePlacementRulesAreDropped) {
    // A 2 x 1 native map: plains with a battleship, sea with a battleship,
    // both as stored by a careless writer.
    const Bytes file = NativeFile(2, 1, 0, {0, 60}, {507, 507}).String("").String("").String("").Get();
    // Both cells hold the unit 507, which is kept on sea and dropped on plains. One bad unit costs
    // only its own cell, not the file.
    const Map map = Decoded(file);
    EXPECT_EQ(map.GetForeground(0, 0), codes::kNoUnit);
    EXPECT_EQ(map.GetForeground(1, 0), 507);
    // Dropping a unit while reading does not count as an edit, so the opened map starts clean.
    EXPECT_FALSE(map.IsDirty());
}

TEST_F(CodecTest, CodesThatAreNoUnitsNeverReachTheUnitLayer) {
    // Terrain, building, extra and marker codes in the unit grid, each on a
    // cell whose background the same code would match.
    const std::vector<int> codes{0, 351, 900, 65533, 65534, 1300};
    const Bytes file = NativeFile(6, 1, 0, codes, codes).Get();
    const Map map = Decoded(file);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(map.GetForeground(x, 0), codes::kNoUnit) << codes[x];
}

TEST_F(CodecTest, BackgroundIsStoredWithoutThePlacementRulesAndDrawnAnew) {
    // A shoal in open sea breaks the rules but is kept; the road between two
    // roads is drawn as a straight piece.
    const Bytes file = NativeFile(3, 3, 0, {60, 60, 60, 1, 1, 1, 60, 39, 60}, std::vector<int>(9, 65535)).Get();
    const Map map = Decoded(file);
    // The grid is stored by columns, so cell (2, 1) is entry 2 * 3 + 1 = 7 of the list, the 39.
    EXPECT_EQ(map.GetBackground(2, 1), 39);
    // The file carries no drawn codes. Setting the same backgrounds through the map's own setter
    // shows what the drawing should be, so the reader must end with the same pieces as an edited
    // map.
    Map expected(3, 3);
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) expected.SetBackground(x, y, map.GetBackground(x, y), false);
    }
    EXPECT_EQ(map.GetBackgroundDraw(), expected.GetBackgroundDraw());
}

TEST_F(CodecTest, FileEndingAfterTheGridsKeepsTheDefaultTexts) {
    // The native tileset is 3 here, a value that is neither the 0 used in most of these files nor
    // out of range, so the check below shows that it was read.
    const Bytes file = NativeFile(1, 1, 3, {90}, {65535}).Get();
    const io::DecodeResult r = io::Decode(file, PreferredAuthor("Preferred"));
    // This has to be an assertion, because the lines after it read the optional map directly.
    ASSERT_EQ(r.outcome, Outcome::kSuccess);
    EXPECT_EQ(r.maptype, kNative);
    EXPECT_EQ(r.map->GetName(), "[untitled]");
    EXPECT_EQ(r.map->GetAuthor(), "Preferred");
    EXPECT_EQ(r.map->GetDescription(), "");
    EXPECT_EQ(r.map->GetTileset(), 3);
    EXPECT_FALSE(r.map->IsDirty());
}

// Decoding depends on the defaults it is given, not on the preferences.
TEST_F(CodecTest, DefaultsComeFromTheArgumentNotFromTheProcess) {
    const Bytes file = NativeFile(1, 1, 3, {90}, {65535}).Get();
    const io::DecodeResult plain = io::Decode(file);
    ASSERT_TRUE(plain.map);
    EXPECT_EQ(plain.map->GetAuthor(), "[unknown]");
    MapDefaults defaults;
    defaults.author = "Given";
    defaults.terrain = codes::kMountain;  // a new map's terrain: the file overwrites every cell
    const io::DecodeResult given = io::Decode(file, defaults);
    ASSERT_TRUE(given.map);
    EXPECT_EQ(given.map->GetAuthor(), "Given");
    EXPECT_EQ(given.map->GetBackground(0, 0), codes::kWoods);
}

// A preferred author beyond ASCII is held as map text (one byte per
// character) alike in a new map and in a map opened from a file without an
// author.
TEST_F(CodecTest, PreferredAuthorIsStoredAlikeByNewAndOpen) {
    // C3 A9 is one character in UTF-8. As map text it becomes the single byte E9, so the author
    // has four bytes, not five.
    const MapDefaults preferred = PreferredAuthor("Jos\xC3\xA9");
    const Map fresh(-1, -1, preferred);
    // The three strings are present but empty, so the author has to come from the defaults handed
    // to Decode.
    const Bytes file = NativeFile(1, 1, 0, {0}, {65535}).String("").String("").String("").Get();
    const io::DecodeResult opened = io::Decode(file, preferred);
    ASSERT_TRUE(opened.map);
    EXPECT_EQ(fresh.GetAuthor(), "Jos\xE9");
    EXPECT_EQ(opened.map->GetAuthor(), fresh.GetAuthor());
}

TEST_F(CodecTest, EmptyStringsKeepTheDefaultsAndTrailingBytesAreIgnored) {
    // A zero length means that the default stays, so an author saved as empty is read back as the
    // preferred author. The four bytes of junk stand after the third string and are never looked
    // at.
    const Bytes file = NativeFile(1, 1, 0, {0}, {65535}).U32(0).U32(0).String("text").Text("junk").Get();
    const Map map = Decoded(file, PreferredAuthor("Preferred"));
    EXPECT_EQ(map.GetName(), "[untitled]");
    EXPECT_EQ(map.GetAuthor(), "Preferred");
    EXPECT_EQ(map.GetDescription(), "text");
}

TEST_F(CodecTest, LegacyCodesAreConvertedOnReading) {
    // BD1 stores neutral buildings in row 4; codes no legacy file may hold
    // read as plains; the same values in a native file are kept.
    Bytes bd1 =
        ByteBuilder().Text("BDMap 001").U8(0).U16(341).U16(65534).U16(1300).Repeat16(0, 597).Repeat16(65535, 600).Get();
    Map map = Decoded(bd1);
    // The first three codes are the top three cells of column 0: 341 becomes 351, while 65534 and
    // 1300 become 0.
    EXPECT_EQ(map.GetBackground(0, 0), 351);
    EXPECT_EQ(map.GetBackground(0, 1), 0);
    EXPECT_EQ(map.GetBackground(0, 2), 0);
    Bytes bd2 = bd1;
    // Only the nine letters are replaced. Both formats have a 10 byte header, so the same grids
    // are now read by the BD2 rules, under which 341 stays 341.
    std::copy_n("BD2Map001", 9, bd2.begin());
    EXPECT_EQ(Decoded(bd2).GetBackground(0, 0), 341);
    const Map native = Decoded(NativeFile(3, 1, 0, {341, 65534, 1300}, {65535, 65535, 65535}).Get());
    EXPECT_EQ(native.GetBackground(0, 0), 341);
    EXPECT_EQ(native.GetBackground(1, 0), 65534);
    EXPECT_EQ(native.GetBackground(2, 0), 1300);
}

TEST_F(CodecTest, LongTextsAreReadWhole) {
    Map map(2, 2);
    // The text is longer than 65535 bytes, so its length needs more than 16 bits. The s suffix
    // keeps the zero byte inside the literal and what follows it; without it the string would end
    // after E9.
    map.SetDescription(std::string(102400, 'x') + "\xE9\0end"s);
    // A name of one zero byte has length 1. It is not empty, so it must come back and not be
    // replaced by the default name.
    map.SetName(std::string(1, '\0'));
    const Map back = Decoded(Encoded(map, kNative));
    EXPECT_EQ(back.GetDescription(), map.GetDescription());
    EXPECT_EQ(back.GetName(), map.GetName());
}

// --- Round trips -------------------------------------------------------------

TEST_F(CodecTest, NativeRoundTripKeepsEverything) {
    Map map = DrawMap(
        {
            "~~~~~~~",
            "~..=.F~",
            "~C.=.M~",
            "~rr=.H~",
            "~~~~~P~",
        },
        {
            "b......",
            ".i..t..",
            ".......",
            ".....a.",
            "~......",
        });
    // Values the native format stores verbatim: a chosen drawn variant, a
    // vertical bridge, a large-extra piece, codes of no family.
    map.SetBackground(0, 4, Element(codes::kBridgeNorthSouth), false);
    map.SetBackground(6, 0, Element(1033), false);
    map.SetBackground(6, 1, Element(40000), false);
    map.SetBackground(6, 2, Element(codes::kNoTerrain), false);
    map.SetTileset(3);
    map.SetName("Island");
    map.SetAuthor("Someone");
    map.SetDescription("Two\nlines");
    // Set on purpose: the flag is no part of the file, so the map read back must be clean all the
    // same.
    map.SetDirty(true);

    const Map back = Decoded(Encoded(map, kNative));
    EXPECT_EQ(back.GetWidth(), 7);
    EXPECT_EQ(back.GetHeight(), 5);
    EXPECT_EQ(back.GetTileset(), 3);
    EXPECT_EQ(back.GetName(), "Island");
    EXPECT_EQ(back.GetAuthor(), "Someone");
    EXPECT_EQ(back.GetDescription(), "Two\nlines");
    EXPECT_EQ(back.GetBackground(), map.GetBackground());
    EXPECT_EQ(back.GetForeground(), map.GetForeground());
    // The drawn codes are not stored. They match only if the reader works them out from the
    // backgrounds as editing does.
    EXPECT_EQ(back.GetBackgroundDraw(), map.GetBackgroundDraw());
    EXPECT_FALSE(back.IsDirty());
    // Writing what was read gives the same bytes again.
    EXPECT_EQ(Encoded(back, kNative), Encoded(map, kNative));
}

TEST_F(CodecTest, LegacyRoundTripsKeepTheConvertedCodes) {
    Map map(30, 20);
    const int background[] = {0, 1, 2, 32, 3, 16, 226, 167, 39, 90, 150, 351, 341, 315, 346, 340, 350, 1033, 900, 213};
    const int units[] = {500, 509, 532, 660, 510, 520};
    for (int i = 0; i < 20; ++i) map.SetBackground(i, 0, Element(background[i]), false);
    for (int i = 0; i < 6; ++i) {
        // Plains go under each unit first, so that the ground is land and not the sea of a fresh
        // map. A unit that is refused all the same does no harm, because the comparison below
        // starts from what the map really holds.
        map.SetBackground(i, 5, Element(codes::kPlains), false);
        map.SetForeground(i, 5, Element(units[i]));
    }
    map.SetForeground(6, 5, Element(codes::kAirship));  // an aircraft on the sea next to it
    for (int type : {kBD1, kBD2, kBDDS}) {
        SCOPED_TRACE(type);
        // Some of these codes do not exist in every type. Encoded confirms the tiles question, so
        // they are converted instead of stopping the test.
        const Bytes bytes = Encoded(map, type);
        const Map back = Decoded(bytes);
        for (int x = 0; x < 30; ++x) {
            for (int y = 0; y < 20; ++y) {
                // The expected code is the original converted to the type and back. In BD1 the
                // city 351 goes to 341 and returns as 351, while the pipe seam 226 becomes plains
                // and stays so.
                const int bg = Element::ConvertFrom(map.GetBackground(x, y).ConvertTo(type), type);
                EXPECT_EQ(back.GetBackground(x, y), bg) << x << "," << y;
            }
        }
        // Seven columns: the six listed units and the airship at column 6.
        for (int i = 0; i < 7; ++i) {
            const int unit = Element::ConvertFrom(map.GetForeground(i, 5).ConvertTo(type), type);
            EXPECT_EQ(back.GetForeground(i, 5), unit) << i;
        }
        // Reading and writing the same type again gives the same bytes.
        EXPECT_EQ(Encoded(back, type), bytes);
    }
}

TEST_F(CodecTest, LegacyNeutralRowsSurviveTheirRoundTrip) {
    Map map(30, 20);
    map.SetBackground(0, 0, Element(351), false);  // neutral city
    const Bytes bd1 = Encoded(map, kBD1);
    // The low byte comes first: 341 is 0x0155, stored as 55 01. BD2 writes the same city as 351,
    // so the two formats differ in the file and agree once read.
    EXPECT_EQ(bd1[10] | (bd1[11] << 8), 341);
    EXPECT_EQ(Decoded(bd1).GetBackground(0, 0), 351);
    const Bytes bd2 = Encoded(map, kBD2);
    EXPECT_EQ(bd2[10] | (bd2[11] << 8), 351);
    EXPECT_EQ(Decoded(bd2).GetBackground(0, 0), 351);
}

// --- Damaged files -------------------------------------------------------------

TEST_F(CodecTest, DamagedHeadersAreRejected) {
    // One plains cell and one empty unit cell make the smallest complete grids, so the rows that
    // use them fail on the tileset or the strings and not on missing cells.
    const std::vector<int> cell{0}, unit{65535};
    // A file may stop right after the grids, but once more bytes follow, the text that begins
    // there must be complete: a length field of two bytes or a name without an author is damage.
    // The cut grid is 2 x 2 with three unit codes, 27 bytes where 29 are needed.
    const struct {
        const char* what;
        Bytes bytes;
        Damage damage;
        // clang-format off
    } cases[] = {
        {"width 0", NativeFile(0, 1, 0, {}, {}).Get(), Damage::kZeroSize},
        {"height 0", NativeFile(1, 0, 0, {}, {}).Get(), Damage::kZeroSize},
        {"native tileset 6", NativeFile(1, 1, 6, cell, unit).Get(), Damage::kTilesetOutOfRange},
        {"native tileset 255", NativeFile(1, 1, 255, cell, unit).Get(), Damage::kTilesetOutOfRange},
        {"BDDS tileset 0", ByteBuilder().Text("BDDMap001").U8(0).U8(0).Repeat16(0, 1200).Get(),
         Damage::kTilesetOutOfRange},
        {"BDDS tileset 7", ByteBuilder().Text("BDDMap001").U8(0).U8(7).Repeat16(0, 1200).Get(),
         Damage::kTilesetOutOfRange},
        {"grids cut short", NativeFile(2, 2, 0, {0, 0, 0, 0}, {65535, 65535, 65535}).Get(), Damage::kTruncated},
        {"name longer than the file", NativeFile(1, 1, 0, cell, unit).U32(5).Text("abcd").Get(),
         Damage::kBadString},
        {"huge length", NativeFile(1, 1, 0, cell, unit).U32(0xFFFFFFFFu).Get(), Damage::kBadString},
        {"author missing", NativeFile(1, 1, 0, cell, unit).String("n").Get(), Damage::kBadString},
        {"length cut short", NativeFile(1, 1, 0, cell, unit).U16(0).Get(), Damage::kBadString},
    };
    // clang-format on
    for (const auto& c : cases) {
        const io::DecodeResult r = io::Decode(c.bytes);
        EXPECT_EQ(r.outcome, Outcome::kDamaged) << c.what;
        // The kind of damage is compared too, so a row cannot pass because some other check
        // refused the file first.
        EXPECT_EQ(r.damage, c.damage) << c.what;
        EXPECT_FALSE(r.map.has_value()) << c.what;
    }
}

TEST_F(CodecTest, EveryTruncationIsRejectedOrReadSafely) {
    Map map = DrawMap({"~.=", ".M~"}, {"...", "i.."});
    map.SetName("ab");
    map.SetAuthor("c");
    for (int type : {kNative, kBDDS, kBD1}) {
        SCOPED_TRACE(type);
        Map source = map;
        // The legacy formats need at least 30 x 20, so the copy is enlarged for them. Working on a
        // copy keeps the small map for the other types.
        if (type != kNative) source.SetSize(30, 20);
        const Bytes full = Encoded(source, type);
        // The end of both grids, four bytes for each cell. For the native 3 x 2 map that is 13 +
        // 24 = 37, and the whole file has 52 bytes.
        const std::size_t gridsEnd = GridStart(type) + 4 * static_cast<std::size_t>(source.GetWidth()) *
                                                           static_cast<std::size_t>(source.GetHeight());
        // The full length is included, so the last round checks that the uncut file is accepted.
        for (std::size_t n = 0; n <= full.size(); ++n) {
            // A fresh copy of exactly n bytes, so that a sanitizer sees any
            // read past its end.
            const Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
            const io::DecodeResult r = io::Decode(part);
            if (n < 10) {
                // With fewer than ten bytes there is no complete header, so the file counts as
                // unknown and not as damaged.
                EXPECT_EQ(r.outcome, Outcome::kNotIdentified) << n;
            } else if (n < gridsEnd) {
                EXPECT_EQ(r.damage, Damage::kTruncated) << n;
            } else if (n == gridsEnd || n == full.size()) {
                EXPECT_EQ(r.outcome, Outcome::kSuccess) << n;
            } else {
                // Between the grids and the full length at least one string is incomplete. In the
                // native file these are the lengths 38 to 51.
                EXPECT_EQ(r.damage, Damage::kBadString) << n;
            }
        }
    }
}

TEST_F(CodecTest, RandomMutationsNeverBreakTheReader) {
    Map map = DrawMap({"~.=.", ".M~F", "C.rr"}, {"....", ".i..", "...."});
    map.SetName("mutant");
    map.SetDescription("desc");
    // A fixed seed makes each run produce the same mutations, so a failure can be repeated.
    std::mt19937 random(20261215);
    int accepted = 0;
    for (int type : {kNative, kBDDS, kBD2}) {
        Map source = map;
        if (type != kNative) source.SetSize(30, 20);
        const Bytes original = Encoded(source, type);
        for (int round = 0; round < 700; ++round) {
            Bytes bytes = original;
            const int changes = 1 + static_cast<int>(random() % 6);
            for (int i = 0; i < changes; ++i) {
                // Mutations are biased towards the header block and the
                // string lengths, where the reader's decisions are.
                const std::size_t area = random() % 3;
                // The position may be anywhere in the file unless one of the next two lines moves
                // it: area 0 picks one of the first 16 bytes, area 1 one of the last 40.
                std::size_t at = random() % bytes.size();
                if (area == 0) at = random() % 16;
                if (area == 1) at = bytes.size() - 1 - random() % std::min<std::size_t>(bytes.size(), 40);
                bytes[at] = static_cast<std::uint8_t>(random());
            }
            // About one file in four is also cut, to a length from zero up to its full size.
            if (random() % 4 == 0) bytes.resize(random() % (bytes.size() + 1));
            const io::DecodeResult r = io::Decode(bytes);
            if (r.outcome != Outcome::kSuccess) {
                EXPECT_FALSE(r.map.has_value());
                continue;
            }
            // Accepted files are counted so that the test fails at the end if every mutation was
            // refused and the checks below never ran.
            ++accepted;
            // Whatever was accepted is a consistent map that can be written.
            const Map& m = *r.map;
            ASSERT_EQ(m.GetBackground().GetWidth(), m.GetWidth());
            ASSERT_EQ(m.GetForeground().GetHeight(), m.GetHeight());
            EXPECT_GE(m.GetTileset(), 0);
            EXPECT_LE(m.GetTileset(), 5);
            // Both questions are confirmed because changed cells may raise the one about tiles. A
            // native size cannot be refused here, since it was read from single bytes and is at
            // most 255.
            EXPECT_EQ(io::Encode(m, r.maptype, {true, true}).outcome, Outcome::kSuccess);
        }
    }
    EXPECT_GT(accepted, 0);
}

// --- The summary ----------------------------------------------------------

// The summary (what `bdsmap info` prints) reads what the whole reader reads
// and refuses what it refuses, on sound, cut and damaged files alike.
TEST_F(CodecTest, SummaryAgreesWithTheWholeReader) {
    MapDefaults defaults;
    defaults.author = "Given";
    // The expected result is whatever Decode gives, so this test holds no rules of its own: a
    // change to the reader's rules must be made in the summary as well to keep it passing.
    auto expectAgreement = [&defaults](const Bytes& bytes, const std::string& what) {
        // Two sets of defaults show that both readers take missing texts from the argument. With
        // one set, a default built into either of them could go unnoticed.
        for (const MapDefaults& d : {MapDefaults(), defaults}) {
            const io::DecodeResult whole = io::Decode(bytes, d);
            const io::SummaryResult summary = io::DecodeSummary(bytes.data(), bytes.size(), d);
            // A failed ASSERT inside a lambda leaves only the lambda, so the loops below go on
            // with the next input.
            ASSERT_EQ(summary.outcome, whole.outcome) << what;
            EXPECT_EQ(summary.damage, whole.damage) << what;
            EXPECT_EQ(summary.maptype, whole.maptype) << what;
            ASSERT_EQ(summary.summary.has_value(), whole.map.has_value()) << what;
            // Without a map there is no summary either, as just asserted, so there is nothing more
            // to compare.
            if (!whole.map) continue;
            EXPECT_EQ(summary.summary->width, whole.map->GetWidth()) << what;
            EXPECT_EQ(summary.summary->height, whole.map->GetHeight()) << what;
            EXPECT_EQ(summary.summary->tileset, whole.map->GetTileset()) << what;
            EXPECT_EQ(summary.summary->name, whole.map->GetName()) << what;
            EXPECT_EQ(summary.summary->author, whole.map->GetAuthor()) << what;
            EXPECT_EQ(summary.summary->description, whole.map->GetDescription()) << what;
        }
    };

    Map map = DrawMap({"~.=.", ".M~F", "C.rr"}, {"....", ".i..", "...."});
    map.SetName("summary");
    map.SetAuthor("someone");
    map.SetDescription("two\nlines");
    map.SetTileset(2);
    std::mt19937 random(20261216);
    for (int type : {kNative, kBDDS, kBD1, kBD2}) {
        SCOPED_TRACE(type);
        Map source = map;
        if (type != kNative) source.SetSize(30, 20);
        const Bytes full = Encoded(source, type);
        // Each length from zero to the full file is tried, which takes both readers through their
        // refusals and the two accepted endings.
        for (std::size_t n = 0; n <= full.size(); ++n)
            expectAgreement(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)),
                            "cut at " + std::to_string(n));
        for (int round = 0; round < 200; ++round) {
            Bytes bytes = full;
            // One byte is changed, half of the time among the first 16 and otherwise among the
            // last 40, where the header and the strings are.
            const std::size_t at = random() % 2 ? random() % 16 : bytes.size() - 1 - random() % 40;
            bytes[at] = static_cast<std::uint8_t>(random());
            expectAgreement(bytes, "byte " + std::to_string(at) + " changed");
        }
    }
    // Texts left empty keep a new map's; trailing bytes are ignored.
    expectAgreement(NativeFile(1, 1, 0, {0}, {65535}).U32(0).U32(0).String("text").Text("junk").Get(), "empty texts");
    // This file ends exactly after its grids, so name, author and description all come from the
    // defaults.
    expectAgreement(NativeFile(1, 1, 3, {90}, {65535}).Get(), "no texts");
}
