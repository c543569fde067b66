#include <glib.h>

#include "app/AppMain.h"

wxIMPLEMENT_APP_NO_MAIN(AppMain);

int main(int argc, char** argv) {
    // The windows' class and application id: the desktop groups them under
    // the launcher of the same name.
    g_set_prgname(BDS_APP_ID);
    // The toolkit converts the arguments to text and drops one that is no
    // text in the locale's encoding; the map file name is kept as bytes.
    AppMain::KeepRawArguments(argc, argv);
    return wxEntry(argc, argv);
}
