#pragma once
// Part of the clipboard unit (canvas/Clipboard.h): the transfer of one
// clipboard item from its owner, which may be another program, in steps that
// never wait. The item comes in pieces as the owner sends them; the reader
// decides after each piece whether it wants more. Owners that stop answering
// are the caller's to give up on (LastHeard).
//
// On an X display the item is read over a connection of its own, following
// the X protocol for large items (INCR): the owner announces a length and
// sends pieces one by one. Elsewhere the toolkit reads the whole item and
// hands it over in one piece.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace clipboard {

class ItemTransfer {
public:
    enum class Step {
        kReading,   // more is to come
        kDone,      // the item ended, or the taker wanted no more
        kNothing,   // no owner, or it has no item in the format
        kTooLarge,  // the owner announced more than the taker can want
    };
    // Receives each piece; returns false when it wants no more.
    using Take = std::function<bool(const std::uint8_t* data, std::size_t size)>;

    virtual ~ItemTransfer() = default;
    // Handles what arrived from the owner so far, without waiting, and
    // hands back after a short while even when the owner keeps sending.
    virtual Step Poll(const Take& take) = 0;
    // Whether something arrived that Poll has not handled yet; when not, the
    // caller may wait on Descriptor.
    virtual bool Pending() const = 0;
    // A descriptor that becomes readable when something arrives, or -1.
    virtual int Descriptor() const = 0;
    // The length the owner announced for an item sent in pieces (the item is
    // at least that long), or 0.
    virtual std::size_t Announced() const = 0;
    // When the owner last sent anything (the start counts).
    virtual std::chrono::steady_clock::time_point LastHeard() const = 0;
};

// Starts asking the X display the toolkit uses for the clipboard's item in
// `format`; an announcement above `largest` bytes is refused unread. Null
// when the toolkit's display is not an X display.
std::unique_ptr<ItemTransfer> StartX11Transfer(const std::string& format, std::size_t largest);

// The descriptor of the toolkit's own connection to its X display, which
// must be served while a transfer waits (the owner may be this program), or
// -1 when the display is not an X display.
int ToolkitX11Descriptor();

}  // namespace clipboard
