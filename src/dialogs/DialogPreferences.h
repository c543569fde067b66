#pragma once
// The editor preferences dialog: background music (kept and shown, never
// edited), default size, terrain, tileset and author of new maps, the
// undo/redo limit and the styled-cursor switch.

#include <wx/dialog.h>

class FixedLayout;
struct EditorPreferences;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxScrollEvent;
class wxSlider;
class wxSpinCtrl;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

class DialogPreferences : public wxDialog {
public:
    DialogPreferences(wxWindow* parent, int id, const wxPoint& pos);

    void UpdateVolumeValue();
    void UpdateVolumeEnable();

    void EvChange_VolumeSlider(wxScrollEvent& event);
    void EvChange_VolumeEnable(wxCommandEvent& event);
    void EvButton_OK(wxCommandEvent& event);
    void EvButton_Cancel(wxCommandEvent& event);

    wxStaticBox* m_musicBox = nullptr;
    wxCheckBox* m_volumeEnable = nullptr;
    wxSlider* m_volume = nullptr;
    wxStaticText* m_volumeValue = nullptr;
    wxStaticBox* m_otherBox = nullptr;
    wxSpinCtrl* m_defaultWidth = nullptr;
    wxSpinCtrl* m_defaultHeight = nullptr;
    wxComboBox* m_defaultTerrain = nullptr;
    wxComboBox* m_defaultTileset = nullptr;
    wxTextCtrl* m_defaultAuthor = nullptr;
    wxComboBox* m_undoLimit = nullptr;
    wxCheckBox* m_drawCursor = nullptr;
    wxCheckBox* m_wheelScrolls = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;

    // Window identifiers of the controls whose events the dialog handles.
    enum { ID_VolumeEnable = wxID_HIGHEST + 1, ID_VolumeSlider };

private:
    void AddMusicControls(FixedLayout& fixed);
    void AddNewMapControls(FixedLayout& fixed);
    void AddEditingControls(FixedLayout& fixed);
    // Shows the preferences in force in the controls.
    void ShowPreferences(const EditorPreferences& inForce);

    wxDECLARE_EVENT_TABLE();
};
