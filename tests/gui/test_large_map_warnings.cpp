// The texts of the large-map warnings, from the mildest to the gravest.

#include <gtest/gtest.h>

#include "dialogs/LargeMapWarnings.h"
#include "model/PreferenceTables.h"

namespace {

TEST(LargeMapWarnings, EachLevelHasItsMessage) {
    const auto three = prefs::LargeMapWarnings(1000000);
    ASSERT_EQ(3u, three.size());
    EXPECT_STREQ("The selected values for width and height may cause slowness and excessive memory usage.",
                 LargeMapWarningMessage(three[0].level));
    EXPECT_STREQ(
        "The selected values for width and height will cause slowness and excessive memory usage, and should not "
        "be used in old computers.",
        LargeMapWarningMessage(three[1].level));
    EXPECT_STREQ(
        "The selected values for width and height WILL cause slowness and excessive memory usage, and must not "
        "be used in old computers.\nThe program may crash and display slow reactions.\n\nPlease make sure you "
        "know what you are doing before continuing.",
        LargeMapWarningMessage(three[2].level));
    EXPECT_STREQ("", LargeMapWarningMessage(0));
}

}  // namespace
