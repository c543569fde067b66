// Correction of the preference values read from the preferences file, and
// the defaults of a new map the preferences give.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "MapFixture.h"

namespace {

// The expected values are written out here and not taken from a default-built EditorPreferences,
// so a changed default has to be changed here as well. EXPECT checks go on after a mismatch, so
// one run reports every field that is off.
void ExpectDefaults(const EditorPreferences& p) {
    EXPECT_EQ(p.volume, 50);
    EXPECT_TRUE(p.volumeEnable);
    EXPECT_EQ(p.defaultWidth, 30);
    EXPECT_EQ(p.defaultHeight, 20);
    EXPECT_EQ(p.defaultTerrain, 60);
    EXPECT_EQ(p.defaultTileset, 0);
    EXPECT_EQ(p.defaultAuthor, "[unknown]");
    EXPECT_EQ(p.undoLimit, 30);
    EXPECT_TRUE(p.drawCursor);
}

// Every value valid and different from its default.
PreferenceValues NonDefaults() {
    // The tests rely on these values differing from those in ExpectDefaults: a value wrongly
    // replaced by its default, or a default wrongly kept, then shows up. The numbers also differ
    // from each other, so two mixed-up fields would be noticed.
    PreferenceValues v;
    v.volume = 7;
    v.volumeEnable = false;
    v.defaultWidth = 44;
    v.defaultHeight = 33;
    v.defaultTerrain = 90;
    v.defaultTileset = 4;
    v.defaultAuthor = "someone";
    v.undoLimit = 100;
    v.drawCursor = false;
    return v;
}

}  // namespace

// Adds nothing to ModelTest; it gives the suite its name and runs each test under that fixture's
// set-up.
class Preferences : public ModelTest {};

TEST_F(Preferences, AFileWithoutKeysGivesTheDefaults) {
    ExpectDefaults(EditorPreferences());
    // Values nobody set must pass the correction under the accepted version and come out equal to
    // a default-built EditorPreferences.
    ExpectDefaults(CorrectedPreferences(1, PreferenceValues()));
}

TEST_F(Preferences, VersionOneAcceptsValidValues) {
    const EditorPreferences p = CorrectedPreferences(1, NonDefaults());
    EXPECT_EQ(p.volume, 7);
    EXPECT_FALSE(p.volumeEnable);
    EXPECT_EQ(p.defaultWidth, 44);
    EXPECT_EQ(p.defaultHeight, 33);
    EXPECT_EQ(p.defaultTerrain, 90);
    EXPECT_EQ(p.defaultTileset, 4);
    EXPECT_EQ(p.defaultAuthor, "someone");
    EXPECT_EQ(p.undoLimit, 100);
    EXPECT_FALSE(p.drawCursor);
}

TEST_F(Preferences, AnyOtherVersionIgnoresTheWholeFile) {
    // The version has to be compared at its full width: 4294967297 is 2^32 + 1, which cut to 32
    // bits would be 1, the accepted version. Since NonDefaults() is valid throughout, only the
    // version can be the reason for the defaults here.
    for (long long version : {0LL, 2LL, -1LL, 100LL, LLONG_MIN, LLONG_MAX, 4294967297LL}) {
        SCOPED_TRACE(version);
        ExpectDefaults(CorrectedPreferences(version, NonDefaults()));
    }
}

// Each row puts one value into otherwise valid preferences. A value out of range gives the field's
// default, not the nearest bound: volume 101 becomes 50, not 100, and width 10001 becomes 30.
// Terrain and undo limit accept single values and not a range, so 25 gives an undo limit of 30
// although 20 and 40 are both accepted.
TEST_F(Preferences, EachValueIsCorrectedOnItsOwn) {
    struct Case {
        const char* key;
        long long value;
        long long expected;
        // The setter and getter let one table serve six different fields. Both work in long long,
        // so a row can hold numbers beyond 32 bits, such as 2^32 + 90, which would turn into the
        // valid terrain 90 if it were cut before the check.
        std::function<void(PreferenceValues&, long long)> set;
        std::function<long long(const EditorPreferences&)> get;
    };
    const auto volume = [](PreferenceValues& v, long long x) { v.volume = x; };
    const auto width = [](PreferenceValues& v, long long x) { v.defaultWidth = x; };
    const auto height = [](PreferenceValues& v, long long x) { v.defaultHeight = x; };
    const auto terrain = [](PreferenceValues& v, long long x) { v.defaultTerrain = x; };
    const auto tileset = [](PreferenceValues& v, long long x) { v.defaultTileset = x; };
    const auto undo = [](PreferenceValues& v, long long x) { v.undoLimit = x; };
    const auto gVolume = [](const EditorPreferences& p) { return static_cast<long long>(p.volume); };
    const auto gWidth = [](const EditorPreferences& p) { return static_cast<long long>(p.defaultWidth); };
    const auto gHeight = [](const EditorPreferences& p) { return static_cast<long long>(p.defaultHeight); };
    const auto gTerrain = [](const EditorPreferences& p) { return static_cast<long long>(p.defaultTerrain); };
    const auto gTileset = [](const EditorPreferences& p) { return static_cast<long long>(p.defaultTileset); };
    const auto gUndo = [](const EditorPreferences& p) { return static_cast<long long>(p.undoLimit); };
    // clang-format off
    const Case cases[] = {
        {"Volume", 0, 0, volume, gVolume},
        {"Volume", 100, 100, volume, gVolume},
        {"Volume", 101, 50, volume, gVolume},
        {"Volume", -1, 50, volume, gVolume},
        {"Volume", 4294967346LL, 50, volume, gVolume},  // 2^32 + 50 is no valid volume
        {"DefaultWidth", 1, 1, width, gWidth},
        {"DefaultWidth", 10000, 10000, width, gWidth},
        {"DefaultWidth", 10001, 30, width, gWidth},
        {"DefaultWidth", 0, 30, width, gWidth},
        {"DefaultWidth", -5, 30, width, gWidth},
        {"DefaultWidth", LLONG_MAX, 30, width, gWidth},
        {"DefaultHeight", 10000, 10000, height, gHeight},
        {"DefaultHeight", 10001, 20, height, gHeight},
        {"DefaultHeight", 0, 20, height, gHeight},
        {"DefaultHeight", LLONG_MIN, 20, height, gHeight},
        {"DefaultTerrain", 0, 0, terrain, gTerrain},
        {"DefaultTerrain", 1, 1, terrain, gTerrain},
        {"DefaultTerrain", 90, 90, terrain, gTerrain},
        {"DefaultTerrain", 150, 150, terrain, gTerrain},
        {"DefaultTerrain", 2, 60, terrain, gTerrain},
        {"DefaultTerrain", 39, 60, terrain, gTerrain},
        {"DefaultTerrain", 210, 60, terrain, gTerrain},
        {"DefaultTerrain", -60, 60, terrain, gTerrain},
        {"DefaultTerrain", 4294967296LL + 90, 60, terrain, gTerrain},
        {"DefaultTileset", 5, 5, tileset, gTileset},
        {"DefaultTileset", 0, 0, tileset, gTileset},
        {"DefaultTileset", 6, 0, tileset, gTileset},
        {"DefaultTileset", -1, 0, tileset, gTileset},
        {"UndoLimit", 10, 10, undo, gUndo},
        {"UndoLimit", 20, 20, undo, gUndo},
        {"UndoLimit", 40, 40, undo, gUndo},
        {"UndoLimit", 50, 50, undo, gUndo},
        {"UndoLimit", 100, 100, undo, gUndo},
        {"UndoLimit", 25, 30, undo, gUndo},
        {"UndoLimit", 0, 30, undo, gUndo},
        {"UndoLimit", -10, 30, undo, gUndo},
        {"UndoLimit", 1000, 30, undo, gUndo},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << "=" << c.value);
        // Starting from non-default values makes a fallback visible: a rejected width moves from
        // 44 to 30, and fields that should be left alone cannot pass by being at their defaults.
        PreferenceValues v = NonDefaults();
        c.set(v, c.value);
        const EditorPreferences p = CorrectedPreferences(1, v);
        EXPECT_EQ(c.get(p), c.expected);
        // The others keep their own valid values.
        PreferenceValues others = NonDefaults();
        // Storing the expected result in the copy lets the same six comparisons cover the changed
        // field and the untouched ones. For Volume=101, others.volume is 50 while
        // others.defaultWidth stays 44.
        c.set(others, c.expected);
        EXPECT_EQ(p.volume, others.volume);
        EXPECT_EQ(p.defaultWidth, others.defaultWidth);
        EXPECT_EQ(p.defaultHeight, others.defaultHeight);
        EXPECT_EQ(p.defaultTerrain, others.defaultTerrain);
        EXPECT_EQ(p.defaultTileset, others.defaultTileset);
        EXPECT_EQ(p.undoLimit, others.undoLimit);
        // No row sets the author or the flags, so they must still hold what NonDefaults() gave
        // them.
        EXPECT_EQ(p.defaultAuthor, "someone");
        EXPECT_FALSE(p.volumeEnable);
        EXPECT_FALSE(p.drawCursor);
    }
}

// The limit is 50 characters, counted in UTF-8 and not in bytes: fiftyWide has 100 bytes and is
// accepted, while 51 plain letters are refused. An author that is too long is replaced as a whole
// by the default and not shortened. An empty author is valid and stays empty.
TEST_F(Preferences, AuthorLengthInCharacters) {
    const std::string fifty(50, 'a');
    // Fifty characters of two bytes each are still fifty characters.
    std::string fiftyWide;
    for (int i = 0; i < 50; ++i) fiftyWide += "\xC3\xA9";  // e with acute accent
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {fifty, fifty},
        {fifty + "b", "[unknown]"},
        {"", ""},
        {fiftyWide, fiftyWide},
        {fiftyWide + "x", "[unknown]"},
        {std::string(49, 'a') + "\xE2\x82\xAC", std::string(49, 'a') + "\xE2\x82\xAC"},  // euro sign
        {std::string(1000, 'z'), "[unknown]"},
    };
    // clang-format on
    for (const auto& [author, expected] : cases) {
        PreferenceValues v = NonDefaults();
        v.defaultAuthor = author;
        const EditorPreferences p = CorrectedPreferences(1, v);
        EXPECT_EQ(p.defaultAuthor, expected) << author.size() << " bytes";
        // A refused author must not take the other values with it.
        EXPECT_EQ(p.defaultWidth, 44);
    }
    // The counting is also checked directly, so a failure above can be told apart as wrong
    // counting or a wrong limit.
    EXPECT_EQ(Utf8Length(""), 0u);
    EXPECT_EQ(Utf8Length("abc"), 3u);
    EXPECT_EQ(Utf8Length(fiftyWide), 50u);
    EXPECT_EQ(Utf8Length("\xF0\x9F\x97\xBA"), 1u);  // a four-byte character
}

// A flag has no invalid value, so nothing is corrected. Both default to true, which makes the
// false cases the ones that show the loaded value winning.
TEST_F(Preferences, FlagsAreTakenAsLoaded) {
    for (bool volumeEnable : {false, true}) {
        for (bool drawCursor : {false, true}) {
            PreferenceValues v;
            v.volumeEnable = volumeEnable;
            v.drawCursor = drawCursor;
            const EditorPreferences p = CorrectedPreferences(1, v);
            EXPECT_EQ(p.volumeEnable, volumeEnable);
            EXPECT_EQ(p.drawCursor, drawCursor);
        }
    }
}

TEST_F(Preferences, NewMapsUseTheCorrectedValues) {
    PreferenceValues v;
    v.defaultWidth = 0;
    v.defaultHeight = 12;
    v.defaultTerrain = 90;
    v.defaultTileset = 2;
    v.defaultAuthor = "cartographer";
    // With -1 for both sizes the map takes its size from the defaults. The width of 0 was already
    // corrected to 30 before the map sees it, while the valid height of 12 passes through.
    const Map map(-1, -1, CorrectedPreferences(1, v).NewMapDefaults());
    EXPECT_EQ(map.GetWidth(), 30);
    EXPECT_EQ(map.GetHeight(), 12);
    // Terrain 90 is codes::kWoods; a cell away from the edge shows that the new map is filled with
    // it.
    EXPECT_EQ(map.GetBackground(3, 3), codes::kWoods);
    EXPECT_EQ(map.GetTileset(), 2);
    EXPECT_EQ(map.GetAuthor(), "cartographer");
}

namespace {

// The fields are set directly, without CorrectedPreferences, so this covers the conversion to
// MapDefaults alone.
TEST(NewMapDefaults, FollowThePreferencesAndHoldTheAuthorAsMapText) {
    EditorPreferences preferences;
    preferences.defaultWidth = 12;
    preferences.defaultHeight = 7;
    preferences.defaultTerrain = codes::kWoods;
    preferences.defaultTileset = 3;
    preferences.defaultAuthor = "Jos\xC3\xA9";  // UTF-8, as the preferences file holds it
    const MapDefaults d = preferences.NewMapDefaults();
    EXPECT_EQ(d.width, 12);
    EXPECT_EQ(d.height, 7);
    EXPECT_EQ(d.terrain, codes::kWoods);
    EXPECT_EQ(d.tileset, 3);
    // The two UTF-8 bytes C3 A9 become the single byte E9, as map text holds one byte per
    // character.
    EXPECT_EQ(d.author, "Jos\xE9");
}

TEST(Utf8ToMapText, OneBytePerCharacter) {
    const struct {
        std::string utf8;
        std::string text;
        // clang-format off
    } cases[] = {
        {"", ""},
        {"plain [unknown]", "plain [unknown]"},
        {"Jos\xC3\xA9", "Jos\xE9"},
        {"\xC3\xBF\xC2\xA0", "\xFF\xA0"},              // U+00FF and U+00A0 keep their numbers
        {"\xE2\x82\xAC 5", "? 5"},                     // a character beyond one byte
        {"\xF0\x9F\x97\xBA!", "?!"},                   // four bytes, one character
        {"a\xC3", "a?"},                               // cut short
        {"\xC0\xA9", "??"},                            // an over-long form is no character
        {"\xED\xA0\x80", "???"},                       // a surrogate is no character
        {"\x80z", "?z"},                               // a stray continuation byte
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(Utf8ToMapText(c.utf8), c.text) << c.utf8;
}

}  // namespace
