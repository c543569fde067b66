#include "model/Refusal.h"

#include <cctype>

#include "model/TileCodes.h"
#include "model/TileNames.h"

namespace {

// "a" or "an" before a word, by the word's English: "a tank", "An airship".
Phrase WithArticle(const Phrase& word, bool capital) {
    const std::string english = word.English();
    if (english.empty()) return word;
    const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(english[0])));
    const bool vowel = first == 'a' || first == 'e' || first == 'i' || first == 'o' || first == 'u';
    if (capital) return {vowel ? BDS_TEXT("An %s") : BDS_TEXT("A %s"), {word}};
    return {vowel ? BDS_TEXT("an %s") : BDS_TEXT("a %s"), {word}};
}

// The ground as the sentence names it: "sea", "plains" and "woods" as they
// are, the rest with an article ("a mountain", "a Vantor city").
Phrase Ground(Element ground) {
    const int base = ground.Simplify().GetValue();
    if (ground.IsTerrain() && (base == codes::kSea || base == codes::kPlains || base == codes::kWoods))
        return tile::KindPhrase(ground);
    const Phrase name = ground.IsBuilding() ? tile::NamePhrase(ground) : tile::KindPhrase(ground);
    if (name.empty()) return BDS_TEXT("this ground");
    return WithArticle(name, false);
}

// The sentences that name no tile, as they begin a sentence and as they go
// on one after a colon.
struct Sentence {
    Refusal refusal;
    const char* starting;
    const char* inside;
};
// clang-format off
constexpr Sentence kSentences[] = {
    {Refusal::NotPlaceable, BDS_TEXT("This tile cannot be placed"), BDS_TEXT("this tile cannot be placed")},
    {Refusal::ReefNeedsSea, BDS_TEXT("A reef must lie in the sea"), BDS_TEXT("a reef must lie in the sea")},
    {Refusal::BridgeNeedsWater, BDS_TEXT("A bridge must cross sea or a river"), BDS_TEXT("a bridge must cross sea or a river")},
    {Refusal::BridgeInCorner, BDS_TEXT("A bridge cannot stand in a corner of land"), BDS_TEXT("a bridge cannot stand in a corner of land")},
    {Refusal::BridgeNeedsLand, BDS_TEXT("A bridge must touch land or continue a bridge"), BDS_TEXT("a bridge must touch land or continue a bridge")},
    {Refusal::RiverSquare, BDS_TEXT("A river cannot fill a square of 2 x 2 cells"), BDS_TEXT("a river cannot fill a square of 2 x 2 cells")},
    {Refusal::ShoalNeedsLand, BDS_TEXT("A shoal must touch land"), BDS_TEXT("a shoal must touch land")},
    {Refusal::ShoalEnclosed, BDS_TEXT("A shoal cannot be closed in by land"), BDS_TEXT("a shoal cannot be closed in by land")},
    {Refusal::ShoalBetweenLand, BDS_TEXT("A shoal cannot lie between land on opposite sides only"), BDS_TEXT("a shoal cannot lie between land on opposite sides only")},
    {Refusal::ShoalCorner, BDS_TEXT("A shoal cannot touch land at a corner only"), BDS_TEXT("a shoal cannot touch land at a corner only")},
    {Refusal::SeamNeedsPipe, BDS_TEXT("A pipe seam must lie on a pipe"), BDS_TEXT("a pipe seam must lie on a pipe")},
    {Refusal::SeamNeedsStraight, BDS_TEXT("A pipe seam must lie in a straight pipe"), BDS_TEXT("a pipe seam must lie in a straight pipe")},
    {Refusal::SeamNeedsPlainPipe, BDS_TEXT("A pipe seam must lie between plain pipes"), BDS_TEXT("a pipe seam must lie between plain pipes")},
};
// clang-format on

}  // namespace

Phrase RefusalPhrase(Refusal refusal, Element tile, Element ground, bool insideSentence) {
    const Phrase what = WithArticle(tile::KindPhrase(tile), !insideSentence);
    switch (refusal) {
        case Refusal::None: return Phrase();
        case Refusal::UnitGround: return {BDS_TEXT("%s cannot stand on %s"), {what, Ground(ground)}};
        case Refusal::ExtraNeedsRoom: return {BDS_TEXT("%s needs room for all its cells inside the map"), {what}};
        case Refusal::ExtraNeedsWater: return {BDS_TEXT("%s needs open water around it"), {what}};
        default: break;
    }
    for (const Sentence& sentence : kSentences)
        if (sentence.refusal == refusal) return insideSentence ? sentence.inside : sentence.starting;
    return Phrase();
}

std::string RefusalText(Refusal refusal, Element tile, Element ground) {
    return RefusalPhrase(refusal, tile, ground).English();
}
