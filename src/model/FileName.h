#pragma once
// The parts of a file name that select its format: the extension of the
// last path component, and that component without it.

#include <string>

// The text with its ASCII capitals made small: the letter case in which
// extensions and format names are compared.
std::string LowerCaseAscii(std::string text);

// The extension of the last path component in lower case, without the dot;
// empty when there is none (a leading dot starts the name, not an extension).
std::string FileExtension(const std::string& path);

// The last path component without its extension.
std::string FileStem(const std::string& path);
