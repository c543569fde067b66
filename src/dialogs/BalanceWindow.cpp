#include "dialogs/BalanceWindow.h"

#include <string>

#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "model/Map.h"
#include "model/TileNames.h"
#include "ui/Translate.h"

namespace {

// The table's columns after the army's name.
// clang-format off
const char* const kHeaders[] = {N_("Cities"), N_("Bases"), N_("Airports"), N_("Ports"), N_("Towers"),
                                N_("Labs"), N_("Total"), N_("Nearest city"), N_("Land"), N_("HQ steps")};
// clang-format on
constexpr int kColumns = 1 + static_cast<int>(std::size(kHeaders));

wxString Steps(const std::optional<std::int64_t>& steps) {
    return steps ? wxString::Format("%lld", static_cast<long long>(*steps)) : wxString("-");
}

}  // namespace

BalanceWindow::BalanceWindow(wxWindow* parent, BalanceHost* host)
    : wxFrame(
          parent, wxID_ANY, Tr(kTitle), wxDefaultPosition, wxDefaultSize,
          wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER | wxSYSTEM_MENU | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW),
      m_host(host) {
    m_panel = new wxPanel(this);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    m_table = new wxFlexGridSizer(kColumns, 4, 12);
    column->Add(m_table, 0, wxALL, 10);
    column->Add(new wxStaticText(m_panel, wxID_ANY, Tr("Contested and unreachable properties (click to show):")), 0,
                wxLEFT | wxRIGHT, 10);
    m_properties = new wxListBox(m_panel, wxID_ANY, wxDefaultPosition, wxSize(-1, 90));
    column->Add(m_properties, 1, wxEXPAND | wxALL, 10);
    m_verdict = new wxStaticText(m_panel, wxID_ANY, Tr(kMeasuring));
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.MakeBold();
    m_verdict->SetFont(bold);
    column->Add(m_verdict, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    m_others = new wxStaticText(m_panel, wxID_ANY, wxEmptyString);
    column->Add(m_others, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    m_panel->SetSizer(column);

    m_properties->Bind(wxEVT_LISTBOX, &BalanceWindow::EvListBox_Property, this);
    Bind(wxEVT_CLOSE_WINDOW, &BalanceWindow::EvClose, this);
    ShowBalance(nullptr);
}

namespace {

// Adds one row of labels to the table; the first column and a header row
// are bold.
void AddTableRow(wxWindow* panel, wxSizer* table, std::vector<std::vector<wxStaticText*>>& rows,
                 const std::vector<wxString>& texts, bool boldRow) {
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.MakeBold();
    std::vector<wxStaticText*> row;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        wxStaticText* text = new wxStaticText(panel, wxID_ANY, texts[i]);
        if (boldRow || i == 0) {
            // The toolkit does not resize a label for a new font by itself.
            text->SetFont(bold);
            text->SetMinSize(wxSize(text->GetTextExtent(texts[i]).x + 2, -1));
        }
        table->Add(text, 0, i == 0 || i + 1 == texts.size() ? wxALIGN_LEFT : wxALIGN_RIGHT);
        row.push_back(text);
    }
    rows.push_back(row);
}

// An army's row: its name, the properties it reaches first, the nearest
// city, its share of the land and the steps to the other HQs.
std::vector<wxString> ArmyRowTexts(const analysis::Balance& balance, const analysis::ArmyBalance& army) {
    std::vector<wxString> row{wxString::FromUTF8(tile::ArmyName(army.army))};
    for (const int n : army.first) row.push_back(wxString::Format("%d", n));
    row.push_back(wxString::Format("%d", army.firstTotal));
    row.push_back(Steps(army.nearestNeutralCity));
    row.push_back(Tr(analysis::LandSharePhrase(balance, army)));
    wxString hq = army.hq ? wxString() : Tr("no HQ");
    for (const auto& [other, steps] : army.toHq)
        hq += (hq.empty() ? "" : ", ") + wxString::FromUTF8(tile::ArmyName(other)) + " " + Steps(steps);
    row.push_back(hq);
    return row;
}

// One verdict per line for the other kinds of movers.
wxString OtherRacesText(const std::vector<std::shared_ptr<const analysis::Balance>>& others) {
    static const char* const kMovers[] = {N_("On foot"), N_("Ground vehicles"), N_("Vessels"), N_("Aircraft")};
    wxString lines;
    for (const auto& other : others) {
        if (!lines.empty()) lines << '\n';
        lines << Tr(Phrase(BDS_TEXT("%1$s: %2$s"),
                           {Phrase(kMovers[static_cast<std::size_t>(other->mover)]), analysis::VerdictPhrase(*other)}));
    }
    return lines;
}

}  // namespace

void BalanceWindow::ShowBalance(std::shared_ptr<const analysis::Balance> balance,
                                std::vector<std::shared_ptr<const analysis::Balance>> others) {
    if (balance) {
        m_balance = std::move(balance);
        m_otherRaces = std::move(others);
    }
    Freeze();
    m_table->Clear(true);
    m_rows.clear();
    std::vector<wxString> header{wxString()};
    for (const char* text : kHeaders) header.emplace_back(Tr(text));
    AddTableRow(m_panel, m_table, m_rows, header, true);
    m_rows.front()[std::size(kHeaders) - 1]->SetToolTip(
        Tr("The share of the walkable cells that the army reaches first"));

    m_properties->Clear();
    m_cells.clear();
    if (m_balance) {
        for (const analysis::ArmyBalance& army : m_balance->armies)
            AddTableRow(m_panel, m_table, m_rows, ArmyRowTexts(*m_balance, army), false);
        const auto list = [&](const std::vector<analysis::Cell>& cells, const std::vector<int>& kinds) {
            for (std::size_t i = 0; i < cells.size(); ++i) {
                m_properties->Append(
                    Tr(analysis::PropertyPhrase(*m_balance, cells[i], i < kinds.size() ? kinds[i] : analysis::kCity)));
                m_cells.push_back(cells[i]);
            }
        };
        list(m_balance->contested, m_balance->contestedKinds);
        list(m_balance->unreachable, m_balance->unreachableKinds);
        m_verdict->SetLabel(Tr(analysis::VerdictPhrase(*m_balance)));
    } else {
        m_verdict->SetLabel(Tr(kMeasuring));
    }
    m_verdict->SetMinSize(wxSize(m_verdict->GetTextExtent(m_verdict->GetLabel()).x + 2, -1));
    const wxString lines = OtherRacesText(m_otherRaces);
    m_others->SetLabel(lines);
    m_others->Show(!lines.empty());
    Thaw();
    // The window grows to show every column and shrinks back with fewer
    // armies; the user may make it larger.
    const wxSize fit = m_panel->GetSizer()->GetMinSize();
    SetMinClientSize(fit);
    SetClientSize(fit);
    m_panel->Layout();
}

std::vector<std::vector<wxString>> BalanceWindow::GetTable() const {
    std::vector<std::vector<wxString>> table;
    for (const auto& row : m_rows) {
        std::vector<wxString> texts;
        for (const wxStaticText* text : row) texts.push_back(text->GetLabel());
        table.push_back(texts);
    }
    return table;
}

wxString BalanceWindow::GetVerdict() const { return m_verdict->GetLabel(); }

wxString BalanceWindow::GetOtherVerdicts() const { return m_others->GetLabel(); }

void BalanceWindow::EvClose(wxCloseEvent&) { m_host->BalanceClosed(); }

void BalanceWindow::EvListBox_Property(wxCommandEvent& event) {
    const int index = event.GetSelection();
    if (index < 0 || static_cast<std::size_t>(index) >= m_cells.size()) return;
    m_host->ShowCell(m_cells[static_cast<std::size_t>(index)].x, m_cells[static_cast<std::size_t>(index)].y);
}
