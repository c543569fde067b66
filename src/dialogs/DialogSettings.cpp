#include "dialogs/DialogSettings.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "dialogs/DialogEnd.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/LargeMapWarnings.h"
#include "model/Map.h"
#include "model/PreferenceTables.h"

wxBEGIN_EVENT_TABLE(DialogSettings, wxDialog)
    EVT_BUTTON(wxID_OK, DialogSettings::EvButton_OK)
    EVT_BUTTON(wxID_CANCEL, DialogSettings::EvButton_Cancel)
wxEND_EVENT_TABLE()

namespace {
const wxPoint kTilesetPositions[6] = {{30, 100}, {110, 100}, {30, 120}, {110, 120}, {30, 140}, {110, 140}};
}

DialogSettings::DialogSettings(wxWindow* parent, Map* map, int id, const wxPoint& pos)
    : wxDialog(parent, id, "Map Settings", pos, wxDefaultSize, wxDEFAULT_DIALOG_STYLE), m_map(map) {
    SetClientSize(210, 210);

    new wxStaticText(this, wxID_ANY, "Width:", wxPoint(10, 10));
    m_width = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxPoint(70, 7), wxSize(60, kFieldHeight), wxSP_ARROW_KEYS,
                             Map::kMinSize, Map::kMaxSize);
    new wxStaticText(this, wxID_ANY, "Height:", wxPoint(10, 35));
    m_height = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxPoint(70, 32), wxSize(60, kFieldHeight), wxSP_ARROW_KEYS,
                              Map::kMinSize, Map::kMaxSize);
    new wxStaticLine(this, wxID_ANY, wxPoint(5, 65), wxSize(200, 1), wxLI_HORIZONTAL);
    new wxStaticText(this, wxID_ANY, "Tileset:", wxPoint(10, 80));
    for (int t = 0; t < 6; ++t)
        m_tileset[static_cast<std::size_t>(t)] =
            new wxRadioButton(this, wxID_ANY, prefs::kTilesetChoices[static_cast<std::size_t>(t)].text,
                              kTilesetPositions[t], wxSize(-1, kRadioHeight), t == 0 ? wxRB_GROUP : 0);
    m_ok = new wxButton(this, wxID_OK, "&OK", wxPoint(30, 175), wxSize(70, 25));
    m_cancel = new wxButton(this, wxID_CANCEL, "&Cancel", wxPoint(110, 175), wxSize(90, 25));

    m_width->SetValue(m_map->GetWidth());
    m_height->SetValue(m_map->GetHeight());
    const int tileset = m_map->GetTileset();
    m_tilesetShown = (tileset >= 0 && tileset < 6) ? tileset : 0;
    m_tileset[static_cast<std::size_t>(m_tilesetShown)]->SetValue(true);
    m_ok->SetDefault();
}

void DialogSettings::EvButton_OK(wxCommandEvent&) {
    const int width = m_width->GetValue();
    const int height = m_height->GetValue();
    if (!AskLargeMapWarnings(width, height)) return;  // the dialog stays open
    m_map->SetWidth(width);
    m_map->SetHeight(height);
    const int tileset = m_map->GetTileset();
    const bool known = tileset >= 0 && tileset < 6;
    for (int t = 0; t < 6; ++t) {
        if (!m_tileset[static_cast<std::size_t>(t)]->GetValue()) continue;
        if (known || t != m_tilesetShown) m_map->SetTileset(t);
    }
    EndAndDestroy(this, wxID_OK);
}

void DialogSettings::EvButton_Cancel(wxCommandEvent&) { EndAndDestroy(this, wxID_CANCEL); }
