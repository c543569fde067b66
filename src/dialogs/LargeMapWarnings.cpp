#include "dialogs/LargeMapWarnings.h"

#include <wx/msgdlg.h>

#include "ui/Globals.h"
#include "model/PreferenceTables.h"

bool AskLargeMapWarnings(int width, int height) {
    const long long cells = static_cast<long long>(width) * static_cast<long long>(height);
    return prefs::ConfirmLargeMap(cells, [](const prefs::LargeMapWarning& warning) {
        const long icon = warning.error ? wxICON_ERROR : wxICON_INFORMATION;
        return wxMessageBox(warning.message, g_messageboxTitle, wxOK | wxCANCEL | icon) == wxOK;
    });
}
