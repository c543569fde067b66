#pragma once
// The three texts a map carries besides its tiles, as the information dialog
// shows and stores them.

#include <cstddef>
#include <string>

#include "model/Map.h"

// A description is kept to this many bytes; the name and the author are
// limited where they are typed.
constexpr std::size_t kMaxDescriptionLength = 102400;
constexpr std::size_t kMaxNameLength = 50;

// Stores the texts as typed (no trimming, empty texts accepted, line breaks
// kept), cutting a longer description to its first 102400 bytes. Marks the
// map modified even when nothing changed.
void ApplyMapInformation(Map& map, const std::string& name, const std::string& author, const std::string& description);

// A map text is a string of bytes, each shown as the character of the same
// number. A zero byte cannot be shown by the toolkit's text fields: it is
// shown as this visible symbol instead.
constexpr char32_t kShownForZero = U'\uFFFD';
// The description field lays out each line whole, and a line of many
// thousand characters takes seconds; a longer line is shown in pieces of at
// most this many characters, each ending with a paragraph separator that
// stands for nothing in the text.
constexpr std::size_t kShownPieceLength = 1000;
constexpr char32_t kShownPieceBreak = U'\u2029';

// A map text as its field shows it (UTF-8): at most `limit` of its bytes,
// zero bytes replaced, and with `pieces` long lines broken.
struct ShownText {
    std::string utf8;
    bool replaced = false;  // it held a zero byte
    bool cut = false;       // it is longer than `limit` bytes
};
ShownText ShowMapText(const std::string& bytes, std::size_t limit, bool pieces);

// The bytes of what the user typed in a field (UTF-8): the pieces' breaks
// are dropped, the zero byte's symbol stands for a zero byte again, and a
// character that one byte cannot hold becomes '?'.
std::string TypedMapText(const std::string& utf8);

// What OK stores for one field: the map's text unchanged, byte for byte,
// while the field still shows what it was given; else the text as typed.
inline std::string StoredMapText(const std::string& original, const ShownText& shown, const std::string& nowUtf8) {
    return nowUtf8 == shown.utf8 ? original : TypedMapText(nowUtf8);
}

// Stores the three texts of OK (`name`, `author`, `description` are what
// StoredMapText gave), cutting a typed description longer than 102400
// bytes; a description kept unchanged stays whole. Marks the map modified
// even when nothing changed.
void ApplyMapInformation(Map& map, const std::string& name, const std::string& author, const std::string& description,
                         bool descriptionTyped);

// A text of any length for a status bar or a window title, as UTF-8: at
// most `limit` of its bytes, zero bytes replaced as in a field, followed by
// "..." where it was shortened.
constexpr std::size_t kShortTextLength = 200;
std::string ShortMapText(const std::string& bytes, std::size_t limit = kShortTextLength);
