// The shared pieces of choosing the messages' language: which locales are
// the plain C one, and where a program's catalogs lie.

#include <gtest/gtest.h>

#include "io/Language.h"

TEST(Language, ThePlainCLocaleHasThreeNames) {
    const struct {
        const char* locale;
        bool plain;
        // clang-format off
    } cases[] = {
        {nullptr, true}, {"C", true}, {"POSIX", true},
        {"C.UTF-8", false}, {"de_DE.UTF-8", false}, {"", false},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(c.plain, io::IsPlainCLocale(c.locale)) << (c.locale ? c.locale : "null");
}

TEST(Language, CatalogsLieInstalledBesideTheProgramThenInTheBuildFolder) {
    EXPECT_EQ((std::vector<std::string>{"/usr/bin/../share/locale", "/usr/bin/../../locale"}),
              io::CatalogFolders("/usr/bin"));
}
