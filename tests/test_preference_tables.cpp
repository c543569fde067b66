// The undo limit as the preferences list shows it, both ways, and the levels
// of the large-map warnings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/PreferenceTables.h"
#include "model/Preferences.h"

namespace {

// The dialog offers exactly the undo limits the file may hold.
TEST(PreferenceTables, TheChoicesAreAcceptedValues) {
    const std::vector<std::string> undoTexts = {"10", "20", "30", "40", "50", "100"};
    ASSERT_EQ(EditorPreferences::kUndoLimits.size(), undoTexts.size());
    for (std::size_t i = 0; i < undoTexts.size(); ++i) {
        EXPECT_EQ(undoTexts[i], prefs::UndoLimitText(EditorPreferences::kUndoLimits[i]));
        EXPECT_EQ(EditorPreferences::kUndoLimits[i], prefs::UndoLimitFromText(undoTexts[i]));
    }
}

TEST(PreferenceTables, UndoLimitText) {
    for (int limit : EditorPreferences::kUndoLimits)
        EXPECT_EQ(limit, prefs::UndoLimitFromText(prefs::UndoLimitText(limit)));
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {{"42", 42}, {" 42", 42}, {"42 ", 0}, {"", 0},  {"-7", -7},
                          {"+5", 5},  {"abc", 0},  {"40x", 0}, {"-", 0}, {"99999999999999999999", 0}};
    for (const Case& c : cases) EXPECT_EQ(c.value, prefs::UndoLimitFromText(c.text)) << '"' << c.text << '"';
}

TEST(LargeMapWarnings, LevelsByCellCount) {
    struct Case {
        long long width, height;
        std::vector<int> levels;
    };
    // clang-format off
    const Case cases[] = {
        {99, 101, {}},         {100, 100, {1}},          {1, 10000, {1}},        {499, 501, {1}},
        {500, 500, {1, 2}},    {999, 1001, {1, 2}},      {1000, 1000, {1, 2, 3}}, {10000, 10000, {1, 2, 3}},
        {1, 1, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<int> levels;
        for (const prefs::LargeMapWarning& w : prefs::LargeMapWarnings(c.width * c.height)) {
            levels.push_back(w.level);
            EXPECT_EQ(w.level == 3, w.error) << "only the gravest warning is an error";
        }
        EXPECT_EQ(c.levels, levels) << c.width << " x " << c.height;
    }
}

// Questions are asked in rising order until one is refused, and the result is true if none was.
// With 9999 cells nothing is asked, so the level to refuse has no effect.
TEST(LargeMapWarnings, ACancelStopsAtOnce) {
    struct Case {
        long long cells;
        int refuse;  // level refused, 0 none
        std::vector<int> asked;
        bool result;
    };
    // clang-format off
    const Case cases[] = {
        {1000000, 0, {1, 2, 3}, true}, {1000000, 1, {1}, false}, {1000000, 2, {1, 2}, false},
        {1000000, 3, {1, 2, 3}, false}, {9999, 1, {}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<int> asked;
        const bool result = prefs::ConfirmLargeMap(c.cells, [&](const prefs::LargeMapWarning& w) {
            // Noted before the answer is given, so the refused level is in the list too: refusing
            // 2 leaves {1, 2}, and 3 is not asked.
            asked.push_back(w.level);
            return w.level != c.refuse;
        });
        EXPECT_EQ(c.asked, asked) << c.cells << " refusing " << c.refuse;
        EXPECT_EQ(c.result, result);
    }
}

}  // namespace
