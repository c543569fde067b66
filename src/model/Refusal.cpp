/*
 * Sentences about refused placements are put together from tile names and fixed phrases. Kind
 * drops the army from the refused tile's name, while Ground keeps it for a building, so a tank is
 * named without its owner and the city under it with one. RefusalText prepares the subject once
 * and uses it where the reason can concern different tiles; the other reasons have complete
 * sentences of their own.
 */
#include "model/Refusal.h"

#include <cctype>

#include "model/TileCodes.h"
#include "model/TileNames.h"

namespace {

// "a" or "an" before a word.
std::string WithArticle(const std::string& word) {
    // An empty name stays empty instead of turning into a lone article.
    if (word.empty()) return word;
    const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
    const bool vowel = first == 'a' || first == 'e' || first == 'i' || first == 'o' || first == 'u';
    return (vowel ? "an " : "a ") + word;
}

std::string Lower(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// What the tile is, without its army: "tank", "castle", "reef".
std::string Kind(Element tile) {
    std::string name = tile::Name(tile);
    if (tile.IsUnitNonEmpty() || tile.IsBuilding()) {
        const std::string army = tile::ArmyName(tile.GetArmy());
        // The army is removed together with the space after it: "Caldrus tank" becomes "tank".
        // "Missile silo" is a building's name without an army in front, so the comparison fails
        // and it stays whole.
        if (!army.empty() && name.compare(0, army.size() + 1, army + ' ') == 0) name.erase(0, army.size() + 1);
    }
    return Lower(name);
}

// The ground as the sentence names it: "sea", "plains" and "woods" as they
// are, the rest with an article ("a mountain", "a Vantor city").
std::string Ground(Element ground) {
    // The base code makes drawn variants of sea, plains or woods count as their kind.
    const int base = ground.Simplify().GetValue();
    if (ground.IsTerrain() && (base == codes::kSea || base == codes::kPlains || base == codes::kWoods))
        return Lower(tile::Name(ground));
    const std::string name = tile::Name(ground);
    // A ground without a name still gives a complete sentence, ending in "cannot stand on this
    // ground".
    if (name.empty()) return "this ground";
    // A building's name starts with its army, which keeps its capital: "a Ferrane port", but "a
    // reef".
    return WithArticle(ground.IsBuilding() ? name : Lower(name));
}

std::string Capital(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace

std::string RefusalText(Refusal refusal, Element tile, Element ground) {
    // The capital comes last because the article supplies the first letter: "tank", "a tank", "A
    // tank".
    const std::string what = Capital(WithArticle(Kind(tile)));
    switch (refusal) {
        case Refusal::None: return "";
        case Refusal::NotPlaceable: return "This tile cannot be placed";
        case Refusal::UnitGround: return what + " cannot stand on " + Ground(ground);
        case Refusal::ReefNeedsSea: return "A reef must lie in the sea";
        case Refusal::BridgeNeedsWater: return "A bridge must cross sea or a river";
        case Refusal::BridgeInCorner: return "A bridge cannot stand in a corner of land";
        case Refusal::BridgeNeedsLand: return "A bridge must touch land or continue a bridge";
        case Refusal::RiverSquare: return "A river cannot fill a square of 2 x 2 cells";
        case Refusal::ShoalNeedsLand: return "A shoal must touch land";
        case Refusal::ShoalEnclosed: return "A shoal cannot be closed in by land";
        case Refusal::ShoalBetweenLand: return "A shoal cannot lie between land on opposite sides only";
        case Refusal::ShoalCorner: return "A shoal cannot touch land at a corner only";
        case Refusal::SeamNeedsPipe: return "A pipe seam must lie on a pipe";
        case Refusal::SeamNeedsStraight: return "A pipe seam must lie in a straight pipe";
        case Refusal::SeamNeedsPlainPipe: return "A pipe seam must lie between plain pipes";
        case Refusal::ExtraNeedsRoom: return what + " needs room for all its cells inside the map";
        case Refusal::ExtraNeedsWater: return what + " needs open water around it";
    }
    // Reached when the value matches no case above. The switch has no default label, so compilers
    // that check enum switches can report a newly added reason without a sentence.
    return "";
}
