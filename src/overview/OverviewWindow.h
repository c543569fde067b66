#pragma once
// The overview: a panel of the main window with the whole map as a
// miniature, scaled to fit the panel whatever its shape, and a rectangle
// for the part the canvas shows. Clicking or dragging in it scrolls the
// canvas there. It exists only while it is shown: hidden, it keeps no
// picture and hears of no change. The main window gives it its place.

#include <vector>

#include <wx/panel.h>

#include "model/Rect.h"
#include "render/Overview.h"

class OverviewHost;

class OverviewWindow : public wxPanel {
public:
    OverviewWindow(wxWindow* parent, OverviewHost* host);

    // The document's changes: the whole map replaced, or some cells changed.
    void MapReplaced();
    void CellsChanged(const std::vector<Rect>& cells);
    // The canvas scrolled or changed size.
    void ViewChanged();

    // The miniature, the window that shows it (inside the black room below
    // the panel's title), and where it marks the canvas's view (in its
    // pixels).
    const render::Overview& GetOverview() const { return m_overview; }
    wxWindow* GetPicture() const { return m_picture; }
    Rect GetViewMark() const { return m_view; }

private:
    void EvPaint_Picture(wxPaintEvent& event);
    void EvMouse_Picture(wxMouseEvent& event);
    // Where the rectangle of the canvas's view is drawn, with its outline.
    static wxRect MarkArea(const Rect& view);
    // The miniature built again when the panel's size calls for another
    // scale, and placed in the panel's middle.
    void FitPanel(bool rebuild);

    OverviewHost* m_host;
    render::Overview m_overview;
    wxWindow* m_room = nullptr;  // below the title, the miniature in its middle
    wxWindow* m_picture = nullptr;
    Rect m_view;
};
