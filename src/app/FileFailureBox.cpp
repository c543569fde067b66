#include "app/FileFailureBox.h"

#include <wx/msgdlg.h>

#include "ui/Globals.h"

void ShowFileFailure(const wxString& message, const std::string& path, const std::string& reason) {
    wxMessageDialog box(nullptr, message, g_messageboxTitle, wxOK | wxICON_ERROR);
    if (!reason.empty())
        box.SetExtendedMessage(wxString(path.c_str(), *wxConvFileName) + ": " + wxString::FromUTF8(reason));
    box.ShowModal();
}
