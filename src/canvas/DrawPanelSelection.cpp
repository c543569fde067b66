// The floating selection, the clipboard and the transforms on the canvas.
// The selection itself (its states, the stamp, the erase, the transforms and
// the paste) lives in the editing core (edit/Selection.h); these members call
// it, repaint what it reports and move the payload through the clipboard.

#include <cstdint>
#include <vector>

#include <wx/defs.h>

#include "canvas/Clipboard.h"
#include "canvas/DrawPanel.h"
#include "edit/Shapes.h"
#include "io/ClipboardPayload.h"

bool DrawPanel::Select(int x, int y, int width, int height) {
    m_selection.Select(x, y, width, height);
    RefreshSelectionChanges();
    return true;
}

bool DrawPanel::SetSelection() {
    m_selection.SetSelection();
    RefreshSelectionChanges();
    return true;
}

bool DrawPanel::EraseSelection() {
    m_selection.EraseSelection();
    RefreshSelectionChanges();
    return true;
}

bool DrawPanel::EraseSelectionOnChange() {
    m_selection.EraseSelectionOnChange();
    RefreshSelectionChanges();
    return true;
}

bool DrawPanel::DeleteUnits(int) {
    const bool done = m_selection.DeleteUnits();
    RefreshSelectionChanges();
    return done;
}

bool DrawPanel::CancelSelection(bool apply, bool erase) {
    const bool done = m_selection.CancelSelection(apply, erase);
    RefreshSelectionChanges();
    return done;
}

bool DrawPanel::CutCopy(int id) {
    if (!m_selection.Exists()) return false;
    // A cut whose clipboard cannot be opened erases nothing.
    if (!clipboard::PutMapPart(m_selection.EncodePayload())) return false;
    if (id == wxID_CUT) CancelSelection(false, true);
    return true;
}

bool DrawPanel::Paste(int id) {
    std::vector<std::uint8_t> bytes;
    if (!clipboard::GetMapPart(bytes)) return false;
    const auto payload = io::DecodeClipboardPayload(bytes);
    if (!payload) return false;  // nothing changes, the current selection stays
    bytes = std::vector<std::uint8_t>();
    CancelSelection(true, false);
    SetMode(edit::kModeSelection);
    // At the cell in the top-left corner of the visible area.
    int vx = 0, vy = 0;
    CalcUnscrolledPosition(0, 0, &vx, &vy);
    m_selection.Paste(*payload, id, vx / 16, vy / 16);
    RefreshSelectionChanges();
    return true;
}

bool DrawPanel::SelectAll(int) {
    SetMode(edit::kModeSelection);  // applies any current selection
    m_selection.SelectAll();
    RefreshSelectionChanges();
    return true;
}

bool DrawPanel::Flip(int id) {
    const bool done = m_selection.Flip(id);
    RefreshSelectionChanges();
    return done;
}

bool DrawPanel::Rotate(int id) {
    const bool done = m_selection.Rotate(id);
    RefreshSelectionChanges();
    return done;
}
