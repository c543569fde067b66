#include <libintl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <glib.h>

#include "app/AppMain.h"
#include "io/Language.h"
#include "ui/ProgramInfo.h"

wxIMPLEMENT_APP_NO_MAIN(AppMain);

namespace {

// The terminal's text in the user's language, from the editor's catalogs
// through the C library (the toolkit has not started).
__attribute__((format_arg(1))) const char* Tr(const char* english) { return ::dgettext(BDS_CATALOG_NAME, english); }

// --help and --version are answered on the terminal, before the toolkit
// looks for a display; true when one of them was asked.
bool AnsweredOnTheTerminal(int argc, char** argv, int& status) {
    if (argc < 2) return false;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("bdsmapeditor %s\n", program::kVersion);
    } else if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        io::ChooseProgramLanguage(BDS_CATALOG_NAME);
        // The options stand as written; their sentences follow the language.
        std::printf("%s\n", Tr("Usage: bdsmapeditor [--] [MAP]"));
        std::printf(Tr("%s: draws the battle maps of the Brigadon series."), program::kTitle);
        std::printf("\n%s\n\n", Tr("Opens MAP (a .bds, .bdm, .bd2 or .bdd file) when one is named."));
        std::printf("  --help     %s\n", Tr("show this help and end"));
        std::printf("  --version  %s\n", Tr("show the version and end"));
        std::printf("  --         %s\n", Tr("the next argument is the map, even when it starts with a dash"));
    } else {
        return false;
    }
    status = std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    if (AnsweredOnTheTerminal(argc, argv, status)) return status;
    // The windows' class and application id: the desktop groups them under
    // the launcher of the same name.
    g_set_prgname(BDS_APP_ID);
    // The editor draws through no OpenGL; without this GDK would load the
    // whole OpenGL stack when the display opens. A value the user set wins.
    setenv("GDK_GL", "disable", 0);
    // The toolkit converts the arguments to text and drops one that is no
    // text in the locale's encoding; the map file name is kept as bytes.
    AppMain::KeepRawArguments(argc, argv);
    return wxEntry(argc, argv);
}
