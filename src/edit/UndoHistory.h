#pragma once
// The undo and redo history of a document: whole snapshots of the map.

#include <cstddef>
#include <deque>

#include "model/Map.h"

class UndoHistory {
public:
    // Records `current` before a change: empties the redo list, appends the
    // snapshot and, when that takes the list above `limit`, drops the oldest
    // one. Only one snapshot is dropped per call, so after the limit has been
    // lowered the list stops growing but does not shrink.
    void AddUndoPoint(const Map& current, int limit);

    // Moves `current` to the redo list and restores the newest undo snapshot.
    // False, with nothing changed, when there is nothing to undo.
    bool Undo(Map& current);
    // The mirror image; the undo list takes `current` without the limit check.
    bool Redo(Map& current);
    // Takes back a change stopped half-way: `current` becomes the newest
    // undo snapshot, which leaves the list; the redo list is not touched.
    // False, with nothing changed, when there is no snapshot.
    bool Abandon(Map& current);

    // After a save: every kept snapshot counts as modified, so that undoing
    // past the save makes the document dirty again.
    void MarkAllModified();
    void Clear();

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    std::size_t UndoCount() const { return m_undo.size(); }
    std::size_t RedoCount() const { return m_redo.size(); }
    const std::deque<Map>& UndoList() const { return m_undo; }

private:
    std::deque<Map> m_undo;  // oldest first
    std::deque<Map> m_redo;  // most recently undone last
};
