#include "dialogs/DialogPreferences.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogEnd.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/LargeMapWarnings.h"
#include "dialogs/PreferenceTexts.h"
#include "dialogs/PreferencesFile.h"
#include "model/PreferenceTables.h"
#include "model/Preferences.h"
#include "model/Tilesets.h"
#include "ui/Globals.h"
#include "ui/PreferenceStore.h"
#include "ui/Translate.h"

// Handling both button ids here takes the place of wxDialog's own handling, so each handler has to
// end the dialog itself. The Escape key also arrives as wxID_CANCEL and so ends up in
// EvButton_Cancel.
wxBEGIN_EVENT_TABLE(DialogPreferences, wxDialog)
    EVT_BUTTON(wxID_OK, DialogPreferences::EvButton_OK)
    EVT_BUTTON(wxID_CANCEL, DialogPreferences::EvButton_Cancel)
    EVT_CHECKBOX(DialogPreferences::ID_VolumeEnable, DialogPreferences::EvChange_VolumeEnable)
    EVT_COMMAND_SCROLL(DialogPreferences::ID_VolumeSlider, DialogPreferences::EvChange_VolumeSlider)
wxEND_EVENT_TABLE()

namespace {

template <std::size_t N>
wxArrayString TableItems(const std::array<prefs::TextValue, N>& table) {
    wxArrayString items;
    for (const prefs::TextValue& entry : table) items.Add(Tr(entry.text));
    return items;
}

// The entry of the table shown as `shown` in the user's language, as the
// table writes it.
template <std::size_t N>
std::string TableText(const std::array<prefs::TextValue, N>& table, const wxString& shown) {
    for (const prefs::TextValue& entry : table)
        if (Tr(entry.text) == shown) return entry.text;
    return std::string();
}

// The tilesets under their names, in the order of their numbers.
wxArrayString TilesetItems() {
    wxArrayString items;
    for (const Tileset& tileset : kTilesets) items.Add(Tr(tileset.name));
    return items;
}

// The tileset's name as the table writes it, for its name shown in the
// user's language.
std::string TilesetText(const wxString& shown) {
    for (const Tileset& tileset : kTilesets)
        if (Tr(tileset.name) == shown) return tileset.name;
    return std::string();
}

}  // namespace

DialogPreferences::DialogPreferences(wxWindow* parent, int id, const wxPoint& pos)
    : wxDialog(parent, id, Tr("Editor Preferences"), pos, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
    SetClientSize(400, 425);

    FixedLayout fixed;
    AddMusicControls(fixed);
    AddNewMapControls(fixed);
    AddEditingControls(fixed);
    m_ok =
        fixed.Add(new wxButton(this, wxID_OK, Tr("&OK"), wxPoint(220, 390), wxSize(70, 25)), wxRect(220, 390, 70, 25));
    m_cancel = fixed.Add(new wxButton(this, wxID_CANCEL, Tr("&Cancel"), wxPoint(300, 390), wxSize(90, 25)),
                         wxRect(300, 390, 90, 25));
    // The toolkit's fields, lists, slider and buttons are taller than the
    // rows of this layout, and the longest label reaches the fields' column:
    // rows and column move apart, and the dialog grows with them.
    fixed.Apply(this, wxSize(400, 425));

    ShowPreferences(StoredPreferences());
    m_ok->SetDefault();

    // Nothing plays music: the section only shows the stored volume.
    m_musicBox->Disable();
    m_volumeEnable->Disable();
    m_volume->Disable();
    m_volumeValue->Disable();
    m_volumeEnable->SetValue(false);

    UpdateVolumeValue();
    UpdateVolumeEnable();
}

void DialogPreferences::AddMusicControls(FixedLayout& fixed) {
    m_musicBox = fixed.Add(new wxStaticBox(this, wxID_ANY, Tr("Background Music"), wxPoint(10, 10), wxSize(380, 80)),
                           wxRect(10, 10, 380, 80));
    m_volumeEnable = fixed.Add(new wxCheckBox(this, ID_VolumeEnable, Tr("Enable background music"), wxPoint(20, 35)),
                               wxRect(20, 35, -1, kRadioHeight));
    m_volume =
        fixed.Add(new wxSlider(this, ID_VolumeSlider, 0, 0, 100, wxPoint(20, 55), wxDefaultSize, wxSL_HORIZONTAL),
                  wxRect(20, 55, 320, 25));
    m_volumeValue = fixed.Add(
        new wxStaticText(this, wxID_ANY, "%", wxPoint(345, 58), wxSize(40, 20), wxALIGN_RIGHT | wxST_NO_AUTORESIZE),
        wxRect(345, 58, 40, 20));
}

// The size, terrain and tileset of new maps.
void DialogPreferences::AddNewMapControls(FixedLayout& fixed) {
    m_otherBox = fixed.Add(new wxStaticBox(this, wxID_ANY, Tr("Other Preferences"), wxPoint(10, 100), wxSize(380, 270)),
                           wxRect(10, 100, 380, 270));
    fixed.Add(new wxStaticText(this, wxID_ANY, Tr("Default width:"), wxPoint(20, 125)), wxRect(20, 125, -1, -1));
    m_defaultWidth =
        fixed.Add(new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxPoint(160, 122), wxDefaultSize, wxSP_ARROW_KEYS,
                                 EditorPreferences::kMinMapSide, EditorPreferences::kMaxMapSide),
                  wxRect(160, 122, 60, kFieldHeight));
    fixed.Add(new wxStaticText(this, wxID_ANY, Tr("Default height:"), wxPoint(20, 150)), wxRect(20, 150, -1, -1));
    m_defaultHeight =
        fixed.Add(new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxPoint(160, 147), wxDefaultSize, wxSP_ARROW_KEYS,
                                 EditorPreferences::kMinMapSide, EditorPreferences::kMaxMapSide),
                  wxRect(160, 147, 60, kFieldHeight));
    fixed.Add(new wxStaticLine(this, wxID_ANY, wxPoint(15, 175), wxSize(370, 1), wxLI_HORIZONTAL),
              wxRect(15, 175, 370, 1));
    fixed.Add(new wxStaticText(this, wxID_ANY, Tr("Default terrain:"), wxPoint(20, 185)), wxRect(20, 185, -1, -1));
    m_defaultTerrain = fixed.Add(new wxComboBox(this, wxID_ANY, wxEmptyString, wxPoint(160, 182), wxDefaultSize,
                                                TableItems(prefs::kTerrainChoices), wxCB_READONLY),
                                 wxRect(160, 182, -1, kFieldHeight));
    fixed.Add(new wxStaticText(this, wxID_ANY, Tr("Default tileset:"), wxPoint(20, 210)), wxRect(20, 210, -1, -1));
    m_defaultTileset = fixed.Add(
        new wxComboBox(this, wxID_ANY, wxEmptyString, wxPoint(160, 207), wxDefaultSize, TilesetItems(), wxCB_READONLY),
        wxRect(160, 207, -1, kFieldHeight));
}

// The undo/redo limit, the author of new maps and the canvas switches.
void DialogPreferences::AddEditingControls(FixedLayout& fixed) {
    fixed.Add(new wxStaticLine(this, wxID_ANY, wxPoint(15, 235), wxSize(370, 1), wxLI_HORIZONTAL),
              wxRect(15, 235, 370, 1));
    fixed.Add(new wxStaticText(this, wxID_ANY, Tr("Undo/redo limit:"), wxPoint(20, 245)), wxRect(20, 245, -1, -1));
    wxArrayString undoItems;
    for (int limit : EditorPreferences::kUndoLimits) undoItems.Add(wxString::FromUTF8(prefs::UndoLimitText(limit)));
    m_undoLimit = fixed.Add(
        new wxComboBox(this, wxID_ANY, wxEmptyString, wxPoint(160, 242), wxDefaultSize, undoItems, wxCB_READONLY),
        wxRect(160, 242, -1, kFieldHeight));
    fixed.Add(new wxStaticLine(this, wxID_ANY, wxPoint(15, 270), wxSize(370, 1), wxLI_HORIZONTAL),
              wxRect(15, 270, 370, 1));
    fixed.Add(new wxStaticText(this, wxID_ANY, Tr("Default author name:"), wxPoint(20, 280)), wxRect(20, 280, -1, -1));
    m_defaultAuthor =
        fixed.Add(new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(160, 277), wxSize(220, kFieldHeight)),
                  wxRect(160, 277, 220, kFieldHeight));
    m_defaultAuthor->SetMaxLength(EditorPreferences::kMaxAuthorLength);
    fixed.Add(new wxStaticLine(this, wxID_ANY, wxPoint(15, 305), wxSize(370, 1), wxLI_HORIZONTAL),
              wxRect(15, 305, 370, 1));
    m_drawCursor =
        fixed.Add(new wxCheckBox(this, wxID_ANY, Tr("Draw BD-style cursors (requires restart)"), wxPoint(20, 315)),
                  wxRect(20, 315, -1, -1));
    m_wheelScrolls = fixed.Add(new wxCheckBox(this, wxID_ANY, Tr("The mouse wheel scrolls the map"), wxPoint(20, 340)),
                               wxRect(20, 340, -1, -1));
}

void DialogPreferences::ShowPreferences(const EditorPreferences& inForce) {
    m_volumeEnable->SetValue(inForce.volumeEnable);
    m_volume->SetValue(inForce.volume);
    m_defaultWidth->SetValue(inForce.defaultWidth);
    m_defaultHeight->SetValue(inForce.defaultHeight);
    m_defaultTerrain->SetValue(Tr(prefs::TerrainText(inForce.defaultTerrain).c_str()));
    m_defaultTileset->SetValue(Tr(prefs::TilesetText(inForce.defaultTileset).c_str()));
    m_undoLimit->SetValue(prefs::UndoLimitText(inForce.undoLimit));
    m_defaultAuthor->ChangeValue(Utf8ToWx(inForce.defaultAuthor));
    // The cursor switch shows what the file holds for the next start, which
    // may differ from the value in force since this start.
    m_drawCursor->SetValue(DrawCursorForNextStart(inForce.drawCursor));
    m_wheelScrolls->SetValue(inForce.wheelScrolls);
}

// Rebuilds the label from the slider's position, which runs from 0 to 100: a position of 40 shows
// as "40%".
void DialogPreferences::UpdateVolumeValue() { m_volumeValue->SetLabel(ConvertToString(m_volume->GetValue()) + "%"); }

// Lets the slider and its label follow the checkbox; the position itself is left alone.
void DialogPreferences::UpdateVolumeEnable() {
    const bool enabled = m_volumeEnable->GetValue();
    m_volume->Enable(enabled);
    m_volumeValue->Enable(enabled);
}

void DialogPreferences::EvChange_VolumeSlider(wxScrollEvent&) { UpdateVolumeValue(); }

void DialogPreferences::EvChange_VolumeEnable(wxCommandEvent&) { UpdateVolumeEnable(); }

void DialogPreferences::EvButton_OK(wxCommandEvent&) {
    if (!AskLargeMapWarnings(m_defaultWidth->GetValue(), m_defaultHeight->GetValue())) return;

    EditorPreferences chosen = StoredPreferences();
    chosen.volumeEnable = m_volumeEnable->GetValue();
    chosen.volume = m_volume->GetValue();
    chosen.defaultWidth = m_defaultWidth->GetValue();
    chosen.defaultHeight = m_defaultHeight->GetValue();
    chosen.defaultTerrain = prefs::TerrainFromText(TableText(prefs::kTerrainChoices, m_defaultTerrain->GetValue()));
    chosen.defaultTileset = prefs::TilesetFromText(TilesetText(m_defaultTileset->GetValue()));
    chosen.undoLimit = prefs::UndoLimitFromText(Utf8FromWx(m_undoLimit->GetValue()));
    chosen.defaultAuthor = Utf8FromWx(m_defaultAuthor->GetValue());
    chosen.wheelScrolls = m_wheelScrolls->GetValue();
    StorePreferences(chosen);

    // The cursors in use stay until the next start; the file holds the switch.
    chosen.drawCursor = m_drawCursor->GetValue();
    if (!WritePreferencesFile(chosen)) {
        // The preferences are in force for this run all the same.
        wxMessageBox(
            wxString::Format(Tr("The preferences could not be written to %s.ini in the working folder."), g_appname),
            g_messageboxTitle, wxOK | wxICON_ERROR);
    }
    EndAndDestroy(this, wxID_OK);
}

void DialogPreferences::EvButton_Cancel(wxCommandEvent&) { EndAndDestroy(this, wxID_CANCEL); }
