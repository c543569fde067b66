#pragma once
// Where a code stands in a large extra's footprint: the flip, the turn and
// the mirrored drawing move large extras whole, piece by piece.

#include "model/Element.h"

namespace edit {

// A piece of a large extra with its offset in the footprint and the side of
// the footprint. An icon code left on the map has no offset and counts as a
// tile of its own, like every size-1 tile.
struct Piece {
    bool large = false;
    int ox = 0;
    int oy = 0;
    int size = 1;
};

inline Piece PieceOf(Element code) {
    Piece piece;
    if (code.GetSize() <= 1) return piece;
    if (!code.GetLargeOffset(piece.ox, piece.oy)) return piece;
    piece.large = true;
    piece.size = code.GetSize();
    return piece;
}

}  // namespace edit
