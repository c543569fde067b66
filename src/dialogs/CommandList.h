#pragma once
// The commands as the keys dialog and the command finder list them, and
// how a typed filter picks them.

#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

struct CommandEntry {
    int id;
    std::string name;  // as the keys file knows it
    wxString label;    // in the user's language, without the mnemonic mark
    wxString where;    // its menu ("Map > Fill") or the toolbar
    wxString help;
    wxString key;  // the key in force, empty for none
    bool enabled = true;
};

// Whether every word of `typed` is found, in any case, in the entry's
// label, place or key (and its help text with `help`).
inline bool EntryMatches(const CommandEntry& entry, const wxString& typed, bool help) {
    wxString text = entry.label + "\n" + entry.where + "\n" + entry.key;
    if (help) text << "\n" << entry.help;
    text.MakeLower();
    wxString words = typed.Lower();
    words.Replace("\t", " ");
    for (const wxString& word : wxSplit(words, ' ', 0))
        if (!word.empty() && text.Find(word) == wxNOT_FOUND) return false;
    return true;
}
