#include "dialogs/DialogRegionEdits.h"

#include <algorithm>
#include <string>
#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/DialogLayout.h"
#include "model/TileCodes.h"
#include "model/TileNames.h"
#include "ui/Translate.h"

namespace {

wxChoice* TileChoice(wxWindow* parent, const std::vector<Element>& tiles, Element chosen) {
    wxArrayString names;
    for (const Element tile : tiles) names.Add(Tr(tile::NamePhrase(tile)));
    wxChoice* choice = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, names);
    choice->SetSelection(edit::ReplaceableIndex(tiles, chosen));
    return choice;
}

wxString ScopeText(bool inSelection) { return inSelection ? Tr("In the selection") : Tr("On the whole map"); }

// The labelled rows, then the notes, then OK and Cancel.
void Arrange(wxDialog* dialog, const std::vector<std::pair<const char*, wxWindow*>>& rows,
             const std::vector<wxWindow*>& notes) {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    for (const auto& [label, control] : rows) {
        grid->Add(new wxStaticText(dialog, wxID_ANY, Tr(label)), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 1, wxEXPAND);
    }
    top->Add(grid, 0, wxEXPAND | wxALL, 10);
    for (wxWindow* note : notes) top->Add(note, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = new wxButton(dialog, wxID_OK, Tr("OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(dialog, wxID_CANCEL, Tr("Cancel")));
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, 10);
    top->SetMinSize(wxSize(TitleRoom(*dialog), -1));
    dialog->SetSizerAndFit(top);
    dialog->CentreOnParent();
}

}  // namespace

DialogReplaceTiles::DialogReplaceTiles(wxWindow* parent, Element find, Element with, bool inSelection,
                                       std::function<std::size_t(const edit::ReplaceRule&)> count)
    : wxDialog(parent, wxID_ANY, Tr("Replace Tiles")), m_tiles(edit::ReplaceableTiles()), m_countOf(std::move(count)) {
    m_find = TileChoice(this, m_tiles, find);
    m_with = TileChoice(this, m_tiles, with);
    m_anyArmy = new wxCheckBox(this, wxID_ANY, Tr("&Any army (each cell keeps its army)"));
    m_scope = new wxStaticText(this, wxID_ANY, ScopeText(inSelection));
    m_count = new wxStaticText(this, wxID_ANY, "");
    Arrange(this, {{N_("&Find:"), m_find}, {N_("&Replace with:"), m_with}}, {m_anyArmy, m_scope, m_count});
    m_find->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowCount(); });
    m_with->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowCount(); });
    m_anyArmy->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ShowCount(); });
    ShowCount();
}

edit::ReplaceRule DialogReplaceTiles::Rule() const {
    edit::ReplaceRule rule;
    rule.find = m_tiles[static_cast<std::size_t>(std::max(0, m_find->GetSelection()))];
    rule.with = m_tiles[static_cast<std::size_t>(std::max(0, m_with->GetSelection()))];
    rule.anyArmy = m_anyArmy->GetValue();
    return rule;
}

void DialogReplaceTiles::ShowCount() {
    const std::size_t cells = m_countOf ? m_countOf(Rule()) : 0;
    m_count->SetLabel(cells == 1 ? Tr("1 cell will change") : wxString::Format(Tr("%zu cells will change"), cells));
    Layout();
}

DialogSwapArmies::DialogSwapArmies(wxWindow* parent, bool inSelection) : wxDialog(parent, wxID_ANY, Tr("Swap Armies")) {
    wxArrayString names;
    for (int army = 0; army < codes::kNeutral; ++army) names.Add(wxString::FromUTF8(tile::ArmyName(army)));
    m_first = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, names);
    m_second = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, names);
    m_first->SetSelection(0);
    m_second->SetSelection(1);
    m_scope = new wxStaticText(this, wxID_ANY, ScopeText(inSelection));
    Arrange(this, {{N_("&Exchange:"), m_first}, {N_("&With:"), m_second}}, {m_scope});
    m_first->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowChoice(); });
    m_second->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowChoice(); });
}

int DialogSwapArmies::GetFirst() const { return m_first->GetSelection(); }
int DialogSwapArmies::GetSecond() const { return m_second->GetSelection(); }

void DialogSwapArmies::ShowChoice() {
    // Exchanging an army with itself changes nothing.
    if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(GetFirst() != GetSecond());
}
