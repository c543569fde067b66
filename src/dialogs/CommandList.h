#pragma once
// The commands as the keys dialog and the command finder list them, and
// how a typed filter picks them.

#include <algorithm>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/listctrl.h>
#include <wx/string.h>

struct CommandEntry {
    int id;
    std::string name;  // as the keys file knows it
    wxString label;    // in the user's language, without the mnemonic mark
    wxString where;    // its menu ("Map > Fill") or the toolbar
    wxString help;
    wxString key;         // the key in force as the windows name it, empty for none
    wxString englishKey;  // the same as the keys file writes it
    bool enabled = true;
};

// Whether every word of `typed` is found, in any case, in the entry's
// label, place or key, shown or in English (and its help text with `help`).
inline bool EntryMatches(const CommandEntry& entry, const wxString& typed, bool help) {
    wxString text = entry.label + "\n" + entry.where + "\n" + entry.key + "\n" + entry.englishKey;
    if (help) text << "\n" << entry.help;
    text.MakeLower();
    wxString words = typed.Lower();
    words.Replace("\t", " ");
    for (const wxString& word : wxSplit(words, ' ', 0))
        if (!word.empty() && text.Find(word) == wxNOT_FOUND) return false;
    return true;
}

// The step a key moves the chosen row of a list by: 1 for Down, -1 for Up,
// 0 for every other key.
inline int ArrowStep(int keyCode) {
    if (keyCode == WXK_DOWN || keyCode == WXK_NUMPAD_DOWN) return 1;
    if (keyCode == WXK_UP || keyCode == WXK_NUMPAD_UP) return -1;
    return 0;
}

// How much wider than `least` the column of keys of `list` must be to show
// every entry's key whole (0 when `least` is wide enough), as the user's
// language names the keys.
inline int KeyColumnGrowth(const wxListCtrl* list, const std::vector<CommandEntry>& entries, int least) {
    int widest = 0;
    for (const CommandEntry& entry : entries) widest = std::max(widest, list->GetTextExtent(entry.key).x);
    // The list's margins on either side of a cell's text.
    return std::max(0, widest + 16 - least);
}

// Chooses `row` of `list` and scrolls it into view.
inline void ChooseListRow(wxListCtrl* list, long row) {
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->EnsureVisible(row);
}
