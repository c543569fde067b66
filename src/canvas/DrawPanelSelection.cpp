// The floating selection, the clipboard and the transforms. For now a
// selection can be lifted, stamped back and dropped; the clipboard and the
// transforms replace these simple versions.

#include "app/FrameMain.h"
#include "canvas/DrawPanel.h"
#include "model/Preferences.h"

bool DrawPanel::Select(int x, int y, int width, int height) {
    const Map& map = m_frame->m_map;
    m_selection = Map(width, height);
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            m_selection.SetBackground(i, j, map.GetBackground(x + i, y + j), false);
            m_selection.SetBackgroundDraw(i, j, map.GetBackgroundDraw(x + i, y + j));
            m_selection.SetForeground(i, j, map.GetForeground(x + i, y + j));
        }
    }
    m_selectionX = m_lastSelectionX = x;
    m_selectionY = m_lastSelectionY = y;
    m_selectionWidth = width;
    m_selectionHeight = height;
    m_selectionInPlace = true;
    return true;
}

bool DrawPanel::SetSelection() {
    for (int i = 0; i < m_selectionWidth; ++i) {
        for (int j = 0; j < m_selectionHeight; ++j) {
            SetElement(m_selectionX + i, m_selectionY + j, m_selection.GetBackground(i, j), false, false);
            SetElement(m_selectionX + i, m_selectionY + j, m_selection.GetForeground(i, j), false, false);
        }
    }
    return true;
}

bool DrawPanel::EraseSelection() {
    m_frame->AddUndoPoint();
    for (int i = 0; i < m_selectionWidth; ++i) {
        for (int j = 0; j < m_selectionHeight; ++j) {
            SetElement(m_selectionX + i, m_selectionY + j, Element(g_infoDefaultTerrain), false, false);
            SetElement(m_selectionX + i, m_selectionY + j, Element(Element::kNoUnit), false, false);
        }
    }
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
