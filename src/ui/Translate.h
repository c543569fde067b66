#pragma once
// The words of the windows in the user's language. The English texts are
// the ids of the translation catalogs: with no catalog for the language (or
// no entry in it) a text is shown exactly as written.

#include <wx/intl.h>
#include <wx/string.h>

#include "model/Translatable.h"

// Marks a text for the catalogs in a table of the windows, where it is
// written but not yet shown; the code that shows it calls Tr on it.
#ifndef N_
#define N_(text) text
#endif

// The text in the user's language.
// An empty text stays empty (the catalogs' empty id is their header).
inline wxString Tr(const char* english) {
    return *english ? wxGetTranslation(wxString::FromUTF8(english)) : wxString();
}
inline wxString Tr(const wxString& english) { return english.empty() ? english : wxGetTranslation(english); }

// A phrase composed in the user's language: each format looked up, the
// verbatim values as they are.
inline wxString Tr(const Phrase& phrase) {
    return wxString::FromUTF8(
        phrase.Text([](const std::string& english) { return Tr(wxString::FromUTF8(english)).utf8_string(); }));
}
