#include "app/AppMain.h"

#include <wx/init.h>

wxIMPLEMENT_APP_NO_MAIN(AppMain);

int main(int argc, char** argv) {
    // The toolkit converts the arguments to text and drops one that is no
    // text in the locale's encoding; the map file name is kept as bytes.
    AppMain::KeepRawArguments(argc, argv);
    return wxEntry(argc, argv);
}
