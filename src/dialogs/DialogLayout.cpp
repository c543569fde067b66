/*
 * Adjusts a dialog's recorded controls to the room the toolkit needs. Apply describes each window
 * as a plain measured rectangle, lets FitDialog compute the new rectangles and the client size,
 * and then moves the real windows.
 */
#include "dialogs/DialogLayout.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

#include "layout/DialogFit.h"

void FixedLayout::Apply(wxDialog* dialog, const wxSize& client) const {
    std::vector<layout::DialogControl> controls;
    for (const auto& [window, fixed] : m_items) {
        layout::DialogControl c;
        c.fixed = {fixed.x, fixed.y, fixed.width, fixed.height};
        // Frames and lines are marked by kind and not measured, so their best size makes no
        // demands on the layout.
        if (wxDynamicCast(window, wxStaticBox)) {
            c.kind = layout::DialogControl::kFrame;
        } else if (wxDynamicCast(window, wxStaticLine)) {
            c.kind = layout::DialogControl::kLine;
        } else {
            const wxSize best = window->GetBestSize();
            // A button's best width is the platform's usual button width;
            // the fixed widths hold their labels, and only the height (the
            // theme's padding) needs the room.
            c.needWidth = wxDynamicCast(window, wxButton) ? 0 : best.x;
            c.needHeight = best.y;
            c.boxed = wxDynamicCast(window, wxTextCtrl) || wxDynamicCast(window, wxSpinCtrl) ||
                      wxDynamicCast(window, wxComboBox) || wxDynamicCast(window, wxButton);
        }
        // One entry is pushed per recorded item, in order, because the results are matched back to
        // the windows by index.
        controls.push_back(c);
    }
    const layout::DialogFitResult fit = layout::FitDialog(controls, client.x, client.y);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Rect& r = fit.rects[i];
        m_items[i].first->SetSize(r.x, r.y, r.width, r.height);
    }
    dialog->SetClientSize(fit.clientWidth, fit.clientHeight);
}
