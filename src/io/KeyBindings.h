#pragma once
// The keys of the commands and the tools as the user chose them. A key is
// written as the menus write it: the modifiers "Ctrl", "Alt" and "Shift" in
// that order, each followed by '+', then the key itself: an upper-case
// letter, a digit, a punctuation character, or a named key ("F1" to "F24",
// "Esc", "Delete", "Insert", "Back", "Tab", "Space", "Enter", "Home", "End",
// "PgUp", "PgDn", "Left", "Right", "Up", "Down"). Examples: "Ctrl+N",
// "Alt+F4", "Ctrl++", "P".
//
// Kept between runs in the configuration folder, in the file "keys": a
// first line naming the format, then a "command=key" line for each command
// whose key differs from its default ("command=" for a command without a
// key). A file that cannot be used (unreadable, too large, a line that is
// not a command and key, two commands sharing a key) gives the defaults.

#include <optional>
#include <string>
#include <vector>

#include "io/Outcome.h"

namespace io {

// The key `text` names, written the one way shown above (any case, any
// order of the modifiers, "Control", "Escape", "Del", "Return", ...
// accepted); nothing when it names no key. An empty text names no key too.
std::optional<std::string> CanonicalKey(const std::string& text);

// Whether a key (as CanonicalKey writes it) has no modifier.
bool IsPlainKey(const std::string& key);

// A command whose key can be chosen: the name the file knows it by, and
// its key by default (empty for none).
struct KeyCommand {
    std::string name;
    std::string defaultKey;
};

// A key that always stands for a command besides its own key (Ctrl+Q for
// Exit, say): no other command may take it.
struct FixedKey {
    std::string key;
    std::string command;
};

class KeyBindings {
public:
    KeyBindings() = default;
    // Every command with its default key. The defaults themselves must not
    // share a key.
    KeyBindings(std::vector<KeyCommand> commands, std::vector<FixedKey> fixed);

    const std::vector<KeyCommand>& Commands() const { return m_commands; }
    // The key in force of the command named `name`; empty for none or an
    // unknown name.
    std::string KeyOf(const std::string& name) const;
    // The command other than `except` whose key, or a fixed key of which,
    // is `key`; empty when there is none.
    std::string CommandWithKey(const std::string& key, const std::string& except) const;

    enum class Change { kDone, kNotAKey, kTaken, kUnknownCommand };
    // Gives command `name` the key `text` names (an empty text: no key).
    // Nothing changes unless the answer is kDone.
    Change Set(const std::string& name, const std::string& text);
    // Every command gets its default key again.
    void Reset();
    bool AllDefault() const;

    // The file's text, and the keys a file's text gives: false (and the
    // defaults) when the text is damaged. Lines naming a command this
    // program does not have are passed over.
    std::string Encode() const;
    bool Decode(const std::string& text);

    enum class Loaded { kDefaults, kRead, kDamaged };
    // Reads the file without waiting on it (only a regular file, only so
    // much of it): kDefaults when there is none, kDamaged (and the
    // defaults) when it is there but cannot be used.
    Loaded Load(const std::string& file);
    // Replaces the file safely, creating its folder when needed; `reason`
    // gets why it could not be written, in the system's words.
    Outcome Save(const std::string& file, std::string* reason = nullptr) const;

    friend bool operator==(const KeyBindings& a, const KeyBindings& b) { return a.m_keys == b.m_keys; }

private:
    std::vector<KeyCommand> m_commands;
    std::vector<FixedKey> m_fixed;
    std::vector<std::string> m_keys;  // in force, one per command
};

// The editor's configuration folder: $XDG_CONFIG_HOME/BDSMapEditor, or
// $HOME/.config/BDSMapEditor when XDG_CONFIG_HOME is unset or not an
// absolute path; empty when neither gives a place.
std::string ConfigDirectory();

// The keys file there; empty when there is no configuration folder.
std::string KeyBindingsFile();

}  // namespace io
