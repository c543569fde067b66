#pragma once
// Keeps a recovery copy of a document while it has unsaved changes: a few
// seconds after the last change, and never more than kLongestMs after the
// first change the copy does not hold yet while changes go on, written by
// the writer thread from a snapshot (when the writer is still busy with the
// one before, as soon as that is done); removed when the document has no
// unsaved changes any more (saved, discarded, undone to the saved state) or
// when the owner says so. The owner calls Tick about every second with a
// monotonic clock.
//
// When a copy cannot be written (the folder cannot be made or written, the
// disk is full, the folder belongs to someone else) the keeper says why in
// Problem and tries again every so often; the problem clears with the first
// copy written.

#include <cstdint>
#include <memory>
#include <string>

#include "doc/Document.h"
#include "recovery/RecoveryStore.h"
#include "recovery/RecoveryWriter.h"

namespace recovery {

class Keeper : public doc::DocumentListener {
public:
    static constexpr std::int64_t kQuietMs = 3000;    // after the last change
    static constexpr std::int64_t kLongestMs = 5000;  // after the first unwritten one, at the latest
    static constexpr std::int64_t kRetryMs = 10000;   // after a copy could not be written

    // Listens to `document` (which must outlive the keeper) and writes the
    // copies into a slot of the folder `dir`, opened now and again whenever
    // it is lost or could not be opened; an empty `dir` (no place at all)
    // keeps nothing.
    Keeper(doc::Document& document, const std::string& dir);
    // The same with a slot opened by the caller; a null slot keeps nothing.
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
    // Waits until submitted copies are written, and takes note of how they
    // went.
    void Wait();
    // The document was destroyed before the keeper (its owner went without
    // a close): the keeper no longer touches it. The copy stays as it is.
    void DocumentGone() { m_documentGone = true; }

    // Whether the keeper has a folder to keep copies in (it may still fail
    // to write there), and whether it holds a slot there now.
    bool IsActive() const { return !m_dir.empty(); }
    bool HasSlot() const { return m_slot != nullptr; }
    std::string CopyPath() const { return m_slot ? m_slot->CopyPath() : std::string(); }
    const std::string& Directory() const { return m_dir; }
    // Why the last copy that was due could not be written; kNone once a
    // copy was written again.
    FolderProblem Problem() const { return m_problem; }

    void CellsChanged(const std::vector<Rect>&) override { ++m_changes; }
    void MapReplaced() override { ++m_changes; }

private:
    void Submit(std::int64_t nowMs);
    // A slot that is open and still this editor's, opened again if needed.
    bool EnsureSlot();
    // Takes note of the writes finished since the last look.
    void NoteWrites(std::int64_t nowMs);

    doc::Document& m_document;
    std::string m_dir;
    std::unique_ptr<Slot> m_slot;
    std::unique_ptr<RecoveryWriter> m_writer;
    std::uint64_t m_changes = 0;      // changes told by the document
    std::uint64_t m_seenChanges = 0;  // as of the last tick
    bool m_unwritten = false;         // changes not yet in a copy
    bool m_hasCopy = false;
    bool m_documentGone = false;
    int m_failedWrites = 0;
    int m_doneWrites = 0;
    FolderProblem m_problem = FolderProblem::kNone;
    std::int64_t m_lastChangeMs = 0;
    // Since when changes wait for a copy: the tick before the one that saw
    // the first of them, so that a copy is never later than kLongestMs
    // after it, however the change fell between two ticks.
    std::int64_t m_pendingSinceMs = -1;
    std::int64_t m_lastTickMs = -1;
    std::int64_t m_retryAtMs = 0;
};

}  // namespace recovery
