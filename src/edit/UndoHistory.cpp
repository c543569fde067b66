#include "edit/UndoHistory.h"

#include <utility>

bool UndoHistory::AddUndoPoint(const Map& current, int limit, Phrase name) {
    m_redo.clear();
    m_redoNames.clear();
    m_undo.push_back(current);
    m_undoNames.push_back(std::move(name));
    ++m_added;
    if (m_undo.size() <= static_cast<std::size_t>(limit < 0 ? 0 : limit)) return false;
    m_undo.pop_front();
    m_undoNames.pop_front();
    return limit > 0;
}

void UndoHistory::NameLastStep(Phrase name) {
    if (!m_undoNames.empty()) m_undoNames.back() = std::move(name);
}

bool UndoHistory::Undo(Map& current) {
    if (m_undo.empty()) return false;
    m_redo.push_back(std::move(current));
    current = std::move(m_undo.back());
    m_undo.pop_back();
    m_redoNames.push_back(std::move(m_undoNames.back()));
    m_undoNames.pop_back();
    return true;
}

bool UndoHistory::Redo(Map& current) {
    if (m_redo.empty()) return false;
    m_undo.push_back(std::move(current));
    current = std::move(m_redo.back());
    m_redo.pop_back();
    m_undoNames.push_back(std::move(m_redoNames.back()));
    m_redoNames.pop_back();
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
    m_undoNames.clear();
    m_redoNames.clear();
}

std::deque<std::string> UndoHistory::English(const std::deque<Phrase>& names) {
    std::deque<std::string> english;
    for (const Phrase& name : names) english.push_back(name.English());
    return english;
}
