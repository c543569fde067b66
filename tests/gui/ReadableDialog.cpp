#include "ReadableDialog.h"

#include <cstddef>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

// The part of a control that shows something: a label's text where its
// alignment puts it, the whole window of any other control.
wxRect InkRect(wxWindow* window) {
    const wxRect r = window->GetRect();
    if (!wxDynamicCast(window, wxStaticText)) return r;
    wxClientDC dc(window);
    dc.SetFont(window->GetFont());
    const wxSize text = dc.GetMultiLineTextExtent(wxControl::RemoveMnemonics(window->GetLabel()));
    const long style = window->GetWindowStyle();
    int x = r.x;
    if (style & wxALIGN_CENTRE_HORIZONTAL)
        x = r.x + (r.width - text.x) / 2;
    else if (style & wxALIGN_RIGHT)
        x = r.GetRight() + 1 - text.x;
    return wxRect(x, r.y, text.x, text.y);
}

// Every control of a dialog shows its whole text: a label, check box, radio
// button or button is at least as large as its text needs, no control
// reaches beyond the client area, and no two controls overlap (group boxes
// and lines are frames around or between the others).
void ExpectReadable(wxDialog* dialog) {
    const wxSize client = dialog->GetClientSize();
    std::vector<wxWindow*> controls;
    for (wxWindow* child : dialog->GetChildren()) {
        if (!child->IsShown()) continue;
        const wxRect r = child->GetRect();
        EXPECT_TRUE(wxRect(client).Contains(r))
            << dialog->GetTitle() << ": " << child->GetLabel() << " at " << r.x << "," << r.y << " " << r.width << "x"
            << r.height << " leaves the client area " << client.x << "x" << client.y;
        if (wxDynamicCast(child, wxStaticBox) || wxDynamicCast(child, wxStaticLine)) continue;
        if (wxDynamicCast(child, wxButton)) {
            // The theme pads buttons generously; the text itself must fit.
            const wxSize text = child->GetTextExtent(wxStripMenuCodes(child->GetLabel()));
            EXPECT_GE(r.width, text.x + 8) << dialog->GetTitle() << ": \"" << child->GetLabel() << "\" is cut";
            EXPECT_GE(r.height, text.y + 4) << dialog->GetTitle() << ": \"" << child->GetLabel() << "\" is cut";
        } else if (wxDynamicCast(child, wxRadioButton) || wxDynamicCast(child, wxCheckBox)) {
            // Radio buttons and check boxes on 20-pixel rows: the whole
            // text, and a height that holds it.
            const wxSize text = child->GetTextExtent(child->GetLabel());
            EXPECT_GE(r.width, child->GetBestSize().x)
                << dialog->GetTitle() << ": \"" << child->GetLabel() << "\" is cut";
            EXPECT_GE(r.height, text.y) << dialog->GetTitle() << ": \"" << child->GetLabel() << "\" is cut";
        } else if (wxDynamicCast(child, wxStaticText)) {
            const wxSize best = child->GetBestSize();
            EXPECT_GE(r.width, best.x) << dialog->GetTitle() << ": \"" << child->GetLabel() << "\" is cut";
            EXPECT_GE(r.height, best.y) << dialog->GetTitle() << ": \"" << child->GetLabel() << "\" is cut";
        }
        controls.push_back(child);
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(InkRect(controls[i]).Intersects(InkRect(controls[j])))
                << dialog->GetTitle() << ": \"" << controls[i]->GetLabel() << "\" overlaps \""
                << controls[j]->GetLabel() << "\"";
}
