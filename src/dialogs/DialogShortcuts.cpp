#include "dialogs/DialogShortcuts.h"

#include <optional>
#include <utility>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/KeyNames.h"
#include "ui/Translate.h"

namespace {

// The key a key press with a modifier (or of a function key) stands for,
// as the keys file writes it; empty for other presses, which type text.
wxString PressedKey(const wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    wxString key;
    if (code >= WXK_F1 && code <= WXK_F24) key = wxString::Format("F%d", code - WXK_F1 + 1);
    if (key.empty() && !event.ControlDown() && !event.AltDown()) return "";
    if (key.empty() && code > ' ' && code < 0x7f) key = wxString(wxUniChar(code)).Upper();
    if (key.empty()) return "";
    wxString text;
    if (event.ControlDown()) text << "Ctrl+";
    if (event.AltDown()) text << "Alt+";
    if (event.ShiftDown()) text << "Shift+";
    return text + key;
}

}  // namespace

DialogShortcuts::DialogShortcuts(wxWindow* parent, std::vector<CommandEntry> commands, const io::KeyBindings& keys)
    : wxDialog(parent, wxID_ANY, Tr(N_("Keyboard Shortcuts")), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_commands(std::move(commands)),
      m_keys(keys) {
    wxButton* reset = AddControls();
    BindControls(reset);
    FillList();
    m_filter->SetFocus();
}

// The filter, the list of commands, the key field and the buttons; returns
// the button that resets every key.
wxButton* DialogShortcuts::AddControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);

    wxBoxSizer* filterRow = new wxBoxSizer(wxHORIZONTAL);
    filterRow->Add(new wxStaticText(this, wxID_ANY, Tr(N_("&Filter:"))), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_filter = new wxTextCtrl(this, wxID_ANY);
    filterRow->Add(m_filter, 1, wxEXPAND);
    top->Add(filterRow, 0, wxEXPAND | wxALL, 8);

    m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(560, 340),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    // The keys' column, and the dialog with it, widen for the longest key.
    const int grow = KeyColumnGrowth(m_list, m_commands, 150);
    m_list->SetMinSize(wxSize(560 + grow, 340));
    m_list->AppendColumn(Tr(N_("Command")), wxLIST_FORMAT_LEFT, 230);
    m_list->AppendColumn(Tr(N_("Menu")), wxLIST_FORMAT_LEFT, 150);
    m_list->AppendColumn(Tr(N_("Key")), wxLIST_FORMAT_LEFT, 150 + grow);
    top->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    wxBoxSizer* keyRow = new wxBoxSizer(wxHORIZONTAL);
    keyRow->Add(new wxStaticText(this, wxID_ANY, Tr(N_("&Key:"))), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_key = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    keyRow->Add(m_key, 1, wxEXPAND | wxRIGHT, 6);
    m_assign = new wxButton(this, wxID_ANY, Tr(N_("&Assign")));
    keyRow->Add(m_assign, 0);
    top->Add(keyRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    m_note = new wxStaticText(this, wxID_ANY, "");
    top->Add(m_note, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    wxButton* reset = new wxButton(this, wxID_ANY, Tr(N_("&Reset to Defaults")));
    buttons->Add(reset, 0);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL), 0);
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    return reset;
}

void DialogShortcuts::BindControls(wxButton* reset) {
    m_filter->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { FillList(); });
    // Up and Down in the filter move through the list.
    m_filter->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const int step = ArrowStep(event.GetKeyCode());
        if (step == 0) {
            event.Skip();
            return;
        }
        const long rows = static_cast<long>(m_shown.size());
        const long next = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) + step;
        if (next >= 0 && next < rows) Choose(m_commands[m_shown[static_cast<std::size_t>(next)]].name);
    });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { ChosenChanged(); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { ChosenChanged(); });
    m_key->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { TypeKey(m_key->GetValue()); });
    m_key->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { AssignKey(); });
    // A key pressed with Ctrl or Alt, or a function key, writes its name.
    m_key->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const wxString key = ShownKey(PressedKey(event).utf8_string());
        if (key.empty()) {
            event.Skip();
            return;
        }
        m_key->ChangeValue(key);
        m_key->SetInsertionPointEnd();
        TypeKey(key);
    });
    m_assign->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AssignKey(); });
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ResetKeys(); });
}

void DialogShortcuts::SetFilter(const wxString& typed) {
    m_filter->ChangeValue(typed);
    FillList();
}

void DialogShortcuts::FillList() {
    const std::string chosen = Chosen();
    m_list->DeleteAllItems();
    m_shown.clear();
    for (std::size_t i = 0; i < m_commands.size(); ++i) {
        CommandEntry& entry = m_commands[i];
        entry.englishKey = wxString::FromUTF8(m_keys.KeyOf(entry.name));
        entry.key = ShownKey(m_keys.KeyOf(entry.name));
        if (!EntryMatches(entry, m_filter->GetValue(), false)) continue;
        const long row = m_list->InsertItem(m_list->GetItemCount(), entry.label);
        m_list->SetItem(row, 1, entry.where);
        m_list->SetItem(row, 2, entry.key);
        m_shown.push_back(i);
    }
    // A key given since the dialog opened may be longer than any before.
    if (const int grow = KeyColumnGrowth(m_list, m_commands, m_list->GetColumnWidth(2)); grow > 0)
        m_list->SetColumnWidth(2, m_list->GetColumnWidth(2) + grow);
    if (!chosen.empty()) Choose(chosen);
    if (Chosen().empty() && !m_shown.empty())
        m_list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    ChosenChanged();
}

bool DialogShortcuts::Choose(const std::string& name) {
    for (std::size_t row = 0; row < m_shown.size(); ++row) {
        if (m_commands[m_shown[row]].name != name) continue;
        ChooseListRow(m_list, static_cast<long>(row));
        ChosenChanged();
        return true;
    }
    return false;
}

std::string DialogShortcuts::Chosen() const {
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0 || static_cast<std::size_t>(row) >= m_shown.size()) return "";
    return m_commands[m_shown[static_cast<std::size_t>(row)]].name;
}

wxString DialogShortcuts::LabelOf(const std::string& name) const {
    for (const CommandEntry& entry : m_commands)
        if (entry.name == name) return entry.label;
    return wxString::FromUTF8(name);
}

void DialogShortcuts::ChosenChanged() {
    const std::string chosen = Chosen();
    m_key->Enable(!chosen.empty());
    m_key->ChangeValue(ShownKey(m_keys.KeyOf(chosen)));
    TypeKey(m_key->GetValue());
}

bool DialogShortcuts::TypeKey(const wxString& text) {
    if (m_key->GetValue() != text) m_key->ChangeValue(text);
    const std::string chosen = Chosen();
    wxString note;
    if (chosen.empty()) {
        note = Tr(N_("Choose a command in the list."));
    } else if (!text.Strip(wxString::both).empty()) {
        const std::optional<std::string> key = ReadShownKey(text);
        if (!key) {
            note = wxString::Format(Tr(N_("Not a key: write it as the menus do, e.g. %s.")), ShownKey("Ctrl+Shift+K"));
        } else {
            const std::string other = m_keys.CommandWithKey(*key, chosen);
            if (!other.empty()) note = wxString::Format(Tr(N_("Already the key of %s.")), LabelOf(other));
        }
    }
    if (m_note->GetLabel() != note) {
        m_note->SetLabel(note);
        Layout();
    }
    const bool can = !chosen.empty() && note.empty();
    m_assign->Enable(can);
    return can;
}

bool DialogShortcuts::AssignKey() {
    const std::string chosen = Chosen();
    if (!TypeKey(m_key->GetValue())) {
        wxBell();
        return false;
    }
    const std::optional<std::string> key = ReadShownKey(m_key->GetValue());
    if (m_keys.Set(chosen, key ? *key : "") != io::KeyBindings::Change::kDone) return false;
    FillList();
    return true;
}

void DialogShortcuts::ResetKeys() {
    m_keys.Reset();
    FillList();
}

wxString DialogShortcuts::GetNote() const { return m_note->GetLabel(); }

std::vector<wxString> DialogShortcuts::ShownRows() const {
    std::vector<wxString> rows;
    for (const std::size_t i : m_shown) rows.push_back(m_commands[i].label + "\t" + m_commands[i].key);
    return rows;
}
