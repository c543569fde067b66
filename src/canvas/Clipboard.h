#pragma once
// The system clipboard for map areas: the payload of io/ClipboardPayload.h
// under the program's custom data format, named g_clipboardstring. The clipboard is
// opened and closed within each call; nothing stays open between commands.
//
// On X11 the copying program serves the data itself; asking the clipboard to
// keep it after exit works only where a clipboard manager runs. When the
// owner has gone, nothing is offered. Every call returns false instead of
// failing when the clipboard cannot be opened, the item is missing or too
// large to hold in memory.

#include <cstdint>
#include <vector>

namespace clipboard {

// Hands the bytes to the clipboard and asks it to keep them after the
// program exits. False, with the clipboard untouched, when it cannot be
// opened.
bool PutMapPart(const std::vector<std::uint8_t>& bytes);

// Whether the clipboard can be opened and offers the format.
bool OffersMapPart();

// The bytes of the clipboard's item in the format. False when the clipboard
// cannot be opened, offers no such item, or the item could not be read or
// held in memory.
bool GetMapPart(std::vector<std::uint8_t>& bytes);

}  // namespace clipboard
