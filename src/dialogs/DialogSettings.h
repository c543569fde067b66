#pragma once
// The map settings dialog: a map's width, height and tileset.

#include <array>

#include <wx/dialog.h>

#include "model/Tilesets.h"

class Map;
class wxButton;
class wxRadioButton;
class wxSpinCtrl;

class DialogSettings : public wxDialog {
public:
    // `map` is the copy the dialog edits; it must outlive the dialog's modal run.
    DialogSettings(wxWindow* parent, Map* map, int id, const wxPoint& pos);

    void EvButton_OK(wxCommandEvent& event);
    void EvButton_Cancel(wxCommandEvent& event);

    Map* m_map;
    wxSpinCtrl* m_width = nullptr;
    wxSpinCtrl* m_height = nullptr;
    std::array<wxRadioButton*, kTilesetCount> m_tileset{};  // indexed by tileset id
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;

private:
    // The radio button selected when the dialog opened. A map whose tileset
    // has no button keeps its tileset unless the user picks another one.
    int m_tilesetShown = 0;

    wxDECLARE_EVENT_TABLE();
};
