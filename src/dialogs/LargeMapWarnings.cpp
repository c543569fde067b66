#include "dialogs/LargeMapWarnings.h"

#include <wx/msgdlg.h>

#include "io/MapCodec.h"
#include "model/PreferenceTables.h"
#include "ui/Globals.h"
#include "ui/Translate.h"

const char* LargeMapWarningMessage(int level) {
    switch (level) {
        case 1: return N_("The selected values for width and height may cause slowness and excessive memory usage.");
        case 2:
            return N_(
                "The selected values for width and height will cause slowness and excessive memory usage, and "
                "should not be used in old computers.");
        case 3:
            return N_(
                "The selected values for width and height WILL cause slowness and excessive memory usage, and "
                "must not be used in old computers.\nThe program may crash and display slow reactions.\n\n"
                "Please make sure you know what you are doing before continuing.");
        default: return "";
    }
}

bool AskLargeMapWarnings(int width, int height) {
    // No map file format holds more than 255 cells a side: say so where the
    // size is chosen, not only when the map is saved.
    if ((width > io::kNativeMaxSize || height > io::kNativeMaxSize) &&
        wxMessageBox(Tr(kUnsavableSizeWarning), g_messageboxTitle, wxOK | wxCANCEL | wxICON_WARNING) != wxOK)
        return false;
    const long long cells = static_cast<long long>(width) * static_cast<long long>(height);
    return prefs::ConfirmLargeMap(cells, [](const prefs::LargeMapWarning& warning) {
        const long icon = warning.error ? wxICON_ERROR : wxICON_INFORMATION;
        return wxMessageBox(Tr(LargeMapWarningMessage(warning.level)), g_messageboxTitle, wxOK | wxCANCEL | icon) ==
               wxOK;
    });
}
