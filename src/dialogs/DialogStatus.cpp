#include "dialogs/DialogStatus.h"

#include <algorithm>
#include <string>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "dialogs/DialogEnd.h"
#include "model/Map.h"
#include "ui/Globals.h"
#include "ui/Translate.h"

wxBEGIN_EVENT_TABLE(DialogStatus, wxDialog)
    EVT_BUTTON(wxID_CANCEL, DialogStatus::EvButton_Close)
wxEND_EVENT_TABLE()

DialogStatus::DialogStatus(wxWindow* parent, Map* map, int id, const wxPoint& pos, edit::Symmetry symmetry)
    : wxDialog(parent, id, Tr("Map Status"), pos, wxDefaultSize, wxDEFAULT_DIALOG_STYLE), m_map(map) {
    // Everything is counted once, in one pass; the rest is layout.
    const status::Report report = status::Compute(*m_map);

    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.MakeBold();
    BuildTable(report, bold);
    int y = BuildNotes(report, bold);

    // A map that is not symmetric in the current mode: one more line below
    // the others, the dialog growing to hold it above the button's row.
    const wxString symmetryLine = Tr(status::SymmetryPhrase(status::CheckSymmetry(*m_map, symmetry)));
    if (!symmetryLine.empty()) {
        const wxWindow* above = m_compatibility ? static_cast<wxWindow*>(m_compatibility) : m_total;
        const int top = above->GetRect().GetBottom() + 6;
        m_symmetry = new wxStaticText(this, wxID_ANY, symmetryLine, wxPoint(10, top));
        y = std::max(y + 20, m_symmetry->GetRect().GetBottom() + 1 + 40);
    }

    const int grown = (m_columnStep - 60) * status::kColumns;
    m_close = new wxButton(this, wxID_CANCEL, Tr("&Close"), wxPoint(440 + grown, y - 35), wxSize(70, 25));
    m_close->SetDefault();
    SetClientSize(520 + grown, y);
}

void DialogStatus::BuildTable(const status::Report& report, const wxFont& bold) {
    const wxColour normal = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);

    // Headers wider than their columns (in a language of longer words)
    // space the columns out, and the dialog grows with them.
    wxClientDC dc(this);
    dc.SetFont(bold);
    int widest = 0;
    for (const char* header : status::kColumnHeaders) widest = std::max(widest, dc.GetTextExtent(Tr(header)).x);
    m_columnStep = widest > 66 ? widest + 8 : 60;
    const int grown = (m_columnStep - 60) * status::kColumns;

    new wxStaticLine(this, wxID_ANY, wxPoint(5, 30), wxSize(510 + grown, 2), wxLI_HORIZONTAL);
    new wxStaticLine(this, wxID_ANY, wxPoint(135, 5), wxSize(2, 190), wxLI_VERTICAL);

    for (int row = 0; row < status::kArmies; ++row) {
        const status::ArmyRow& army = report.rows[static_cast<std::size_t>(row)];
        // The natural size of the bold text (the toolkit does not resize a
        // label for a new font by itself).
        wxStaticText* label = new wxStaticText(this, wxID_ANY, wxEmptyString, wxPoint(10, 45 + 25 * row));
        label->SetFont(bold);
        label->SetLabel(army.Label(row));
        label->SetSize(label->GetTextExtent(label->GetLabel()).x + 2, label->GetSize().y);
        label->SetForegroundColour(army.grey ? grey : normal);
        m_armies[static_cast<std::size_t>(row)] = label;
    }
    for (int column = 0; column < status::kColumns; ++column) {
        wxStaticText* header =
            new wxStaticText(this, wxID_ANY, Tr(status::kColumnHeaders[static_cast<std::size_t>(column)]),
                             wxPoint(155 + m_columnStep * column, 10), wxSize(m_columnStep, -1),
                             wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
        header->SetFont(bold);
        // A bold header wider than its column (the theme's font is larger
        // than the layout assumed) grows evenly on both sides, so that its
        // text stays centred over the column and whole.
        const int excess = header->GetTextExtent(header->GetLabel()).x - m_columnStep;
        if (excess > 0)
            header->SetSize(155 + m_columnStep * column - (excess + 1) / 2, 10, m_columnStep + excess + 1, -1);
        header->SetForegroundColour(report.headerGrey[static_cast<std::size_t>(column)] ? grey : normal);
        m_headers[static_cast<std::size_t>(column)] = header;
    }
    for (int column = 0; column < status::kColumns; ++column) {
        for (int row = 0; row < status::kArmies; ++row) {
            const int count = report.rows[static_cast<std::size_t>(row)].counts[static_cast<std::size_t>(column)];
            wxStaticText* cell =
                new wxStaticText(this, wxID_ANY, ConvertToString(count),
                                 wxPoint(155 + m_columnStep * column + (m_columnStep - 60) / 2, 45 + 25 * row),
                                 wxSize(50, -1), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
            if (count == 0) cell->SetForegroundColour(grey);
            m_cells[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = cell;
        }
    }
}

int DialogStatus::BuildNotes(const status::Report& report, const wxFont& bold) {
    int y = 260;
    if (report.footnote) {
        m_footnote = new wxStaticText(this, wxID_ANY, Tr(status::kFootnote), wxPoint(10, y - 60));
        y += 30;
    }
    m_cells[status::kUnitsColumn][status::kNeutral]->Hide();
    if (report.pipeSeams != 0) {
        m_pipeSeams = new wxStaticText(this, wxID_ANY, Tr("Pipe seams: ") + ConvertToString(report.pipeSeams),
                                       wxPoint(10, y - 60));
        y += 20;
    }
    if (report.missileSilos != 0) {
        m_missileSilos = new wxStaticText(this, wxID_ANY, Tr("Missile silos: ") + ConvertToString(report.missileSilos),
                                          wxPoint(10, y - 60));
        y += 20;
    }
    m_total = new wxStaticText(this, wxID_ANY, Tr(status::TotalPhrase(report.properties)), wxPoint(10, y - 55),
                               wxSize(510, -1));
    m_total->SetFont(bold);

    if (!report.compatibility.empty()) {
        m_compatibility = new wxStaticText(this, wxID_ANY, wxEmptyString, wxPoint(10, y - 30));
        y += 15;
        // Every line but the five-armies one ends in a line break.
        wxString text;
        for (const std::string& line : report.compatibility) {
            text += Tr(line.c_str());
            if (line != status::kFiveArmiesLine) text += "\n";
            y += 15;
        }
        m_compatibility->SetLabel(text);
    }
    return y;
}

void DialogStatus::EvButton_Close(wxCommandEvent&) { EndAndDestroy(this, wxID_CANCEL); }
