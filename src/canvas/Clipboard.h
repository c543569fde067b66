#pragma once
// The system clipboard for map areas: the payload of io/ClipboardPayload.h
// under the program's custom data format, named g_clipboardstring.
//
// On X11 the copying program serves the data itself, and may be slow, stopped
// or gone; nothing here waits on it without limit or without letting the
// user cancel. Whether the clipboard offers the format is learnt without
// waiting, each time the clipboard changes hands; the item itself is read
// only when the user pastes. Asking the clipboard to keep the data after exit
// works only where a clipboard manager runs; when the owner has gone,
// nothing is offered.

#include <cstdint>
#include <vector>

#include "edit/Selection.h"
#include "io/ClipboardPayload.h"

class wxWindow;

namespace clipboard {

// Hands the area to the clipboard and asks it to keep it after the program
// exits. The clipboard keeps the area itself, sharing its cells, and makes
// its payload each time another program asks for it. False, with the
// clipboard untouched, when it cannot be opened.
bool PutMapPart(const edit::SelectionArea& area);

// Whether the clipboard can be opened and offers the format, as last learnt;
// never waits. When the clipboard changes hands the new owner is asked what
// it offers; until it answers the previous answer stands, and an owner that
// does not answer within a second counts as offering nothing.
bool OffersMapPart();

enum class ReadOutcome {
    kRead,       // the whole map area came
    kNothing,    // the clipboard cannot be opened, has no owner or no item in the format
    kRefused,    // the item cannot be a map area (a bad header, too short, or announced too long)
    kNoAnswer,   // the owner stopped answering
    kCancelled,  // the user cancelled
};

// Reads the clipboard's map area, decoding it while it arrives. After a
// moment a progress dialog over `parent` shows how far the reading got and
// offers Cancel; the owner gets a few seconds to send each next piece. May
// throw std::bad_alloc when the area does not fit in memory.
ReadOutcome ReadMapPart(io::ClipboardPayload& payload, wxWindow* parent);

// When this program owns the clipboard with the area it put there, that area
// (sharing its cells): what ReadMapPart would read, without its payload.
// False when the clipboard is another program's, or held open.
bool ReadOwnMapPart(edit::SelectionArea& area);

// The bytes of the clipboard's item in the format, read the same way without
// a dialog. False when ReadMapPart would not give kRead, or when the item is
// longer than any map area's payload.
bool GetMapPart(std::vector<std::uint8_t>& bytes);

// How long an owner may stay silent during a read.
inline constexpr int kAnswerSeconds = 5;

// For tests: read items through the toolkit's own transfer, in one piece, as
// on displays that are not X displays.
void UseToolkitTransfer(bool use);

}  // namespace clipboard
