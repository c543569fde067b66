#pragma once
// Why the placement rules refuse a tile at a cell, and the sentence that
// tells a map maker ("A tank cannot stand on sea"). Map::WhyRefused gives
// the reason from the same rules Map::AllowPlacement applies.

#include <string>

#include "model/Element.h"
#include "model/Translatable.h"

enum class Refusal {
    None,                // the placement is allowed
    NotPlaceable,        // no tile that can be placed (no unit kind, no extra)
    UnitGround,          // the unit cannot stand on the ground there
    ReefNeedsSea,        // a reef lies only in the sea
    BridgeNeedsWater,    // a bridge crosses only sea or a river
    BridgeInCorner,      // never in a corner formed by land
    BridgeNeedsLand,     // it touches land or continues a bridge running its way
    RiverSquare,         // no 2 x 2 block of river
    ShoalNeedsLand,      // a shoal touches land on a side
    ShoalEnclosed,       // not land on all four sides
    ShoalBetweenLand,    // not land on two opposite sides alone
    ShoalCorner,         // not land at a corner without land on its sides
    SeamNeedsPipe,       // a pipe seam lies on a pipe
    SeamNeedsStraight,   // in a straight run of pipe
    SeamNeedsPlainPipe,  // with plain pipe on both sides
    ExtraNeedsRoom,      // the footprint lies inside the map
    ExtraNeedsWater,     // the oil platform's footprint and a ring around it are water
};

// The sentence for a refusal of `tile` on a cell whose stored background is
// `ground`; empty for Refusal::None. The phrase, for the windows to show in
// the user's language, begins a sentence or (`insideSentence`) goes on one
// after a colon, in lower case in English.
Phrase RefusalPhrase(Refusal refusal, Element tile, Element ground, bool insideSentence = false);
std::string RefusalText(Refusal refusal, Element tile, Element ground);
