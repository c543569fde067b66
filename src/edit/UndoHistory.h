#pragma once
// The undo and redo history of a document: whole snapshots of the map.

#include <cstddef>
#include <deque>
#include <string>

#include "model/Map.h"
#include "model/Translatable.h"

class UndoHistory {
public:
    // Records `current` before a change: empties the redo list, appends the
    // snapshot and, when that takes the list above `limit`, drops the oldest
    // one. Only one snapshot is dropped per call, so after the limit has been
    // lowered the list stops growing but does not shrink.
    // Each step carries the name of what was done ("Line", "Pencil, 12
    // cells"), as a phrase for the windows to show in the user's language;
    // it moves with the step between the lists. True when the oldest step
    // was forgotten to keep to the limit.
    bool AddUndoPoint(const Map& current, int limit, Phrase name = Phrase());
    // Renames the newest step on the undo list (the step under way learns
    // what it did as it goes); nothing without one.
    void NameLastStep(Phrase name);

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
    // The steps' names, in the order of their lists: the undo list oldest
    // first, the redo list most recently undone last; the names in English.
    const std::deque<Phrase>& UndoSteps() const { return m_undoNames; }
    const std::deque<Phrase>& RedoSteps() const { return m_redoNames; }
    std::deque<std::string> UndoNames() const { return English(m_undoNames); }
    std::deque<std::string> RedoNames() const { return English(m_redoNames); }
    // How many steps were ever added: tells whether a command took one.
    unsigned long long StepsAdded() const { return m_added; }

private:
    std::deque<Map> m_undo;  // oldest first
    std::deque<Map> m_redo;  // most recently undone last
    static std::deque<std::string> English(const std::deque<Phrase>& names);

    std::deque<Phrase> m_undoNames;
    std::deque<Phrase> m_redoNames;
    unsigned long long m_added = 0;
};
