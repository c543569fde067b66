// Sentences composed from a format and its values: English as written, and
// in another language through the translation of each format, the values
// reordered where the translation numbers them.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/Sentence.h"

namespace {

// A small catalog: the formats it knows are translated, the others stay.
std::string Pirate(const char* english) {
    static const std::map<std::string, std::string> kCatalog = {
        {"%1$s reaches %2$d more cities first than %3$s", "%3$s trails %1$s by %2$d cities"},
        {"%1$s and %2$s", "%1$s an' %2$s"},
        {"%1$s, %2$s", "%1$s; %2$s"},
        {"Fair: every army reaches %s first", "Even: all get %s"},
        {"%d city", "%d port o' call"},
    };
    const auto it = kCatalog.find(english);
    return it == kCatalog.end() ? english : it->second;
}

struct FormatCase {
    const char* name;
    Sentence sentence;
    std::string english;
};

TEST(Sentence, FillsItsPlaceholders) {
    // clang-format off
    const std::vector<FormatCase> cases = {
        {"values in order",    Sentence("%s has %d HQs").Arg("Vantor").Arg(2),             "Vantor has 2 HQs"},
        {"numbered values",    Sentence("%2$s after %1$s").Arg("one").Arg("two"),         "two after one"},
        {"a value twice",      Sentence("%1$s and %1$s").Arg("x"),                         "x and x"},
        {"a percent sign",     Sentence("%d %%").Arg(48),                                  "48 %"},
        {"a missing value",    Sentence("%1$s at %2$s").Arg("here"),                       "here at "},
        {"a number too high",  Sentence("%3$s.").Arg("a"),                                 "."},
        {"no format after %",  Sentence("50% off %s").Arg("now"),                          "50% off now"},
        {"% at the end",       Sentence("100%"),                                           "100%"},
        {"%0$ is no value",    Sentence("%0$s").Arg("a"),                                  "%0$s"},
        {"a large number",     Sentence("%d cells").Arg(std::int64_t{10000000000}),        "10000000000 cells"},
        {"a negative number",  Sentence("%d").Arg(-3),                                     "-3"},
        {"a sentence inside",  Sentence("Fair: %s").Arg(Sentence("%d city").Arg(1)),      "Fair: 1 city"},
        {"verbatim",           Sentence::Verbatim("%s stays"),                             "%s stays"},
        {"empty",              Sentence(),                                                 ""},
    };
    // clang-format on
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.english, c.sentence.English());
        EXPECT_EQ(c.english, c.sentence.Text(nullptr));
    }
}

TEST(Sentence, TranslatesEachFormatAndReordersItsValues) {
    Sentence more("%1$s reaches %2$d more cities first than %3$s");
    more.Arg(Sentence::Verbatim("Vantor")).Arg(2).Arg("Caldrus");
    EXPECT_EQ("Vantor reaches 2 more cities first than Caldrus", more.English());
    EXPECT_EQ("Caldrus trails Vantor by 2 cities", more.Text(Pirate));

    // The pieces inside are translated in their turn; a verbatim value and
    // a text value never are, even when they read like a known format.
    Sentence fair("Fair: every army reaches %s first");
    fair.Arg(JoinedList({Sentence("%d city").Arg(1), Sentence::Verbatim("%d city"), Sentence("%d base").Arg(2)}));
    EXPECT_EQ("Fair: every army reaches 1 city, %d city and 2 base first", fair.English());
    EXPECT_EQ("Even: all get 1 port o' call; %d city an' 2 base", fair.Text(Pirate));
    EXPECT_EQ("(%d city)", Sentence("(%s)").Arg("%d city").Text(Pirate));
}

TEST(Sentence, ListsJoinWithCommasAndAnd) {
    const auto list = [](std::vector<const char*> names) {
        std::vector<Sentence> parts;
        for (const char* name : names) parts.push_back(Sentence::Verbatim(name));
        return JoinedList(parts);
    };
    EXPECT_TRUE(list({}).Empty());
    EXPECT_EQ("Vantor", list({"Vantor"}).English());
    EXPECT_EQ("Vantor and Caldrus", list({"Vantor", "Caldrus"}).English());
    EXPECT_EQ("Vantor, Caldrus and Ferrane", list({"Vantor", "Caldrus", "Ferrane"}).English());
    EXPECT_EQ("Vantor; Caldrus; Ferrane an' Quillon", list({"Vantor", "Caldrus", "Ferrane", "Quillon"}).Text(Pirate));
}

}  // namespace
