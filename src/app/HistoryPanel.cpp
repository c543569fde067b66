#include "app/HistoryPanel.h"

#include <algorithm>
#include <utility>

#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "edit/UndoHistory.h"
#include "ui/Translate.h"

HistoryPanel::HistoryPanel(wxWindow* parent, std::function<void(std::size_t)> goTo)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(200, 160)), m_goTo(std::move(goTo)) {
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, Tr("Undo History")), 0, wxBOTTOM, 2);
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);
    // Laid out at once: the list never gets its own small best size, too
    // narrow for its scroll bar.
    Layout();
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
        const int row = event.GetSelection();
        if (row >= 0 && row != m_current && m_goTo) m_goTo(static_cast<std::size_t>(row));
    });
}

namespace {

// A step's name in the user's language: the names are the English texts
// the steps were given.
std::string Shown(const Phrase& name) { return Tr(name).utf8_string(); }

}  // namespace

void HistoryPanel::Follow(const UndoHistory& history) {
    // The map before every kept step, the steps done, then the undone ones
    // in the order a redo brings them back.
    std::vector<std::string> rows;
    rows.reserve(1 + history.UndoCount() + history.RedoCount());
    rows.push_back(Tr("Start").utf8_string());
    for (const Phrase& name : history.UndoSteps()) rows.push_back(Shown(name));
    for (auto it = history.RedoSteps().rbegin(); it != history.RedoSteps().rend(); ++it)
        rows.push_back(wxString::Format(Tr("%s (undone)"), wxString::FromUTF8(Shown(*it))).utf8_string());
    const int current = static_cast<int>(history.UndoCount());
    if (rows != m_rows) {
        const std::size_t common = std::min(rows.size(), m_rows.size());
        std::size_t same = 0;
        while (same < common && rows[same] == m_rows[same]) ++same;
        m_list->Freeze();
        while (m_list->GetCount() > same) m_list->Delete(m_list->GetCount() - 1);
        for (std::size_t i = same; i < rows.size(); ++i) m_list->Append(wxString::FromUTF8(rows[i]));
        m_list->Thaw();
        m_rows = std::move(rows);
        m_current = -1;
    }
    if (current != m_current) {
        m_current = current;
        m_list->SetSelection(current);
        m_list->EnsureVisible(current);
    }
}
