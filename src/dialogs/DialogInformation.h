#pragma once
// The map information dialog: a map's name, author and description.

#include <wx/dialog.h>
#include <wx/string.h>

#include "edit/MapInformation.h"

class Map;
class wxStaticText;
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
    // Below the buttons, only for texts the fields cannot show as they are:
    // they hold characters that cannot be edited here, or are longer than
    // their field.
    wxStaticText* m_note = nullptr;

private:
    // What each field was given and shows; a field that still shows it
    // keeps the map's bytes on OK.
    ShownText m_shownName;
    ShownText m_shownAuthor;
    ShownText m_shownDescription;

    wxDECLARE_EVENT_TABLE();
};
