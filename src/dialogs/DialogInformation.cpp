/*
 * Lets the user edit the name, author and description of a map in a modal dialog. The constructor
 * fills the fields from the map, and nothing is written back while the user types. OK stores all
 * three texts in one call, Cancel leaves the map as it was, and both then end and destroy the
 * dialog. Text passes through MapTextToWx on the way in and MapTextFromWx on the way out.
 */
#include "dialogs/DialogInformation.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogEnd.h"
#include "dialogs/DialogLayout.h"
#include "edit/MapInformation.h"
#include "model/Map.h"
#include "ui/Globals.h"

// The ids here must match those given to the two buttons. Escape also arrives as wxID_CANCEL, so
// it takes the Cancel path.
wxBEGIN_EVENT_TABLE(DialogInformation, wxDialog)
    EVT_BUTTON(wxID_OK, DialogInformation::EvButton_OK)
    EVT_BUTTON(wxID_CANCEL, DialogInformation::EvButton_Cancel)
wxEND_EVENT_TABLE()

DialogInformation::DialogInformation(wxWindow* parent, Map* map, int id, const wxPoint& pos)
    : wxDialog(parent, id, "Map Information", pos, wxDefaultSize, wxDEFAULT_DIALOG_STYLE), m_map(map) {
    SetClientSize(350, 250);

    // Each control's rectangle is recorded next to its creation. The recorded one decides the
    // final place, so a change to the creation coordinates alone has no lasting effect.
    FixedLayout fixed;
    fixed.Add(new wxStaticText(this, wxID_ANY, "Map name:", wxPoint(10, 10)), wxRect(10, 10, -1, -1));
    m_name = fixed.Add(
        new wxTextCtrl(this, wxID_ANY, MapTextToWx(m_map->GetName()), wxPoint(100, 10), wxSize(240, kFieldHeight)),
        wxRect(100, 10, 240, kFieldHeight));
    m_name->SetMaxLength(kMaxNameLength);
    fixed.Add(new wxStaticText(this, wxID_ANY, "Author:", wxPoint(10, 35)), wxRect(10, 35, -1, -1));
    m_author = fixed.Add(
        new wxTextCtrl(this, wxID_ANY, MapTextToWx(m_map->GetAuthor()), wxPoint(100, 35), wxSize(240, kFieldHeight)),
        wxRect(100, 35, 240, kFieldHeight));
    m_author->SetMaxLength(kMaxNameLength);
    fixed.Add(new wxStaticText(this, wxID_ANY, "Description:", wxPoint(10, 60)), wxRect(10, 60, -1, -1));
    m_description = fixed.Add(new wxTextCtrl(this, wxID_ANY, MapTextToWx(m_map->GetDescription()), wxPoint(100, 60),
                                             wxSize(240, 140), wxTE_MULTILINE),
                              wxRect(100, 60, 240, 140));
    // The toolkit limits only single-line fields on this platform; OK cuts
    // a longer description.
    m_ok = fixed.Add(new wxButton(this, wxID_OK, "&OK", wxPoint(170, 215), wxSize(70, 25)), wxRect(170, 215, 70, 25));
    m_cancel = fixed.Add(new wxButton(this, wxID_CANCEL, "&Cancel", wxPoint(250, 215), wxSize(90, 25)),
                         wxRect(250, 215, 90, 25));
    // Must follow the last Add, since a control not yet recorded would not be moved. It may
    // enlarge the client size set at the start.
    fixed.Apply(this, wxSize(350, 250));
    m_ok->SetDefault();
}

void DialogInformation::EvButton_OK(wxCommandEvent&) {
    // The fields are read before the dialog is ended, while its controls still exist.
    ApplyMapInformation(*m_map, MapTextFromWx(m_name->GetValue()), MapTextFromWx(m_author->GetValue()),
                        MapTextFromWx(m_description->GetValue()));
    EndAndDestroy(this, wxID_OK);
}

void DialogInformation::EvButton_Cancel(wxCommandEvent&) { EndAndDestroy(this, wxID_CANCEL); }
