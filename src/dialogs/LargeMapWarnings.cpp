#include "dialogs/LargeMapWarnings.h"

#include <wx/msgdlg.h>

#include "io/MapCodec.h"
#include "model/PreferenceTables.h"
#include "ui/Globals.h"

bool AskLargeMapWarnings(int width, int height) {
    // No map file format holds more than 255 cells a side: say so where the
    // size is chosen, not only when the map is saved.
    if ((width > io::kNativeMaxSize || height > io::kNativeMaxSize) &&
        wxMessageBox(kUnsavableSizeWarning, g_messageboxTitle, wxOK | wxCANCEL | wxICON_WARNING) != wxOK)
        return false;
    const long long cells = static_cast<long long>(width) * static_cast<long long>(height);
    return prefs::ConfirmLargeMap(cells, [](const prefs::LargeMapWarning& warning) {
        const long icon = warning.error ? wxICON_ERROR : wxICON_INFORMATION;
        return wxMessageBox(warning.message, g_messageboxTitle, wxOK | wxCANCEL | icon) == wxOK;
    });
}
