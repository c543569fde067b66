#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <glib.h>

#include "app/AppMain.h"
#include "ui/ProgramInfo.h"

wxIMPLEMENT_APP_NO_MAIN(AppMain);

namespace {

// --help and --version are answered on the terminal, before the toolkit
// looks for a display; true when one of them was asked.
bool AnsweredOnTheTerminal(int argc, char** argv, int& status) {
    if (argc < 2) return false;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("bdsmapeditor %s\n", program::kVersion);
    } else if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::printf(
            "Usage: bdsmapeditor [--] [MAP]\n"
            "%s: draws the battle maps of the Brigadon series.\n"
            "Opens MAP (a .bds, .bdm, .bd2 or .bdd file) when one is named.\n\n"
            "  --help     show this help and end\n"
            "  --version  show the version and end\n"
            "  --         the next argument is the map, even when it starts with a dash\n",
            program::kTitle);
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
