#include "recovery/Keeper.h"

#include <cstdio>
#include <ctime>

namespace recovery {

Keeper::Keeper(doc::Document& document, const std::string& dir) : m_document(document), m_dir(dir) {
    // A folder that cannot be used now is tried again when a copy is due;
    // only then does it matter.
    if (!m_dir.empty()) m_slot = Slot::Open(m_dir);
    if (m_slot) m_writer = std::make_unique<RecoveryWriter>(m_slot->CopyPath());
    m_document.AddListener(this);
}

Keeper::Keeper(doc::Document& document, std::unique_ptr<Slot> slot) : m_document(document), m_slot(std::move(slot)) {
    if (m_slot) {
        m_dir = m_slot->Directory();
        m_writer = std::make_unique<RecoveryWriter>(m_slot->CopyPath());
    }
    m_document.AddListener(this);
}

Keeper::~Keeper() {
    if (!m_documentGone) m_document.RemoveListener(this);
    if (m_writer) m_writer->Wait();
    m_writer.reset();
}

void Keeper::NoteWrites(std::int64_t nowMs) {
    if (!m_writer) return;
    const int failed = m_writer->FailedCount();
    const int done = m_writer->WrittenCount();
    if (failed == m_failedWrites && done == m_doneWrites) return;
    m_failedWrites = failed;
    m_doneWrites = done;
    // The writer takes the snapshots in order: the last one tells.
    m_problem = m_writer->LastProblem();
    if (m_problem != FolderProblem::kNone) {
        // Tried again, but not at once: a full disk stays full for a while,
        // and every try encodes the whole map.
        m_unwritten = true;
        if (m_pendingSinceMs < 0) m_pendingSinceMs = nowMs;
        m_retryAtMs = nowMs + kRetryMs;
    }
}

void Keeper::Tick(std::int64_t nowMs) {
    if (m_dir.empty() || m_documentGone) return;
    const std::int64_t lastTickMs = m_lastTickMs >= 0 && m_lastTickMs <= nowMs ? m_lastTickMs : nowMs;
    m_lastTickMs = nowMs;
    NoteWrites(nowMs);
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
        if (m_pendingSinceMs < 0) m_pendingSinceMs = lastTickMs;
    }
    if (!m_unwritten || nowMs < m_retryAtMs) return;
    if (nowMs - m_lastChangeMs >= kQuietMs || nowMs - m_pendingSinceMs >= kLongestMs) Submit(nowMs);
}

bool Keeper::EnsureSlot() {
    if (m_slot && m_slot->StillHeld()) return true;
    if (m_slot) {
        // The folder went away under the editor (its lock file with it):
        // a new slot, or another editor would take the copy for an orphan.
        m_writer.reset();
        m_slot.reset();
        m_hasCopy = false;
    }
    FolderProblem why = FolderProblem::kNone;
    m_slot = Slot::Open(m_dir, &why);
    if (!m_slot) {
        m_problem = why;
        return false;
    }
    m_writer = std::make_unique<RecoveryWriter>(m_slot->CopyPath());
    m_failedWrites = 0;
    m_doneWrites = 0;
    return true;
}

void Keeper::Submit(std::int64_t nowMs) {
    if (!EnsureSlot()) {
        m_retryAtMs = nowMs + kRetryMs;
        return;
    }
    m_writer->Submit(m_document.GetMap(), m_document.GetFileName(), static_cast<std::int64_t>(std::time(nullptr)));
    m_hasCopy = true;
    m_unwritten = false;
    m_pendingSinceMs = -1;
}

bool Keeper::WriteNow() {
    if (m_dir.empty() || m_documentGone || !m_document.IsModified()) return false;
    if (m_unwritten || m_changes != m_seenChanges || !m_hasCopy) {
        m_seenChanges = m_changes;
        Submit(0);
    }
    if (!m_writer) return false;
    m_writer->Wait();
    return m_writer->LastOutcome() == io::Outcome::kSuccess;
}

void Keeper::RemoveCopy() {
    if (m_writer) m_writer->Remove();
    m_hasCopy = false;
    m_unwritten = false;
    m_pendingSinceMs = -1;
}

bool Keeper::Adopt(Orphan& orphan) {
    if (!EnsureSlot()) return false;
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
