#pragma once
// The error box about a file that could not be written or opened: the
// message in the program's words, and as its second line the file's name
// with the system's reason, when the system gave one.

#include <string>

#include <wx/string.h>

// Shows `message` with "PATH: REASON" below it (nothing below for an empty
// reason).
void ShowFileFailure(const wxString& message, const std::string& path, const std::string& reason);
