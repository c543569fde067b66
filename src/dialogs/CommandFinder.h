#pragma once
// The command finder: a small search box over a list of every command with
// its key and help text. Typing filters the list, Up and Down choose, Enter
// (or a double click) runs the chosen command, Escape closes. The commands
// that cannot run right now are shown greyed and are not run.

#include <vector>

#include <wx/dialog.h>

#include "dialogs/CommandList.h"

class wxListCtrl;
class wxTextCtrl;

class CommandFinder : public wxDialog {
public:
    CommandFinder(wxWindow* parent, std::vector<CommandEntry> commands);

    // The command to run after the dialog ended with OK; wxID_NONE before.
    int GetChosen() const { return m_chosen; }

    // What the controls do, also for the window tests: the text typed in
    // the search box, the rows it leaves as "label\tkey\thelp", the row
    // chosen (-1 for none) and whether a row can run now, and running the chosen row: false, and the
    // dialog stays, when there is none or it cannot run now.
    void SetSearch(const wxString& typed);
    std::vector<wxString> ShownRows() const;
    long ChosenRow() const;
    bool RowEnabled(long row) const;
    bool RunChosen();

private:
    void FillList();
    void ChooseRow(long row);

    std::vector<CommandEntry> m_commands;
    std::vector<std::size_t> m_shown;
    int m_chosen;
    wxTextCtrl* m_search = nullptr;
    wxListCtrl* m_list = nullptr;
};
