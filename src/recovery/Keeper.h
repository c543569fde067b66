#pragma once
// Keeps a recovery copy of a document while it has unsaved changes: a few
// seconds after the last change (and at least every minute while changes go
// on), written by the writer thread from a snapshot; removed when the
// document has no unsaved changes any more (saved, discarded, undone to the
// saved state) or when the owner says so. The owner calls Tick about every
// second with a monotonic clock.

#include <cstdint>
#include <memory>
#include <string>

#include "doc/Document.h"
#include "recovery/RecoveryStore.h"
#include "recovery/RecoveryWriter.h"

namespace recovery {

class Keeper : public doc::DocumentListener {
public:
    static constexpr std::int64_t kQuietMs = 3000;     // after the last change
    static constexpr std::int64_t kLongestMs = 60000;  // at the latest, while changes go on

    // Listens to `document` (which must outlive the keeper) and writes the
    // copies into `slot`; a null slot (no usable folder) keeps nothing.
    Keeper(doc::Document& document, std::unique_ptr<Slot> slot);
    // Stops listening and ends the writer after the copy in progress. The
    // copy on disk is left as it is: RemoveCopy first when it is not wanted.
    ~Keeper() override;
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

    void Tick(std::int64_t nowMs);
    // Writes a copy of unsaved changes now and waits for it (a termination
    // signal, a close that cannot be refused). True when a copy is on disk.
    bool WriteNow();
    // Removes the copy, waiting for one being written.
    void RemoveCopy();
    // Makes an orphan's copy this keeper's own (after its map was recovered
    // into the document), so that there is a copy at every moment.
    bool Adopt(Orphan& orphan);
    // Waits until submitted copies are written.
    void Wait();
    // The document was destroyed before the keeper (its owner went without
    // a close): the keeper no longer touches it. The copy stays as it is.
    void DocumentGone() { m_documentGone = true; }

    bool IsActive() const { return m_slot != nullptr; }
    bool HasCopy() const { return m_hasCopy; }
    std::string CopyPath() const { return m_slot ? m_slot->CopyPath() : std::string(); }

    void CellsChanged(const std::vector<Rect>&) override { ++m_changes; }
    void MapReplaced() override { ++m_changes; }

private:
    void Submit();

    doc::Document& m_document;
    std::unique_ptr<Slot> m_slot;
    std::unique_ptr<RecoveryWriter> m_writer;
    std::uint64_t m_changes = 0;      // changes told by the document
    std::uint64_t m_seenChanges = 0;  // as of the last tick
    bool m_unwritten = false;         // changes not yet in a copy
    bool m_hasCopy = false;
    bool m_documentGone = false;
    int m_failedWrites = 0;
    std::int64_t m_lastChangeMs = 0;
    std::int64_t m_pendingSinceMs = -1;
};

}  // namespace recovery
