#pragma once
// Short names of the tiles a map maker chooses from: the terrain kinds, the
// buildings and units of each army, the extras and the unit eraser ("Road",
// "Vantor city", "Caldrus tank", "Unit eraser"). The palette's tooltips,
// the status report and anything else that names a tile read them here.

#include <array>
#include <string>

#include "model/Element.h"
#include "model/Translatable.h"

namespace tile {

constexpr int kArmyNameCount = 6;  // five armies and Neutral, in army order
// The armies' names, index = army (5 is Neutral).
inline constexpr std::array<const char*, kArmyNameCount> kArmyNames = {"Vantor",  "Caldrus", "Ferrane",
                                                                       "Quillon", "Murkesh", "Neutral"};

// The name of an army, empty outside 0..5.
std::string ArmyName(int army);

// The name of a tile: a terrain kind by its base code (every drawn variant
// of a road is "Road"), a building or unit with its army's name in front
// ("Ferrane port", "Murkesh fighter"), the missile silo, an extra by its
// icon (every piece of a castle is "Castle"), the unit eraser and no unit.
// Empty for codes that are no usable tile. The phrase keeps the army's name
// apart from the kind, for the windows to show in the user's language.
Phrase NamePhrase(Element tile);
std::string Name(Element tile);

// What a tile is, in lower case and without its army, for a sentence about
// it: "tank", "city", "oil platform", "sea". Empty where Name is.
Phrase KindPhrase(Element tile);

}  // namespace tile
