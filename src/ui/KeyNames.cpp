#include "ui/KeyNames.h"

#include <libintl.h>

#include <cstring>

#include "io/KeyBindings.h"

namespace {

// A modifier or a named key: as the keys file writes it, and as the
// toolkit's catalog knows it.
struct KeyWord {
    const char* english;
    const char* toolkit;
};

// In the order the keys file writes the modifiers.
// clang-format off
const KeyWord kModifiers[] = {
    {"Ctrl",  "Ctrl"},
    {"Alt",   "Alt"},
    {"Shift", "Shift"},
};
const KeyWord kNamedKeys[] = {
    {"Esc",    "Escape"},
    {"Delete", "Delete"},
    {"Insert", "Insert"},
    {"Back",   "BackSpace"},
    {"Tab",    "Tab"},
    {"Space",  "Space"},
    {"Enter",  "Return"},
    {"Home",   "Home"},
    {"End",    "End"},
    {"PgUp",   "Page_Up"},
    {"PgDn",   "Page_Down"},
    {"Left",   "Left"},
    {"Right",  "Right"},
    {"Up",     "Up"},
    {"Down",   "Down"},
};
// clang-format on

// The word the toolkit draws in the menus for a modifier or a key, from its
// own catalog (the toolkit binds it when it starts); empty when the catalog
// has no other word for it in the user's language.
wxString ToolkitWord(const char* name) {
    const std::string id = std::string("keyboard label") + '\004' + name;
    const char* word = ::dgettext("gtk30", id.c_str());
    if (word == nullptr || std::strcmp(word, id.c_str()) == 0 || std::strcmp(word, name) == 0) return wxString();
    return wxString::FromUTF8(word);
}

wxString Shown(const KeyWord& word) {
    const wxString toolkit = ToolkitWord(word.toolkit);
    return toolkit.empty() ? wxString(word.english) : toolkit;
}

// The English word a typed piece stands for, among `words`; the piece
// itself when it is none of their words in the user's language.
template <std::size_t N>
std::string English(wxString piece, const KeyWord (&words)[N]) {
    piece.Trim(true).Trim(false);
    for (const KeyWord& word : words) {
        const wxString toolkit = ToolkitWord(word.toolkit);
        if (!toolkit.empty() && piece.IsSameAs(toolkit, false)) return word.english;
    }
    return piece.utf8_string();
}

}  // namespace

wxString ShownKey(const std::string& key) {
    wxString rest = wxString::FromUTF8(key);
    wxString shown;
    for (const KeyWord& modifier : kModifiers)
        if (rest.StartsWith(wxString(modifier.english) + "+", &rest)) shown << Shown(modifier) << "+";
    for (const KeyWord& named : kNamedKeys)
        if (rest == named.english) return shown + Shown(named);
    return shown + rest;
}

std::optional<std::string> ReadShownKey(const wxString& text) {
    wxString rest = text;
    rest.Trim(true).Trim(false);
    std::string english;
    // Each '+' after a modifier ends it; a '+' first (or alone) is the key.
    for (int plus = rest.Find('+'); plus > 0; plus = rest.Find('+')) {
        english += English(rest.Left(static_cast<std::size_t>(plus)), kModifiers) + "+";
        rest = rest.Mid(static_cast<std::size_t>(plus) + 1);
        rest.Trim(false);
    }
    return io::CanonicalKey(english + English(rest, kNamedKeys));
}
