#pragma once
// The undo history as a panel of the main window: a row per step with what
// it did, the first row for the map before them, the current step marked.
// Clicking a row goes back or forward to that step; the steps after it stay
// redoable until the next edit. The rows follow the history when the window
// is idle, so that drawing costs the panel nothing.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <wx/panel.h>

class UndoHistory;
class wxListBox;

class HistoryPanel : public wxPanel {
public:
    // `goTo` is asked to put the history at a row: the number of steps that
    // stand on the undo list there.
    HistoryPanel(wxWindow* parent, std::function<void(std::size_t)> goTo);

    // Shows the steps of `history`; rewrites only what changed.
    void Follow(const UndoHistory& history);

    // The rows as shown, and the current one.
    wxListBox* GetList() const { return m_list; }

private:
    std::function<void(std::size_t)> m_goTo;
    wxListBox* m_list = nullptr;
    std::vector<std::string> m_rows;
    int m_current = -1;
};
