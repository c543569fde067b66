#include "dialogs/DialogLayout.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

#include "layout/DialogFit.h"

namespace {

// The width a button needs for its label, without the platform's least
// button width.
int LabelWidth(wxWindow& button) {
    const long style = button.GetWindowStyleFlag();
    button.SetWindowStyleFlag(style | wxBU_EXACTFIT);
    button.InvalidateBestSize();
    const int width = button.GetBestSize().x;
    button.SetWindowStyleFlag(style);
    button.InvalidateBestSize();
    return width;
}

}  // namespace

// The width the window manager's title bar needs besides the title: the
// window's icon and its buttons.
constexpr int kTitleBarControls = 100;

int TitleRoom(const wxDialog& dialog) {
    const wxString title = dialog.GetTitle();
    if (title.empty()) return 0;
    // The title bar's bold face, measured as the toolkit's.
    const wxFont bold = dialog.GetFont().Bold();
    int width = 0;
    dialog.GetTextExtent(title, &width, nullptr, nullptr, nullptr, &bold);
    return width + kTitleBarControls;
}

void FixedLayout::Apply(wxDialog* dialog, const wxSize& client) const {
    std::vector<layout::DialogControl> controls;
    for (const auto& [window, fixed] : m_items) {
        layout::DialogControl c;
        c.fixed = {fixed.x, fixed.y, fixed.width, fixed.height};
        if (wxDynamicCast(window, wxStaticBox)) {
            c.kind = layout::DialogControl::kFrame;
        } else if (wxDynamicCast(window, wxStaticLine)) {
            c.kind = layout::DialogControl::kLine;
        } else {
            const wxSize best = window->GetBestSize();
            // A button's best width is at least the platform's usual button
            // width; the fixed widths hold the English labels, and a label
            // needs only its own width.
            c.needWidth = wxDynamicCast(window, wxButton) ? LabelWidth(*window) : best.x;
            c.needHeight = best.y;
            c.boxed = wxDynamicCast(window, wxTextCtrl) || wxDynamicCast(window, wxSpinCtrl) ||
                      wxDynamicCast(window, wxComboBox) || wxDynamicCast(window, wxButton);
        }
        controls.push_back(c);
    }
    const layout::DialogFitResult fit = layout::FitDialog(controls, client.x, client.y, TitleRoom(*dialog));
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Rect& r = fit.rects[i];
        m_items[i].first->SetSize(r.x, r.y, r.width, r.height);
    }
    dialog->SetClientSize(fit.clientWidth, fit.clientHeight);
}
