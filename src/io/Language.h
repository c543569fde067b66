#pragma once
// What the editor and bdsmap share in choosing the language of their
// messages: the locale of the messages taken from the environment, and the
// folders where the translation catalogs of a program lie.

#include <string>
#include <vector>

namespace io {

// Sets the locale of the messages alone (LC_MESSAGES) from the environment;
// numbers and files keep the C locale. A language named in LANGUAGE alone
// is honoured in the plain C locale too, which would otherwise ignore it.
void ChooseMessagesLocale();

// True for the plain C locale ("C", "POSIX" or none).
bool IsPlainCLocale(const char* locale);

// The folders where the catalogs of a program in `programFolder` may lie,
// in the order to try: installed under PREFIX/share/locale for
// PREFIX/bin/PROGRAM, then the build folder's locale/ for a program run
// where it was built.
std::vector<std::string> CatalogFolders(const std::string& programFolder);

// For what a program prints without the toolkit, through the C library's
// gettext: chooses the locale of the messages (ChooseMessagesLocale) and
// of the characters they are written in (C.UTF-8 in the plain C locale),
// and gives gettext the catalogs of `domain` beside the running program
// (the first of CatalogFolders that exists), read as UTF-8.
void ChooseProgramLanguage(const char* domain);

}  // namespace io
