#include "doc/Document.h"
#include "model/Translatable.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace doc {

Element FillTile(FillTerrain terrain) {
    static_assert(std::size(codes::kFillTerrains) == static_cast<std::size_t>(FillTerrain::Roads) + 1,
                  "a fill terrain for each of the table");
    const auto index = static_cast<std::size_t>(terrain);
    return Element(index < std::size(codes::kFillTerrains) ? codes::kFillTerrains[index] : codes::kSea, kMapTypeNative);
}

Document::Document(Map map, std::function<int()> undoLimit)
    : m_map(std::move(map)),
      m_undoLimit(std::move(undoLimit)),
      m_selection(m_map, {[this] { AddUndoPoint(BDS_TEXT("Selection")); }}) {}

// Null and already registered pointers are ignored, so a listener is told once per change. The
// list does not own its listeners; they must be removed before they are destroyed.
void Document::AddListener(DocumentListener* listener) {
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void Document::RemoveListener(DocumentListener* listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

// The selection keeps its own copy of the mode. Clearing m_action stops a drawing action begun in
// the old mode from running on in the new one.
void Document::SetSymmetry(edit::Symmetry mode) {
    m_symmetry = mode;
    m_selection.SetSymmetry(mode);
    m_action.Clear();
}

void Document::AddUndoPoint(Phrase name) {
    m_action.Clear();
    if (m_history.AddUndoPoint(m_map, m_undoLimit ? m_undoLimit() : 0, std::move(name))) m_forgotten = true;
    NotifyHistory();
}

bool Document::GoToStep(std::size_t undoSteps) {
    bool moved = false;
    while (m_history.UndoCount() > undoSteps && Undo()) moved = true;
    while (m_history.UndoCount() < undoSteps && Redo()) moved = true;
    return moved;
}

// The selection is dropped after the history has succeeded, so an undo with nothing to go back to
// returns false, leaves the selection alone and tells no one.
bool Document::Undo() {
    if (!m_history.Undo(m_map)) return false;
    DropSelection();
    NotifyHistory();
    NotifyReplaced();
    return true;
}

bool Document::AbandonStep() {
    if (!m_history.Abandon(m_map)) return false;
    m_action.Clear();
    DropSelection();
    NotifyHistory();
    NotifyReplaced();
    return true;
}

bool Document::Redo() {
    if (!m_history.Redo(m_map)) return false;
    DropSelection();
    NotifyHistory();
    NotifyReplaced();
    return true;
}

bool Document::PlaceTile(int x, int y, Element tile, edit::Placement how) {
    edit::TileSetter setter(m_map);
    const bool changed = m_symmetry == edit::Symmetry::None
                             ? setter.Place(x, y, tile, how)
                             : m_action.PlaceWithImages(setter, m_symmetry, x, y, tile, how);
    Notify(setter);
    return changed;
}

// Piece coordinates start at 0: for an area at (5, 7), piece cell (2, 1) comes from map cell (7,
// 8).
Map Document::CopyArea(const Rect& area) const {
    Map piece(area.width, area.height);
    for (int i = 0; i < area.width; ++i) {
        for (int j = 0; j < area.height; ++j) {
            piece.SetBackground(i, j, m_map.GetBackground(area.x + i, area.y + j), false);
            // The draw value is copied as well, so the piece keeps what the map holds for this
            // cell.
            piece.SetBackgroundDraw(i, j, m_map.GetBackgroundDraw(area.x + i, area.y + j));
            piece.SetForeground(i, j, m_map.GetForeground(area.x + i, area.y + j));
        }
    }
    piece.SetDirty(false);
    return piece;
}

void Document::Stamp(const Map& piece, int x, int y) {
    edit::TileSetter setter(m_map);
    {
        // One derivation of the stamped area at the end, not one per cell.
        const Map::BulkEdit bulk(m_map);
        for (int i = 0; i < piece.GetWidth(); ++i) {
            for (int j = 0; j < piece.GetHeight(); ++j) {
                setter.Place(x + i, y + j, piece.GetBackground(i, j));
                setter.Place(x + i, y + j, piece.GetForeground(i, j));
            }
        }
    }
    Notify(setter);
}

void Document::EraseArea(const Rect& area, Element terrain) {
    edit::TileSetter setter(m_map);
    {
        const Map::BulkEdit bulk(m_map);
        for (int i = 0; i < area.width; ++i) {
            for (int j = 0; j < area.height; ++j) {
                setter.Place(area.x + i, area.y + j, terrain);
                setter.Place(area.x + i, area.y + j, Element(codes::kNoUnit));
            }
        }
    }
    Notify(setter);
}

void Document::Fill(Element tile) {
    AddUndoPoint(BDS_TEXT("Fill"));
    m_map.Fill(tile);
    NotifyCells({Rect{0, 0, m_map.GetWidth(), m_map.GetHeight()}});
}

void Document::DeleteAllUnits() {
    AddUndoPoint(BDS_TEXT("Delete All Units"));
    m_map.ClearUnits();
    NotifyCells({Rect{0, 0, m_map.GetWidth(), m_map.GetHeight()}});
}

void Document::TakeOver(Map edited, Phrase name) {
    AddUndoPoint(std::move(name));
    m_map = std::move(edited);
    NotifyReplaced();
}

bool Document::SelectionScope(edit::Region& cells) {
    if (!m_selection.Exists()) return false;
    if (!m_selection.InPlace()) {
        cells = m_selection.HeldCells();
        ChangeSelection([](edit::FloatingSelection& s) { return s.CancelSelection(true, false); });
        return true;
    }
    cells = m_selection.HeldCells();
    return true;
}

void Document::Reselect(const edit::Region& cells) {
    ChangeSelection([&](edit::FloatingSelection& s) {
        if (s.Exists()) s.CancelSelection(false, false);
        return s.SelectCells(cells);
    });
}

edit::EditCounts Document::FillSelection(Element tile, edit::Placement how) {
    edit::EditCounts counts;
    edit::Region cells;
    if (!SelectionScope(cells)) return counts;
    AddUndoPoint(BDS_TEXT("Fill Selection"));
    PlaceTiles(cells, tile, how, Report::Bounds);
    cells.ForEach([&](int x, int y) {
        ++counts.matched;
        const bool holds =
            tile.IsForeground() ? m_map.GetForeground(x, y) == tile : edit::SameTile(m_map.GetBackground(x, y), tile);
        if (holds) {
            ++counts.changed;
            return;
        }
        if (counts.refused++ > 0) return;
        const Refusal why = m_map.WhyRefused(x, y, tile, false);
        counts.firstRefusal = why == Refusal::None ? Refusal::NotPlaceable : why;
        counts.refusedTile = tile;
        counts.refusedGround = m_map.GetBackground(x, y);
    });
    Reselect(cells);
    return counts;
}

std::size_t Document::CountReplace(const edit::ReplaceRule& rule) const {
    if (!m_selection.Exists()) return edit::CountReplace(m_map, nullptr, rule);
    const edit::Region cells = m_selection.HeldCells();
    if (m_selection.InPlace()) return edit::CountReplace(m_map, &cells, rule);
    // A floating selection is stamped before the replace: its own tiles are
    // the ones the replace meets.
    const Map& floating = m_selection.GetFloating();
    const int x0 = m_selection.GetX(), y0 = m_selection.GetY();
    const bool units = rule.find.IsForeground();
    std::size_t count = 0;
    cells.ForEach([&](int x, int y) {
        const Element tile = units ? floating.GetForeground(x - x0, y - y0) : floating.GetBackground(x - x0, y - y0);
        if (rule.For(tile) != tile) ++count;
    });
    return count;
}

edit::EditCounts Document::ReplaceTiles(const edit::ReplaceRule& rule) {
    edit::Region cells;
    const bool scoped = SelectionScope(cells);
    AddUndoPoint(BDS_TEXT("Replace Tiles"));
    edit::TileSetter setter(m_map, edit::TileSetter::Collect::BoundsOnly);
    const edit::EditCounts counts = edit::ReplaceTiles(setter, scoped ? &cells : nullptr, rule);
    Notify(setter);
    if (scoped) Reselect(cells);
    return counts;
}

edit::EditCounts Document::SwapArmies(int a, int b) {
    edit::Region cells;
    const bool scoped = SelectionScope(cells);
    AddUndoPoint(BDS_TEXT("Swap Armies"));
    edit::TileSetter setter(m_map, edit::TileSetter::Collect::BoundsOnly);
    const edit::EditCounts counts = edit::SwapArmies(setter, scoped ? &cells : nullptr, a, b);
    Notify(setter);
    if (scoped) Reselect(cells);
    return counts;
}

// Unlike Open, this leaves the dirty flag as the new map brings it and ends without a file name.
void Document::Reset(Map map) {
    DropSelection();
    m_history.Clear();
    m_fileName.clear();
    m_map = std::move(map);
    NotifyHistory();
    NotifyReplaced();
}

void Document::Open(Map map, std::string fileName) {
    DropSelection();
    m_map = std::move(map);
    m_map.SetDirty(false);
    m_fileName = std::move(fileName);
    m_history.Clear();
    NotifyHistory();
    NotifyReplaced();
}

// The states in the history no longer match the file just written, so they are marked modified;
// undoing to one then shows unsaved changes.
void Document::MarkSaved(std::string fileName) {
    m_fileName = std::move(fileName);
    m_history.MarkAllModified();
    m_map.SetDirty(false);
}

// Adds no undo point and keeps the history and file name.
void Document::Replace(Map map) {
    m_action.Clear();
    m_map = std::move(map);
    NotifyReplaced();
}

// Cancelling can alter cells, so the ones the selection reports are passed on; an empty list is
// dropped by NotifyCells.
void Document::DropSelection() {
    m_action.Clear();
    m_selection.CancelSelection(false, false);
    NotifyCells(m_selection.TakeChanged());
}

void Document::Notify(edit::TileSetter& setter) {
    // Without a list of rectangles the setter's bounds stand in as a single one; a width or height
    // of zero means there is nothing to report.
    if (setter.Invalidated().empty()) {
        const Rect bounds = setter.InvalidatedBounds();
        if (bounds.width > 0 && bounds.height > 0) NotifyCells({bounds});
        return;
    }
    NotifyCells(setter.Invalidated());
}

// A listener may add or remove listeners while it is told; the copy keeps
// the loop sound.
void Document::NotifyCells(const std::vector<Rect>& cells) {
    if (cells.empty()) return;
    const std::vector<DocumentListener*> listeners = m_listeners;
    for (DocumentListener* listener : listeners) listener->CellsChanged(cells);
}

void Document::NotifyReplaced() {
    // Loops over a copy for the same reason as NotifyCells.
    const std::vector<DocumentListener*> listeners = m_listeners;
    for (DocumentListener* listener : listeners) listener->MapReplaced();
}

void Document::NotifyHistory() {
    const std::vector<DocumentListener*> listeners = m_listeners;
    for (DocumentListener* listener : listeners) listener->HistoryChanged();
}

}  // namespace doc
