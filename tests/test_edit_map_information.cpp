// The map texts as the information dialog stores them.

#include <gtest/gtest.h>

#include <string>

#include "edit/MapInformation.h"
#include "model/Map.h"
#include "model/Preferences.h"

namespace {

// Walks one map through a confirm without change, empty texts, texts with blanks and line breaks,
// and over-long descriptions, each call replacing what the last one stored.
TEST(MapInformation, TextsAreStoredAsTypedAndTheDescriptionIsCut) {
    Map map(3, 3);
    map.SetDirty(false);
    ApplyMapInformation(map, map.GetName(), map.GetAuthor(), map.GetDescription());
    EXPECT_TRUE(map.IsDirty()) << "OK without a change still modifies the map";

    ApplyMapInformation(map, "", "", "");
    EXPECT_EQ("", map.GetName());
    EXPECT_EQ("", map.GetAuthor());
    EXPECT_EQ("", map.GetDescription());

    ApplyMapInformation(map, " Isle ", "me\t", "line 1\nline 2\n");
    EXPECT_EQ(" Isle ", map.GetName());
    EXPECT_EQ("me\t", map.GetAuthor());
    EXPECT_EQ("line 1\nline 2\n", map.GetDescription());

    // At the limit substr returns the whole text, so nothing may be lost; the two longer texts
    // must keep exactly their first kMaxDescriptionLength characters.
    for (std::size_t length : {kMaxDescriptionLength, kMaxDescriptionLength + 1, 3 * kMaxDescriptionLength}) {
        std::string text(length, 'x');
        text[0] = 'A';
        ApplyMapInformation(map, "n", "a", text);
        EXPECT_EQ(text.substr(0, kMaxDescriptionLength), map.GetDescription()) << length;
    }
}

TEST(MapInformation, TextsShowAndComeBackByteForByte) {
    using namespace std::string_literals;
    // Every byte value, and the two characters a field adds.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const ShownText shown = ShowMapText(all, all.size(), false);
    EXPECT_TRUE(shown.replaced);
    EXPECT_FALSE(shown.cut);
    EXPECT_EQ(std::string::npos, shown.utf8.find('\0')) << "a zero byte never reaches the toolkit";
    EXPECT_EQ(0u, shown.utf8.find("\xEF\xBF\xBD")) << "shown as the symbol of a zero byte";
    EXPECT_EQ(all, TypedMapText(shown.utf8)) << "typed back as shown, every byte returns";

    struct Case {
        std::string bytes;
        std::size_t limit;
        bool pieces;
        std::string utf8;
        bool replaced, cut;
    };
    const std::string piece(kShownPieceLength, 'x');
    // clang-format off
    const Case cases[] = {
        {"", 50, false, "", false, false},
        {"Isle\0of"s, 50, false, "Isle\xEF\xBF\xBDof", true, false},
        {"\xE9t\xE9", 50, false, "\xC3\xA9t\xC3\xA9", false, false},
        {std::string(60, 'n'), 50, false, std::string(50, 'n'), false, true},
        {"abc", 2, false, "ab", false, true},
        // Only lines longer than a piece are broken, a line break starts a
        // new count, and a break never stands before a line break.
        {piece, 5000, true, piece, false, false},
        {piece + "y", 5000, true, piece + "\xE2\x80\xA9y", false, false},
        {piece + "\n" + piece + "z", 5000, true, piece + "\n" + piece + "\xE2\x80\xA9z", false, false},
        {piece + piece + piece, 5000, true, piece + "\xE2\x80\xA9" + piece + "\xE2\x80\xA9" + piece, false, false},
        {piece + "y", 5000, false, piece + "y", false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ShownText s = ShowMapText(c.bytes, c.limit, c.pieces);
        EXPECT_EQ(c.utf8, s.utf8) << c.bytes.substr(0, 20);
        EXPECT_EQ(c.replaced, s.replaced) << c.bytes.substr(0, 20);
        EXPECT_EQ(c.cut, s.cut) << c.bytes.substr(0, 20);
        if (!c.cut) {
            EXPECT_EQ(c.bytes, TypedMapText(s.utf8)) << c.bytes.substr(0, 20);
        }
    }

    // What the user typed: a character one byte cannot hold becomes '?',
    // damaged UTF-8 counts byte by byte.
    EXPECT_EQ("a?b", TypedMapText("a\xE2\x82\xAC"
                                  "b"));
    EXPECT_EQ("\xC3(", TypedMapText("\xC3("));
}

TEST(MapInformation, AFieldLeftAloneKeepsItsBytes) {
    using namespace std::string_literals;
    const std::string huge(3 * kMaxDescriptionLength, 'h');
    const ShownText shownHuge = ShowMapText(huge, kMaxDescriptionLength, true);
    EXPECT_TRUE(shownHuge.cut);
    EXPECT_EQ(huge, StoredMapText(huge, shownHuge, shownHuge.utf8));
    const std::string zero = "a\0b"s;
    const ShownText shownZero = ShowMapText(zero, 50, false);
    EXPECT_EQ(zero, StoredMapText(zero, shownZero, shownZero.utf8));
    EXPECT_EQ("a\0b!"s, StoredMapText(zero, shownZero, shownZero.utf8 + "!"));

    Map map(3, 3);
    map.SetDirty(false);
    ApplyMapInformation(map, "n", "a", huge, false);
    EXPECT_EQ(huge, map.GetDescription()) << "an unchanged description stays whole";
    EXPECT_TRUE(map.IsDirty());
    ApplyMapInformation(map, "n", "a", huge, true);
    EXPECT_EQ(kMaxDescriptionLength, map.GetDescription().size()) << "a typed one is cut";
}

TEST(MapInformation, ShortTextsForTheStatusBar) {
    using namespace std::string_literals;
    EXPECT_EQ("Isle", ShortMapText("Isle"));
    EXPECT_EQ("Isle\xEF\xBF\xBDof \xC3\xA9", ShortMapText("Isle\0of \xE9"s));
    EXPECT_EQ(std::string(kShortTextLength, 'n'), ShortMapText(std::string(kShortTextLength, 'n')));
    EXPECT_EQ(std::string(kShortTextLength, 'n') + "...", ShortMapText(std::string(16 << 20, 'n')));
}

}  // namespace
