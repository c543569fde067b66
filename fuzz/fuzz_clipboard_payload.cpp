// libFuzzer target for the clipboard payload decoder: any bytes must give
// either a refusal or a payload of the announced size, the same whether they
// come whole or in pieces, and an accepted payload must survive being
// pasted, turned, flipped and stamped onto a map whatever codes it carries.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "edit/Selection.h"
#include "io/ClipboardPayload.h"
#include "model/Map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto payload = io::DecodeClipboardPayload(data, size);

    // The same bytes in pieces, as a large clipboard item arrives, decide the
    // same way.
    if (size > 0) {
        const std::size_t piece = data[0] % 29 + 1;
        io::ClipboardPayloadReader reader;
        for (std::size_t at = 0; at < size; at += piece) reader.Add(data + at, std::min(piece, size - at));
        const bool complete = reader.Finish() == io::ClipboardPayloadReader::State::kComplete;
        if (complete != payload.has_value()) std::abort();
        if (complete && reader.Take().cells.size() != payload->cells.size()) std::abort();
    }

    if (!payload) return 0;
    const int w = payload->width;
    const int h = payload->height;
    if (w < 1 || h < 1 || w > Map::kMaxSize || h > Map::kMaxSize ||
        payload->cells.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) ||
        size < io::kClipboardHeaderSize + io::kClipboardCellSize * payload->cells.size()) {
        std::abort();
    }

    Map map(12, 10);
    edit::FloatingSelection selection(map, {[] {}, [] { return false; }});
    for (const edit::PasteLayers layers :
         {edit::PasteLayers::All, edit::PasteLayers::Terrain, edit::PasteLayers::Units}) {
        if (!selection.Paste(*payload, layers, 2, 1)) std::abort();
        if (selection.GetWidth() != w || selection.GetHeight() != h) std::abort();
        const std::vector<std::uint8_t> bytes = selection.EncodePayload();
        if (bytes.size() != io::ClipboardPayloadSize(w, h)) std::abort();
        const auto again = io::DecodeClipboardPayload(bytes);
        if (!again || again->width != w || again->height != h) std::abort();
        selection.Rotate(edit::Turn::Clockwise);
        selection.Flip(edit::FlipAxis::Vertical);
        selection.MoveTo(-1, 1, true);
        if (!selection.CancelSelection(true, false)) std::abort();
    }
    return 0;
}
