#pragma once
// The dialogs' fixed layouts. Each control is created at its fixed position
// and recorded here with its fixed rectangle; at the end the layout grows
// where the toolkit's controls need more room than the fixed rows give them
// (layout/DialogFit.h) and sets the dialog's client size.

#include <utility>
#include <vector>

#include <wx/dialog.h>
#include <wx/gdicmn.h>

// The fixed heights of controls that the layouts leave to the toolkit: the
// rows of fields are 25 pixels apart, those of radio buttons and check boxes
// 20 pixels.
constexpr int kFieldHeight = 25;
constexpr int kRadioHeight = 20;

// The least client width at which the window manager shows the dialog's
// title whole, beside the window's icon and buttons.
int TitleRoom(const wxDialog& dialog);

class FixedLayout {
public:
    // Records `window` at `fixed` (a width or height of -1: the control's
    // natural size) and returns it.
    template <class W>
    W* Add(W* window, const wxRect& fixed) {
        m_items.emplace_back(window, fixed);
        return window;
    }

    // Moves and sizes every recorded control and gives `dialog` the client
    // size `client`, grown as the controls need.
    void Apply(wxDialog* dialog, const wxSize& client) const;

private:
    std::vector<std::pair<wxWindow*, wxRect>> m_items;
};
