#pragma once
// The Keyboard Shortcuts dialog: every command and tool with its key, a
// filter typed above the list, the key of the chosen command typed (or
// pressed) below it, with what stands in its way shown before it is given,
// and a way back to the default keys. The dialog works on a copy of the
// keys; the caller takes it after OK.

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "dialogs/CommandList.h"
#include "io/KeyBindings.h"

class wxButton;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

class DialogShortcuts : public wxDialog {
public:
    DialogShortcuts(wxWindow* parent, std::vector<CommandEntry> commands, const io::KeyBindings& keys);

    const io::KeyBindings& GetKeys() const { return m_keys; }

    // What the controls do, also for the window tests: the filter, the
    // command chosen in the list (false when the filter hides it), the key
    // typed for it and whether it could be given now, giving it (false and
    // nothing changed when it cannot), and the default keys again.
    void SetFilter(const wxString& typed);
    bool Choose(const std::string& name);
    bool TypeKey(const wxString& text);
    bool AssignKey();
    void ResetKeys();
    // The line below the key: why a key cannot be given, or empty.
    wxString GetNote() const;
    // The rows the list shows, as "label\tkey".
    std::vector<wxString> ShownRows() const;

private:
    wxButton* AddControls();
    void BindControls(wxButton* reset);
    void FillList();
    void ChosenChanged();
    // The name of the command chosen in the list, or empty.
    std::string Chosen() const;
    wxString LabelOf(const std::string& name) const;

    std::vector<CommandEntry> m_commands;
    io::KeyBindings m_keys;
    std::vector<std::size_t> m_shown;  // the list's rows, as indexes of m_commands
    wxTextCtrl* m_filter = nullptr;
    wxListCtrl* m_list = nullptr;
    wxTextCtrl* m_key = nullptr;
    wxButton* m_assign = nullptr;
    wxStaticText* m_note = nullptr;
};
