#include "recovery/Keeper.h"

#include <cstdio>
#include <ctime>

namespace recovery {

Keeper::Keeper(doc::Document& document, std::unique_ptr<Slot> slot) : m_document(document), m_slot(std::move(slot)) {
    if (m_slot) m_writer = std::make_unique<RecoveryWriter>(m_slot->CopyPath());
    m_document.AddListener(this);
}

Keeper::~Keeper() {
    if (!m_documentGone) m_document.RemoveListener(this);
    if (m_writer) m_writer->Wait();
    m_writer.reset();
}

void Keeper::Tick(std::int64_t nowMs) {
    if (!m_slot || m_documentGone) return;
    if (!m_document.IsModified()) {
        // Saved, discarded, or undone back to the saved state.
        if (m_hasCopy || m_unwritten) RemoveCopy();
        m_seenChanges = m_changes;
        return;
    }
    if (m_changes != m_seenChanges || (!m_hasCopy && !m_unwritten)) {
        m_seenChanges = m_changes;
        m_lastChangeMs = nowMs;
        m_unwritten = true;
        if (m_pendingSinceMs < 0) m_pendingSinceMs = nowMs;
    }
    // A copy that could not be written (a full disk) is tried again.
    const int failed = m_writer->FailedCount();
    if (failed != m_failedWrites) {
        m_failedWrites = failed;
        m_unwritten = true;
        if (m_pendingSinceMs < 0) m_pendingSinceMs = nowMs;
    }
    if (!m_unwritten) return;
    if (nowMs - m_lastChangeMs >= kQuietMs || nowMs - m_pendingSinceMs >= kLongestMs) Submit();
}

void Keeper::Submit() {
    m_writer->Submit(m_document.GetMap(), m_document.GetFileName(), static_cast<std::int64_t>(std::time(nullptr)));
    m_hasCopy = true;
    m_unwritten = false;
    m_pendingSinceMs = -1;
}

bool Keeper::WriteNow() {
    if (!m_slot || m_documentGone || !m_document.IsModified()) return false;
    if (m_unwritten || m_changes != m_seenChanges || !m_hasCopy) {
        m_seenChanges = m_changes;
        Submit();
    }
    m_writer->Wait();
    return m_writer->LastOutcome() == io::Outcome::kSuccess;
}

void Keeper::RemoveCopy() {
    if (!m_slot) return;
    m_writer->Remove();
    m_hasCopy = false;
    m_unwritten = false;
    m_pendingSinceMs = -1;
}

bool Keeper::Adopt(Orphan& orphan) {
    if (!m_slot) return false;
    m_writer->Remove();
    if (std::rename(orphan.CopyPath().c_str(), m_slot->CopyPath().c_str()) != 0) return false;
    orphan.Remove();  // its lock file
    m_hasCopy = true;
    m_unwritten = false;
    m_seenChanges = m_changes;
    m_pendingSinceMs = -1;
    return true;
}

void Keeper::Wait() {
    if (m_writer) m_writer->Wait();
}

}  // namespace recovery
