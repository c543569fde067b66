#pragma once
// Text from map files and file names shown on a terminal.

#include <cstddef>
#include <string>

// `bytes` made safe to print: control characters (bytes 0..31 and 127, and
// the C1 controls U+0080..U+009F) could move the cursor, clear the screen or
// retitle the window, so they are escaped as "\n", "\r", "\t", "\e" or "\xNN"
// ("\u0080" for C1 controls written in UTF-8), as is the backslash itself
// ("\\"). The characters that reorder the text around them (the
// bidirectional marks, embeddings, overrides and isolates) could make a
// name read as another, so they are escaped as "\u202E" and the like.
// Bytes that are not valid UTF-8 are escaped as "\xNN"; all other text
// passes unchanged.
std::string EscapeForTerminal(const std::string& bytes);

// The same for a text of several lines: each line escaped, the line breaks
// kept.
std::string EscapeLinesForTerminal(const std::string& text);

// The columns `text` (UTF-8) takes on a terminal: the wide characters of
// East Asian scripts take two, every other character one.
std::size_t TerminalColumns(const std::string& text);
