#pragma once
// The map information dialog: a map's name, author and description.

#include <wx/dialog.h>

class Map;
class wxButton;
class wxTextCtrl;

class DialogInformation : public wxDialog {
public:
    // `map` is the copy the dialog edits; it must outlive the dialog's modal run.
    DialogInformation(wxWindow* parent, Map* map, int id, const wxPoint& pos);

    void EvButton_OK(wxCommandEvent& event);
    void EvButton_Cancel(wxCommandEvent& event);

    Map* m_map;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_author = nullptr;
    wxTextCtrl* m_description = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;

private:
    wxDECLARE_EVENT_TABLE();
};
