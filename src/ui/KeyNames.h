#pragma once
// The keys as the windows name them in the user's language. The keys file
// and the command table write a key one way, in English ("Ctrl+Shift+E",
// see io/KeyBindings.h); the menus show it with the toolkit's own words
// ("Strg+Umschalt+E", "Entf" in German). The lists of keys, the key field
// and the help on keys name it with the same words, and a key typed in
// either form is read back to the English one.

#include <optional>
#include <string>

#include <wx/string.h>

// The key `key` (as io::CanonicalKey writes it) in the user's language: the
// modifiers and the named keys with the words of the toolkit's catalog,
// letters, digits, punctuation and function keys as they are. Without a
// catalog for the language, the key exactly as written. An empty key stays
// empty.
wxString ShownKey(const std::string& key);

// The key a typed text names, in the user's language (as ShownKey shows
// it) or in English, written as io::CanonicalKey writes it; nothing when
// the text names no key.
std::optional<std::string> ReadShownKey(const wxString& text);
