#pragma once
// Program-wide strings, the small free helpers shared by the windows, and
// the text conversions between the core's byte strings and the toolkit.

#include <string>

#include <wx/string.h>

extern wxString g_messageboxTitle;
extern wxString g_version;
extern wxString g_appname;
extern wxString g_clipboardstring;

// Sets the four program-wide strings; the start-up does this first.
bool SetProgramStrings();

// The decimal value of the whole text (leading white space and a sign are
// accepted, nothing may follow the digits); 0 for anything else.
long ConvertToNumber(const wxString& text);

// The value formatted in decimal.
wxString ConvertToString(long value);

// Map texts (name, author, description) are kept as the bytes of the map
// file. They cross to the toolkit as Latin-1: every byte becomes the
// character of the same number, and back again, so any byte sequence
// survives a round trip unchanged. A character above 255 typed by the user
// cannot be stored in one byte and becomes '?'.
wxString MapTextToWx(const std::string& bytes);
std::string MapTextFromWx(const wxString& text);

// The preferences file and the default author are UTF-8 text.
wxString Utf8ToWx(const std::string& utf8);
std::string Utf8FromWx(const wxString& text);
