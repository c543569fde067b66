// Texts composed from pieces: the values put into a format, the English text
// as written, and each language's formats with the values in its own order.

#include <gtest/gtest.h>

#include <map>

#include "model/Translatable.h"

TEST(Phrase, ValuesGoIntoTheirPlaceholders) {
    const struct {
        const char* format;
        std::vector<std::string> values;
        const char* want;
        // clang-format off
    } cases[] = {
        {"Total: %d properties.", {"12"}, "Total: 12 properties."},
        {"Paste %d \u00D7 %d", {"3", "2"}, "Paste 3 \u00D7 2"},
        {"%2$s / %1$s", {"a", "b"}, "b / a"},
        {"%1$s and %1$s", {"x"}, "x and x"},
        {"%s at 100%%", {"Road"}, "Road at 100%"},
        {"%-4d|%zu|%ld", {"1", "2", "3"}, "1|2|3"},
        {"no values %s", {}, "no values %s"},
        {"%3$s", {"a"}, "%3$s"},
        {"50% more", {"x"}, "50% more"},
        {"ends in %", {"x"}, "ends in %"},
        {"", {"x"}, ""},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(c.want, Compose(c.format, c.values)) << c.format;
}

TEST(Phrase, EnglishIsTheFormatsAsWrittenAndEachLanguageReordersItsOwn) {
    const Phrase tile("%s city", {Verbatim("Vantor")});
    const Phrase cell("%s on %s", {Phrase("%s tank", {Verbatim("Caldrus")}), tile});
    EXPECT_EQ("Caldrus tank on Vantor city", cell.English());
    EXPECT_EQ("Road", Phrase("Road").English());
    EXPECT_EQ("7", Number(7).English());

    const std::map<std::string, std::string> german = {
        {"%s city", "Stadt von %s"},
        {"%s tank", "Panzer von %s"},
        {"%s on %s", "%1$s auf %2$s"},
        {"Road", "Straße"},
        // a verbatim value is never looked up, even where a language has the word
        {"Vantor", "wrong"},
        {"7", "wrong"}};
    const auto translate = [&](const std::string& text) {
        const auto it = german.find(text);
        return it == german.end() ? text : it->second;
    };
    EXPECT_EQ("Panzer von Caldrus auf Stadt von Vantor", cell.Text(translate));
    EXPECT_EQ("Straße", Phrase("Road").Text(translate));
    EXPECT_EQ("7", Number(7).Text(translate));
    EXPECT_EQ("Vantor", Verbatim("Vantor").Text(translate));
}
