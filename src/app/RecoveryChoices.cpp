#include "app/RecoveryChoices.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "ui/Globals.h"
#include "ui/Translate.h"

RecoveryChoices::RecoveryChoices(wxWindow* parent, const std::vector<Row>& rows)
    : wxDialog(parent, wxID_ANY, g_messageboxTitle, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY,
                              wxString::Format(Tr("Maps with unsaved changes were kept when editors ended "
                                                  "unexpectedly (%zu copies).\nChoose for each copy whether to "
                                                  "recover it, discard it or keep it for later; one map can be "
                                                  "recovered into this window."),
                                               rows.size())),
             0, wxALL, 10);

    auto* list = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    auto* grid = new wxFlexGridSizer(6, 4, 12);
    grid->AddGrowableCol(0, 1);
    for (const char* heading : {N_("Map"), N_("Size"), N_("Copy written"), "", "", ""}) {
        auto* label = new wxStaticText(list, wxID_ANY, *heading ? Tr(heading) : wxString());
        label->SetFont(label->GetFont().Bold());
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        grid->Add(new wxStaticText(list, wxID_ANY, rows[row].name), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxStaticText(list, wxID_ANY, rows[row].size), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxStaticText(list, wxID_ANY, rows[row].when), 0, wxALIGN_CENTER_VERTICAL);
        // Each row's three buttons are a group of their own.
        Buttons buttons{new wxRadioButton(list, wxID_ANY, Tr("Recover"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
                        new wxRadioButton(list, wxID_ANY, Tr("Discard")),
                        new wxRadioButton(list, wxID_ANY, Tr("Later"))};
        buttons.later->SetValue(true);
        const std::pair<wxRadioButton*, Choice> each[] = {
            {buttons.recover, Choice::kRecover}, {buttons.discard, Choice::kDiscard}, {buttons.later, Choice::kLater}};
        for (const auto& [button, choice] : each) {
            button->Bind(wxEVT_RADIOBUTTON, [this, row, choice = choice](wxCommandEvent&) { OnRadio(row, choice); });
            grid->Add(button, 0, wxALIGN_CENTER_VERTICAL);
        }
        m_buttons.push_back(buttons);
    }
    list->SetSizer(grid);
    list->SetScrollRate(0, 10);
    // All rows are seen at once up to a dozen or so; more scroll.
    const wxSize whole = grid->CalcMin();
    const int rowHeight = whole.y / static_cast<int>(rows.size() + 1);
    const int shown = std::min(whole.y, 16 * rowHeight);
    list->SetMinSize(wxSize(whole.x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list), shown));
    top->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(this, wxID_OK);
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, 10);
    ok->SetDefault();
    SetSizerAndFit(top);
    CentreOnScreen();
}

std::vector<RecoveryChoices::Choice> RecoveryChoices::Choices() const {
    std::vector<Choice> choices;
    for (const Buttons& buttons : m_buttons) {
        choices.push_back(buttons.recover->GetValue()   ? Choice::kRecover
                          : buttons.discard->GetValue() ? Choice::kDiscard
                                                        : Choice::kLater);
    }
    return choices;
}

wxRadioButton* RecoveryChoices::Button(std::size_t row, Choice choice) const {
    const Buttons& buttons = m_buttons.at(row);
    return choice == Choice::kRecover ? buttons.recover : choice == Choice::kDiscard ? buttons.discard : buttons.later;
}

void RecoveryChoices::Choose(std::size_t row, Choice choice) {
    Button(row, choice)->SetValue(true);
    OnRadio(row, choice);
}

void RecoveryChoices::OnRadio(std::size_t row, Choice choice) {
    if (choice != Choice::kRecover) return;
    for (std::size_t other = 0; other < m_buttons.size(); ++other) {
        if (other != row && m_buttons[other].recover->GetValue()) m_buttons[other].later->SetValue(true);
    }
}
