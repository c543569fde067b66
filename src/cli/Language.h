#pragma once
// bdsmap's messages in the user's language, from the same catalogs as the
// editor's words. The English texts are the catalogs' ids: with no catalog
// for the language (or no entry in it) a message is printed as written.

#include <initializer_list>
#include <string>

// Chooses the language the environment names (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG) for the messages alone: numbers, JSON and file names
// are read and written as in every language.
void InstallLanguage();

// The message in the user's language.
const char* Tr(const char* english);

// `format` with its placeholders filled in: "%s" takes the next of `values`,
// "%2$s" the second (for a language that orders the words otherwise), "%%"
// is a percent sign. A placeholder without a value is left empty.
std::string Fill(const std::string& format, std::initializer_list<std::string> values);
