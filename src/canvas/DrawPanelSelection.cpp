// The floating selection, the clipboard and the transforms. For now a
// selection can be lifted, stamped back and dropped; the clipboard and the
// transforms replace these simple versions. The map work itself (lifting,
// stamping, erasing an area) is the document's.

#include "canvas/CanvasHost.h"
#include "canvas/DrawPanel.h"
#include "model/Preferences.h"

bool DrawPanel::Select(int x, int y, int width, int height) {
    if (!m_host) return false;
    m_selection = m_host->GetDocument().CopyArea({x, y, width, height});
    m_selectionX = m_lastSelectionX = x;
    m_selectionY = m_lastSelectionY = y;
    m_selectionWidth = width;
    m_selectionHeight = height;
    m_selectionInPlace = true;
    return true;
}

bool DrawPanel::FloatSelectionAt(int x, int y) {
    RefreshSelection(2);
    m_selectionExists = true;
    m_selectionInPlace = false;
    m_selectionX = x;
    m_selectionY = y;
    RefreshSelection(2);
    return true;
}

bool DrawPanel::SetSelection() {
    if (!m_host) return false;
    m_host->GetDocument().Stamp(m_selection, m_selectionX, m_selectionY);
    return true;
}

bool DrawPanel::EraseSelection() {
    if (!m_host) return false;
    doc::Document& document = m_host->GetDocument();
    document.AddUndoPoint();
    document.EraseArea({m_selectionX, m_selectionY, m_selectionWidth, m_selectionHeight},
                       Element(g_infoDefaultTerrain));
    m_selectionInPlace = false;
    return true;
}

bool DrawPanel::EraseSelectionOnChange() {
    if (m_selectionInPlace) EraseSelection();
    m_selectionInPlace = false;
    return true;
}

bool DrawPanel::CancelSelection(bool apply, bool erase) {
    if (!m_selectionExists) return false;
    // Applying a lifted selection has nothing to stamp: the map still holds
    // its tiles. Only a selection that is not applied may erase its source.
    if (apply) {
        if (!m_selectionInPlace) SetSelection();
    } else if (erase) {
        EraseSelectionOnChange();
    }
    RefreshSelection(2);
    m_selectionExists = false;
    m_selectionInPlace = false;
    return true;
}

bool DrawPanel::DeleteUnits(int) { return m_selectionExists && false; }
bool DrawPanel::CutCopy(int) { return false; }
bool DrawPanel::Paste(int) { return false; }
bool DrawPanel::SelectAll(int) { return false; }
bool DrawPanel::Flip(int) { return false; }
bool DrawPanel::Rotate(int) { return false; }
