#pragma once
// The error box about a file that could not be written or opened: the
// message in the program's words, and as its second line the file's name
// with the system's reason, when the system gave one.

#include <new>
#include <stdexcept>
#include <string>

#include <wx/string.h>

#include "io/Messages.h"
#include "io/Outcome.h"
#include "io/SafeFile.h"
#include "ui/Translate.h"

// Shows `message` with "PATH: REASON" below it (nothing below for an empty
// reason).
void ShowFileFailure(const wxString& message, const std::string& path, const std::string& reason);

// Runs `write`, which writes the map file `path` and returns how it went;
// memory running out on the way is a failed write (the old file untouched).
// A file not written gets the error box with the system's reason; true when
// it was written.
template <class Write>
bool WriteOrShowFailure(const std::string& path, Write write) {
    io::Outcome outcome = io::Outcome::kWriteFailed;
    std::string reason;
    try {
        outcome = write();
        // The system's reason for a file that could not be written (a full
        // disk, a read-only folder, a FIFO in its place).
        if (outcome == io::Outcome::kCannotOpen || outcome == io::Outcome::kWriteFailed)
            reason = io::LastWriteFailure();
    } catch (const std::bad_alloc&) {
        outcome = io::Outcome::kWriteFailed;
    } catch (const std::length_error&) {
        outcome = io::Outcome::kWriteFailed;
    }
    if (outcome == io::Outcome::kSuccess) return true;
    ShowFileFailure(Tr(io::MessageFor(outcome)), path, reason);
    return false;
}
