// The floating selection, the clipboard and the transforms on the canvas.
// The selection itself (its states, the stamp, the erase, the transforms and
// the paste) belongs to the document and lives in the editing core
// (edit/Selection.h); the document reports what to repaint. These members
// call it and move the payload through the clipboard; the command
// identifiers of the paste and the transforms become the core's variants
// here (ui/Ids.h).

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include <wx/defs.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "canvas/CanvasHost.h"
#include "canvas/Clipboard.h"
#include "canvas/DrawPanel.h"
#include "io/ClipboardPayload.h"
#include "model/Progress.h"
#include "ui/FreedMemory.h"
#include "ui/Globals.h"
#include "ui/Ids.h"
#include "ui/ProgressWindow.h"
#include "ui/Translate.h"

namespace {

const char kOwnerSilent[] = BDS_TEXT("The program holding the clipboard does not answer. Nothing was pasted.");

// A stamped selection keeps the army's other HQs and labs while Shift is down
// at the moment of the stamp.
bool KeepOtherHeadquarters() { return wxGetMouseState().ShiftDown(); }

// A change of a selection of so many cells (before or after) frees enough
// to give back at once.
constexpr std::int64_t kLargeSelectionCells = 1000000;

std::int64_t SelectionCells(const edit::FloatingSelection& selection) {
    return selection.Exists() ? std::int64_t{selection.GetWidth()} * selection.GetHeight() : 0;
}

}  // namespace

template <class Change>
bool DrawPanel::ChangeSelection(Change change) {
    if (!m_host) return false;
    const std::int64_t before = SelectionCells(m_host->GetDocument().GetSelection());
    bool changed = false;
    {
        // Stamping or erasing a large piece takes a while: after a moment its
        // progress shows.
        ProgressWindow progress(wxGetTopLevelParent(this), Tr("Working..."), false);
        const ProgressScope scope(&progress, 0);
        changed = m_host->GetDocument().ChangeSelection(change);
    }
    // The floating map a large selection replaced, and what the change
    // built on the way, are freed.
    if (std::max(before, SelectionCells(m_host->GetDocument().GetSelection())) >= kLargeSelectionCells)
        ReturnFreedMemory();
    return changed;
}

bool DrawPanel::HasSelection() const { return m_host && m_host->GetDocument().GetSelection().Exists(); }

Rect DrawPanel::GetSelectionArea() const {
    if (!m_host) return {};
    return m_host->GetDocument().GetSelection().GetArea();
}

bool DrawPanel::SelectionExtent(Rect& cells) const {
    if (HasSelection()) {
        cells = GetSelectionArea();
        return true;
    }
    if (GetMode() != edit::Tool::Selection || !m_session.Dragging() || m_session.Preview().empty()) return false;
    cells = edit::CellBounds(m_session.Preview());
    return true;
}

bool DrawPanel::Select(int x, int y, int width, int height) {
    return ChangeSelection([&](edit::FloatingSelection& s) { return s.Select(x, y, width, height); });
}

bool DrawPanel::SetSelection() {
    return ChangeSelection([](edit::FloatingSelection& s) { return s.SetSelection(KeepOtherHeadquarters()); });
}

bool DrawPanel::EraseSelection() {
    return ChangeSelection([](edit::FloatingSelection& s) { return s.EraseSelection(); });
}

bool DrawPanel::EraseSelectionOnChange() {
    return ChangeSelection([](edit::FloatingSelection& s) { return s.EraseSelectionOnChange(); });
}

bool DrawPanel::DeleteUnits(int) {
    return ChangeSelection([](edit::FloatingSelection& s) { return s.DeleteUnits(); });
}

bool DrawPanel::CancelSelection(bool apply, bool erase) {
    return ChangeSelection(
        [&](edit::FloatingSelection& s) { return s.CancelSelection(apply, erase, KeepOtherHeadquarters()); });
}

bool DrawPanel::CutCopy(int id) {
    if (!HasSelection()) return false;
    // A cut whose clipboard cannot be opened erases nothing.
    if (!clipboard::PutMapPart(m_host->GetDocument().GetSelection().Snapshot())) return false;
    if (id == wxID_CUT) CancelSelection(false, true);
    return true;
}

bool DrawPanel::Paste(int id) {
    if (!m_host) return false;
    // An area of the largest size may not fit in memory: the paste is then
    // refused like a damaged one instead of ending the program.
    try {
        const auto paste = [&](const auto& source) {
            CancelSelection(true, false);
            SetMode(edit::Tool::Selection);
            // At the cell in the top-left corner of the visible area.
            const edit::Point<int> corner = GetView().Cell({0, 0});
            return ChangeSelection([&](edit::FloatingSelection& selection) {
                return selection.Paste(source, PasteLayersOfCommand(id), corner.x, corner.y);
            });
        };
        // This program's own area is pasted as it is, sharing its cells.
        edit::SelectionArea own;
        if (clipboard::ReadOwnMapPart(own)) return paste(own);
        io::ClipboardPayload payload;
        switch (clipboard::ReadMapPart(payload, this)) {
            case clipboard::ReadOutcome::kRead: break;
            case clipboard::ReadOutcome::kNoAnswer:
                wxMessageBox(Tr(kOwnerSilent), g_messageboxTitle, wxOK | wxICON_ERROR);
                return false;
            default: return false;  // nothing changes, the current selection stays
        }
        return paste(payload);
    } catch (const std::bad_alloc&) {
        wxBell();
        return false;
    }
}

bool DrawPanel::SelectAll(int) {
    if (!m_host) return false;
    SetMode(edit::Tool::Selection);  // applies any current selection
    return ChangeSelection([](edit::FloatingSelection& selection) { return selection.SelectAll(); });
}

bool DrawPanel::Flip(int id) {
    return ChangeSelection([&](edit::FloatingSelection& selection) { return selection.Flip(FlipAxisOfCommand(id)); });
}

bool DrawPanel::Rotate(int id) {
    return ChangeSelection([&](edit::FloatingSelection& selection) { return selection.Rotate(TurnOfCommand(id)); });
}
