#include "dialogs/CommandFinder.h"

#include <algorithm>
#include <utility>

#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "ui/Translate.h"

CommandFinder::CommandFinder(wxWindow* parent, std::vector<CommandEntry> commands)
    : wxDialog(parent, wxID_ANY, Tr(N_("Find a Command")), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_commands(std::move(commands)),
      m_chosen(wxID_NONE) {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    m_search = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    m_search->SetHint(Tr(N_("Type part of a command's name")));
    top->Add(m_search, 0, wxEXPAND | wxALL, 6);
    m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(720, 320),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    // The keys' column, and the box with it, widen for the longest key.
    const int grow = KeyColumnGrowth(m_list, m_commands, 110);
    m_list->SetMinSize(wxSize(720 + grow, 320));
    m_list->AppendColumn(Tr(N_("Command")), wxLIST_FORMAT_LEFT, 200);
    m_list->AppendColumn(Tr(N_("Key")), wxLIST_FORMAT_LEFT, 110 + grow);
    m_list->AppendColumn(Tr(N_("Help")), wxLIST_FORMAT_LEFT, 400);
    top->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizerAndFit(top);

    m_search->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { FillList(); });
    m_search->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { RunChosen(); });
    // Up and Down in the search box move through the list.
    m_search->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const int step = ArrowStep(event.GetKeyCode());
        const long rows = static_cast<long>(m_shown.size());
        if (step == 0 || rows == 0) {
            event.Skip();
            return;
        }
        ChooseRow(std::clamp(ChosenRow() + step, 0L, rows - 1));
    });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { RunChosen(); });
    // Escape closes the box wherever the focus is in it.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers() && IsModal())
            EndModal(wxID_CANCEL);
        else
            event.Skip();
    });
    FillList();
    m_search->SetFocus();
}

void CommandFinder::SetSearch(const wxString& typed) {
    m_search->ChangeValue(typed);
    FillList();
}

void CommandFinder::FillList() {
    m_list->DeleteAllItems();
    m_shown.clear();
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    for (std::size_t i = 0; i < m_commands.size(); ++i) {
        const CommandEntry& entry = m_commands[i];
        if (!EntryMatches(entry, m_search->GetValue(), true)) continue;
        const long row = m_list->InsertItem(m_list->GetItemCount(), entry.label);
        m_list->SetItem(row, 1, entry.key);
        m_list->SetItem(row, 2, entry.help);
        if (!entry.enabled) m_list->SetItemTextColour(row, grey);
        m_shown.push_back(i);
    }
    // The first command that can run is chosen.
    for (std::size_t row = 0; row < m_shown.size(); ++row) {
        if (m_commands[m_shown[row]].enabled) {
            ChooseRow(static_cast<long>(row));
            break;
        }
    }
}

void CommandFinder::ChooseRow(long row) {
    if (row < 0 || row >= static_cast<long>(m_shown.size())) return;
    ChooseListRow(m_list, row);
}

long CommandFinder::ChosenRow() const { return m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

std::vector<wxString> CommandFinder::ShownRows() const {
    std::vector<wxString> rows;
    for (const std::size_t i : m_shown)
        rows.push_back(m_commands[i].label + "\t" + m_commands[i].key + "\t" + m_commands[i].help);
    return rows;
}

bool CommandFinder::RowEnabled(long row) const {
    return row >= 0 && row < static_cast<long>(m_shown.size()) &&
           m_commands[m_shown[static_cast<std::size_t>(row)]].enabled;
}

bool CommandFinder::RunChosen() {
    const long row = ChosenRow();
    if (!RowEnabled(row)) {
        wxBell();
        return false;
    }
    m_chosen = m_commands[m_shown[static_cast<std::size_t>(row)]].id;
    if (IsModal()) EndModal(wxID_OK);
    return true;
}
