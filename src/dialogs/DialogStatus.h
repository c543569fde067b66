#pragma once
// The map status dialog: a read-only report of a map's properties and units
// per army, its pipe seams and missile silos, the property total and why the
// map would not work in the legacy editions, and, when the map is not
// symmetric in the mode of symmetric drawing, the first cells that break it.

#include <array>

#include <wx/dialog.h>

#include "edit/StatusReport.h"
#include "model/Element.h"

class Map;
class wxButton;
class wxFont;
class wxStaticText;

class DialogStatus : public wxDialog {
public:
    // `map` is read while the dialog is built, never changed. `symmetry` is
    // the mode of symmetric drawing the map is checked in.
    DialogStatus(wxWindow* parent, Map* map, int id, const wxPoint& pos,
                 edit::Symmetry symmetry = edit::Symmetry::None);

    void EvButton_Close(wxCommandEvent& event);

    Map* m_map;
    std::array<wxStaticText*, status::kArmies> m_armies{};
    std::array<wxStaticText*, status::kColumns> m_headers{};
    // [column][row]
    std::array<std::array<wxStaticText*, status::kArmies>, status::kColumns> m_cells{};
    wxStaticText* m_footnote = nullptr;       // only when an army is marked
    wxStaticText* m_pipeSeams = nullptr;      // only when there are seams
    wxStaticText* m_missileSilos = nullptr;   // only when there are silos
    wxStaticText* m_compatibility = nullptr;  // only when there is something to say
    wxStaticText* m_total = nullptr;
    wxStaticText* m_symmetry = nullptr;  // only when the map is not symmetric in the mode
    wxButton* m_close = nullptr;

private:
    // The table of the armies, its column headers and its counts.
    void BuildTable(const status::Report& report, const wxFont& bold);
    // The lines below the table (the footnote, seams, silos, total and the
    // compatibility notes); the height the dialog's content reaches.
    int BuildNotes(const status::Report& report, const wxFont& bold);

    // The distance between the count columns: 60 pixels, more where a
    // header in the user's language is wider than its column.
    int m_columnStep = 60;

    wxDECLARE_EVENT_TABLE();
};
