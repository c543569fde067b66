#pragma once
// A window's default look (its font and colours) as the theme gives it,
// held between theme changes: every drawing context made for a window asks
// for it, and the theme answers slowly, while a drag over the canvas paints
// the window at every frame. A window answers GetDefaultAttributes through
// Get and lets Follow forget the held look when its theme or style changes.

#include <optional>

#include <wx/event.h>
#include <wx/window.h>

class ThemeLook {
public:
    void Follow(wxWindow& window) {
        window.Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
            m_held.reset();
            event.Skip();
        });
    }

    // The held look, asked of `ask` (the toolkit's answer) the first time.
    template <class Ask>
    wxVisualAttributes Get(Ask ask) const {
        if (!m_held) m_held = ask();
        return *m_held;
    }

private:
    mutable std::optional<wxVisualAttributes> m_held;
};
