#pragma once
// The territory over a picture of the map: every walkable cell tinted with
// the colour of the army that reaches it first, contested cells hatched in
// the colours of the armies that tie, unreachable neutral properties crossed
// out. The canvas lays it over its own picture only; screenshots, renders
// and the overview never get it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "analysis/Balance.h"
#include "model/Rect.h"

namespace analysis {

// The armies' main colours of the art, 0xRRGGBB, in army order.
constexpr std::array<std::uint32_t, kArmyCount> kArmyColours = {0xEA6C1A, 0x1A46B0, 0xF2D22A, 0x0E8A66, 0xE68CC8};
// The mark of an unreachable property.
constexpr std::uint32_t kUnreachableColour = 0xE00000;

// Tints w x h pixels at (x0, y0) of a picture of the map whose cells are
// `cell` pixels a side (0xAARRGGBB pixels, row after row `dstStride` apart).
// Pixels outside the map stay as they are.
void TintTerritory(const Balance& balance, long long x0, long long y0, int w, int h, int cell, std::uint32_t* dst,
                   std::ptrdiff_t dstStride);

// The smallest rectangle of the cells of `area` that the two races tint
// differently (another owner, another set of tied armies, a mark come or
// gone); empty when they tint them alike. Races of maps of other sizes, or
// one without steps, differ everywhere.
Rect ChangedTerritory(const Balance& before, const Balance& after, const Rect& area);

}  // namespace analysis
