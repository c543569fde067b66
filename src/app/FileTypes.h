#pragma once
// Save dialogs whose type list leads the typed name: choosing a type in the
// list gives the name in the dialog that type's extension, as the user sees
// it before confirming.

#include <string>
#include <vector>

class wxFileDialog;

// `extensions[i]` is the extension (without the dot) of the type at index i
// of the dialog's list; a name's extension among them is replaced, any
// other name gets the new one added. Call before the dialog is shown.
void FollowTypeList(wxFileDialog& dialog, const std::vector<std::string>& extensions);
