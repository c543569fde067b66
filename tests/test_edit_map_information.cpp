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

}  // namespace
