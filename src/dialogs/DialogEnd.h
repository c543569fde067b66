#pragma once
// How every map dialog ends: its modal loop ends with `code` and the dialog
// destroys itself with the toolkit's delayed destruction.

#include <wx/dialog.h>

inline void EndAndDestroy(wxDialog* dialog, int code) {
    // A dialog that is not running modally (its modal run was answered
    // without showing it, as the tests do) keeps the code as its result.
    if (dialog->IsModal())
        dialog->EndModal(code);
    else
        dialog->SetReturnCode(code);
    dialog->Destroy();
}
