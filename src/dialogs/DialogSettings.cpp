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
#include "model/Tilesets.h"
#include "ui/PreferenceStore.h"
#include "ui/Translate.h"

wxBEGIN_EVENT_TABLE(DialogSettings, wxDialog)
    EVT_BUTTON(wxID_OK, DialogSettings::EvButton_OK)
    EVT_BUTTON(wxID_CANCEL, DialogSettings::EvButton_Cancel)
wxEND_EVENT_TABLE()

namespace {
const wxPoint kTilesetPositions[kTilesetCount] = {{30, 100}, {110, 100}, {30, 120}, {110, 120}, {30, 140}, {110, 140}};
}

DialogSettings::DialogSettings(wxWindow* parent, Map* map, int id, const wxPoint& pos)
    : wxDialog(parent, id, Tr("Map Settings"), pos, wxDefaultSize, wxDEFAULT_DIALOG_STYLE), m_map(map) {
    SetClientSize(210, 210);

    FixedLayout fixed;
    fixed.Add(new wxStaticText(this, wxID_ANY, Tr("Width:"), wxPoint(10, 10)), wxRect(10, 10, -1, -1));
    m_width = fixed.Add(new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxPoint(70, 7), wxDefaultSize, wxSP_ARROW_KEYS,
                                       Map::kMinSize, Map::kMaxSize),
                        wxRect(70, 7, 60, kFieldHeight));
    fixed.Add(new wxStaticText(this, wxID_ANY, Tr("Height:"), wxPoint(10, 35)), wxRect(10, 35, -1, -1));
    m_height = fixed.Add(new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxPoint(70, 32), wxDefaultSize, wxSP_ARROW_KEYS,
                                        Map::kMinSize, Map::kMaxSize),
                         wxRect(70, 32, 60, kFieldHeight));
    fixed.Add(new wxStaticLine(this, wxID_ANY, wxPoint(5, 65), wxSize(200, 1), wxLI_HORIZONTAL), wxRect(5, 65, 200, 1));
    fixed.Add(new wxStaticText(this, wxID_ANY, Tr("Tileset:"), wxPoint(10, 80)), wxRect(10, 80, -1, -1));
    for (int t = 0; t < kTilesetCount; ++t)
        m_tileset[static_cast<std::size_t>(t)] =
            fixed.Add(new wxRadioButton(this, wxID_ANY, Tr(TilesetName(t)), kTilesetPositions[t], wxDefaultSize,
                                        t == 0 ? wxRB_GROUP : 0),
                      wxRect(kTilesetPositions[t], wxSize(-1, kRadioHeight)));
    m_ok = fixed.Add(new wxButton(this, wxID_OK, Tr("&OK"), wxPoint(30, 175), wxSize(70, 25)), wxRect(30, 175, 70, 25));
    m_cancel = fixed.Add(new wxButton(this, wxID_CANCEL, Tr("&Cancel"), wxPoint(110, 175), wxSize(90, 25)),
                         wxRect(110, 175, 90, 25));
    // The toolkit's spin controls, buttons and radio buttons are taller than
    // the rows of this layout: the rows grow, and the dialog with them.
    fixed.Apply(this, wxSize(210, 210));

    m_width->SetValue(m_map->GetWidth());
    m_height->SetValue(m_map->GetHeight());
    const int tileset = m_map->GetTileset();
    m_tilesetShown = IsTileset(tileset) ? tileset : 0;
    m_tileset[static_cast<std::size_t>(m_tilesetShown)]->SetValue(true);
    m_ok->SetDefault();
}

void DialogSettings::EvButton_OK(wxCommandEvent&) {
    const int width = m_width->GetValue();
    const int height = m_height->GetValue();
    if (!AskLargeMapWarnings(width, height)) return;  // the dialog stays open
    // The cells a larger size adds take the preferred terrain of new maps.
    const Element terrain(g_infoDefaultTerrain);
    m_map->SetWidth(width, terrain);
    m_map->SetHeight(height, terrain);
    const int tileset = m_map->GetTileset();
    const bool known = IsTileset(tileset);
    for (int t = 0; t < kTilesetCount; ++t) {
        if (!m_tileset[static_cast<std::size_t>(t)]->GetValue()) continue;
        if (known || t != m_tilesetShown) m_map->SetTileset(t);
    }
    EndAndDestroy(this, wxID_OK);
}

void DialogSettings::EvButton_Cancel(wxCommandEvent&) { EndAndDestroy(this, wxID_CANCEL); }
