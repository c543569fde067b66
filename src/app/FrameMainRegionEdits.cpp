// The commands on the cells the selection holds, or on the whole map: Fill
// Selection, Replace Tiles and Swap Armies. Each is one named step of the
// history, and tells its outcome in the status bar.

#include <string>

#include "app/FrameMain.h"
#include "canvas/DrawPanel.h"
#include "dialogs/DialogRegionEdits.h"
#include "edit/RegionEdits.h"
#include "palette/Page.h"
#include "ui/Translate.h"

void FrameMain::EvMenuClick_EditFillSelection(wxCommandEvent&) {
    if (!m_document.GetSelection().Exists()) return;
    const edit::EditCounts counts = m_document.FillSelection(GetSelectedPage()->GetCurrent());
    SetStatusText(Tr(edit::CountsPhrase(counts, "filled")), 0);
}

void FrameMain::EvMenuClick_EditReplaceTiles(wxCommandEvent&) {
    const Map& map = m_document.GetMap();
    const Element current = GetSelectedPage()->GetCurrent();
    // What to find: the tile under the pointer, on the layer of the current
    // tile, when the pointer is over the map.
    Element find = current;
    const int x = static_cast<int>(m_pointerTileX), y = static_cast<int>(m_pointerTileY);
    if (map.Contains(x, y)) find = current.IsForeground() ? map.GetForeground(x, y) : map.GetBackground(x, y);
    const bool inSelection = m_document.GetSelection().Exists();
    DialogReplaceTiles dialog(this, find, current, inSelection,
                              [this](const edit::ReplaceRule& rule) { return m_document.CountReplace(rule); });
    if (dialog.ShowModal() != wxID_OK) return;
    const edit::EditCounts counts = m_document.ReplaceTiles(dialog.Rule());
    SetStatusText(Tr(edit::CountsPhrase(counts, "replaced")), 0);
}

void FrameMain::EvMenuClick_MapSwapArmies(wxCommandEvent&) {
    DialogSwapArmies dialog(this, m_document.GetSelection().Exists());
    if (dialog.ShowModal() != wxID_OK || dialog.GetFirst() == dialog.GetSecond()) return;
    const edit::EditCounts counts = m_document.SwapArmies(dialog.GetFirst(), dialog.GetSecond());
    SetStatusText(Tr(edit::CountsPhrase(counts, "changed")), 0);
}
