#pragma once
// The question at start about several recovery copies at once: one row per
// copy with the map's name, its size and when the copy was written, and for
// each a choice of Recover, Discard or Later. Only one map can go into the
// window, so choosing Recover for one copy turns any other Recover into
// Later. Cancel (or Escape, or the close box) keeps every copy for later.

#include <vector>

#include <wx/dialog.h>
#include <wx/string.h>

class wxRadioButton;

class RecoveryChoices : public wxDialog {
public:
    enum class Choice { kRecover, kDiscard, kLater };
    struct Row {
        wxString name;  // the map's file name, or "[untitled]"
        wxString size;  // width x height in cells
        wxString when;  // the time the copy was written
    };

    RecoveryChoices(wxWindow* parent, const std::vector<Row>& rows);

    std::size_t RowCount() const { return m_buttons.size(); }
    // The choices as they stand; every copy Later until the user chose.
    std::vector<Choice> Choices() const;
    // Chooses for a row as a click on its button does.
    void Choose(std::size_t row, Choice choice);
    // The button of a row's choice (for the window tests).
    wxRadioButton* Button(std::size_t row, Choice choice) const;

private:
    void OnRadio(std::size_t row, Choice choice);

    struct Buttons {
        wxRadioButton* recover;
        wxRadioButton* discard;
        wxRadioButton* later;
    };
    std::vector<Buttons> m_buttons;
};
