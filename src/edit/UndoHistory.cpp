#include "edit/UndoHistory.h"

#include <utility>

void UndoHistory::AddUndoPoint(const Map& current, int limit) {
    m_redo.clear();
    m_undo.push_back(current);
    if (m_undo.size() > static_cast<std::size_t>(limit < 0 ? 0 : limit)) m_undo.pop_front();
}

bool UndoHistory::Undo(Map& current) {
    if (m_undo.empty()) return false;
    m_redo.push_back(std::move(current));
    current = std::move(m_undo.back());
    m_undo.pop_back();
    return true;
}

bool UndoHistory::Redo(Map& current) {
    if (m_redo.empty()) return false;
    m_undo.push_back(std::move(current));
    current = std::move(m_redo.back());
    m_redo.pop_back();
    return true;
}

bool UndoHistory::Abandon(Map& current) {
    if (m_undo.empty()) return false;
    current = std::move(m_undo.back());
    m_undo.pop_back();
    return true;
}

void UndoHistory::MarkAllModified() {
    for (Map& m : m_undo) m.SetDirty(true);
    for (Map& m : m_redo) m.SetDirty(true);
}

void UndoHistory::Clear() {
    m_undo.clear();
    m_redo.clear();
}
