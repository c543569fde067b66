#include "dialogs/DialogInformation.h"

#include <string>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogEnd.h"
#include "dialogs/DialogLayout.h"
#include "edit/MapInformation.h"
#include "model/Map.h"
#include "ui/Translate.h"

// The ids here must match those given to the two buttons. Escape also arrives as wxID_CANCEL, so
// it takes the Cancel path.
wxBEGIN_EVENT_TABLE(DialogInformation, wxDialog)
    EVT_BUTTON(wxID_OK, DialogInformation::EvButton_OK)
    EVT_BUTTON(wxID_CANCEL, DialogInformation::EvButton_Cancel)
wxEND_EVENT_TABLE()

DialogInformation::DialogInformation(wxWindow* parent, Map* map, int id, const wxPoint& pos)
    : wxDialog(parent, id, Tr("Map Information"), pos, wxDefaultSize, wxDEFAULT_DIALOG_STYLE), m_map(map) {
    SetClientSize(350, 250);
    m_shownName = ShowMapText(m_map->GetName(), kMaxNameLength, false);
    m_shownAuthor = ShowMapText(m_map->GetAuthor(), kMaxNameLength, false);
    m_shownDescription = ShowMapText(m_map->GetDescription(), kMaxDescriptionLength, true);

    FixedLayout fixed;
    fixed.Add(new wxStaticText(this, wxID_ANY, Tr("Map name:"), wxPoint(10, 10)), wxRect(10, 10, -1, -1));
    m_name = fixed.Add(new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(m_shownName.utf8), wxPoint(100, 10),
                                      wxSize(240, kFieldHeight)),
                       wxRect(100, 10, 240, kFieldHeight));
    m_name->SetMaxLength(kMaxNameLength);
    fixed.Add(new wxStaticText(this, wxID_ANY, Tr("Author:"), wxPoint(10, 35)), wxRect(10, 35, -1, -1));
    m_author = fixed.Add(new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(m_shownAuthor.utf8), wxPoint(100, 35),
                                        wxSize(240, kFieldHeight)),
                         wxRect(100, 35, 240, kFieldHeight));
    m_author->SetMaxLength(kMaxNameLength);
    fixed.Add(new wxStaticText(this, wxID_ANY, Tr("Description:"), wxPoint(10, 60)), wxRect(10, 60, -1, -1));
    m_description = fixed.Add(new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(m_shownDescription.utf8),
                                             wxPoint(100, 60), wxSize(240, 140), wxTE_MULTILINE),
                              wxRect(100, 60, 240, 140));
    // The toolkit limits only single-line fields on this platform; OK cuts
    // a longer description.
    m_ok =
        fixed.Add(new wxButton(this, wxID_OK, Tr("&OK"), wxPoint(170, 215), wxSize(70, 25)), wxRect(170, 215, 70, 25));
    m_cancel = fixed.Add(new wxButton(this, wxID_CANCEL, Tr("&Cancel"), wxPoint(250, 215), wxSize(90, 25)),
                         wxRect(250, 215, 90, 25));
    const bool replaced = m_shownName.replaced || m_shownAuthor.replaced || m_shownDescription.replaced;
    const bool cut = m_shownName.cut || m_shownAuthor.cut || m_shownDescription.cut;
    wxString note;
    if (replaced) note += Tr("The texts hold characters that cannot be edited here, shown as \uFFFD. ");
    if (cut) note += Tr("A text longer than its field is shown cut. ");
    if (replaced || cut) note += Tr("A text left unchanged is kept as it is.");
    if (!note.empty()) {
        m_note = fixed.Add(new wxStaticText(this, wxID_ANY, note, wxPoint(10, 250)), wxRect(10, 250, 330, -1));
        m_note->Wrap(330);
    }
    fixed.Apply(this, wxSize(350, m_note ? 250 + m_note->GetBestSize().y + 10 : 250));
    m_ok->SetDefault();
}

void DialogInformation::EvButton_OK(wxCommandEvent&) {
    const auto typed = [](wxTextCtrl* field) { return field->GetValue().utf8_string(); };
    const std::string description = typed(m_description);
    ApplyMapInformation(*m_map, StoredMapText(m_map->GetName(), m_shownName, typed(m_name)),
                        StoredMapText(m_map->GetAuthor(), m_shownAuthor, typed(m_author)),
                        StoredMapText(m_map->GetDescription(), m_shownDescription, description),
                        description != m_shownDescription.utf8);
    EndAndDestroy(this, wxID_OK);
}

void DialogInformation::EvButton_Cancel(wxCommandEvent&) { EndAndDestroy(this, wxID_CANCEL); }
