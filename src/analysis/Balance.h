#pragma once
// Is the map fair? A race on foot from every army's starting points to the
// neutral properties: which army gets where first.
//
// Walkable cells are those where a foot unit may stand: every building (of
// any army, the missile silo included) and the terrain kinds plains, road,
// bridge, river, shoal, woods, mountain and broken seam. Sea, reef, pipes,
// pipe seams and extras are not walkable, nor anything outside the map;
// units do not block.
//
// An army starts from its HQs, its bases and the cells of its foot units
// (riflemen, snipers, rocket troopers). An army with at least one start
// takes part; armies are listed in army order. Its steps to a cell are the
// least number of moves between edge-adjacent walkable cells from any of its
// starts (a start on a cell that is not walkable reaches nothing).
//
// A neutral property (city, base, airport, port, tower, lab) is first for an
// army that reaches it in strictly fewer steps than every other army taking
// part, contested when two or more armies share the least number of steps,
// unreachable when no army reaches it. The map is fair when, with two or
// more armies, every army reaches first the same number of properties of
// each kind and has the same number of steps to its nearest enemy HQ; with
// fewer armies the question has no answer.
//
// ComputeBalance makes one breadth-first search per army over the walkable
// cells, read chunk by chunk, plus one from each HQ for the distances
// between HQs. Every figure above is exact. The steps kept for every cell
// (StepField, for the editor's territory and its pointer) take two bytes
// per cell and army in chunks allocated only where the army arrives; they
// stop counting at kFarSteps, so a cell farther than that from every army
// shows as contested between those that reach it, while the properties keep
// their exact figures.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "edit/Point.h"
#include "model/Element.h"
#include "model/Map.h"
#include "model/Translatable.h"

namespace analysis {

using Cell = edit::Point<int>;

constexpr int kArmyCount = 5;

// The neutral properties, in the order of their codes 351..356.
enum PropertyKind : int { kCity, kBase, kAirport, kPort, kTower, kLab };
constexpr int kPropertyKindCount = 6;
// "city", "base", "airport", "port", "tower", "lab".
const char* PropertyKey(int kind);
// "1 city", "2 cities", "1 lab"...
Phrase CountPhrase(int count, int kind);
std::string CountOf(int count, int kind);
// The parts as a sentence lists them: "a", "a and b", "a, b and c".
Phrase JoinPhrases(const std::vector<Phrase>& parts);
std::string JoinList(const std::vector<std::string>& parts);
// The kind of a neutral property code, -1 for every other code.
int NeutralPropertyKind(Element background);

// Who races. The measure above is the race on foot; the same race is run,
// under other names, for ground vehicles from the bases, for vessels from
// the ports and for aircraft from the airports, each over the cells where
// the placement rules let such a unit stand (vessels: those of the
// shallow-water ones, which include the deep-water ones' reef and sea).
enum class Mover { Foot, Ground, Sea, Air };
constexpr Mover kMovers[] = {Mover::Foot, Mover::Ground, Mover::Sea, Mover::Air};
// "foot", "ground", "sea", "air".
const char* MoverKey(Mover mover);

// Whether a foot unit may stand on the background.
bool IsWalkable(Element background);
// Whether the mover may stand on the background.
bool CanStand(Mover mover, Element background);
// The army whose start the background or the unit is for a race on foot,
// -1 when none.
int StartArmyOfBackground(Element background);
int StartArmyOfUnit(Element unit);
// The same for any mover: its buildings (HQs and bases on foot, bases for
// ground vehicles, ports for vessels, airports for aircraft) and its units.
int StartArmyOfBackground(Mover mover, Element background);
int StartArmyOfUnit(Mover mover, Element unit);

// Steps as the field keeps them: kNoSteps where the army does not arrive,
// kFarSteps for every cell that far or farther.
constexpr std::uint16_t kNoSteps = 0xFFFF;
constexpr std::uint16_t kFarSteps = 0xFFFE;

// Who reaches a cell first.
struct CellOwner {
    enum Kind { Unreachable, First, Contested } kind = Unreachable;
    int army = -1;  // the first army (First), the first of the tied ones (Contested)
    // The armies at the least number of steps, one bit per army number.
    unsigned armies = 0;
};

// The steps of every army taking part to every cell.
class StepField {
public:
    StepField(int width, int height, std::vector<int> armies);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // The armies taking part, in army order.
    const std::vector<int>& Armies() const { return m_armies; }

    // The steps of the armies' `index`-th army to (x, y); kNoSteps outside
    // the map and where it does not arrive.
    std::uint16_t Steps(std::size_t index, int x, int y) const;
    // Who reaches (x, y) first; Unreachable outside the map and on cells no
    // army reaches.
    CellOwner Owner(int x, int y) const;

    // Bytes of the steps kept (for measurements).
    std::size_t Bytes() const;

    // The steps are kept in chunks of kSide x kSide cells, column-major
    // inside; the chunks along the east and south edges are as narrow as
    // the map leaves them. Chunk (cx, cy) holds the cells from
    // (cx * kSide, cy * kSide).
    static constexpr int kShift = 7;
    static constexpr int kSide = 1 << kShift;
    static constexpr int kMask = kSide - 1;
    int ChunksX() const { return m_chunksX; }
    int ChunksY() const { return m_chunksY; }
    // The columns and rows of the chunks in chunk column cx and row cy.
    int ChunkColumns(int cx) const { return cx + 1 < m_chunksX ? kSide : m_width - cx * kSide; }
    int ChunkRows(int cy) const { return cy + 1 < m_chunksY ? kSide : m_height - cy * kSide; }
    // Where cell (x, y) lies in its chunk.
    std::size_t LocalOf(int x, int y) const {
        return static_cast<std::size_t>(x & kMask) * static_cast<std::size_t>(ChunkRows(y >> kShift)) +
               static_cast<std::size_t>(y & kMask);
    }
    // The army's steps in a chunk; null where it reaches none of its cells.
    const std::uint16_t* Chunk(std::size_t index, int cx, int cy) const { return m_chunks[index][Slot(cx, cy)].get(); }
    // For the search: the chunk, made on first use and filled with kNoSteps.
    std::uint16_t* MutableChunk(std::size_t index, int cx, int cy);

private:
    std::size_t Slot(int cx, int cy) const {
        return static_cast<std::size_t>(cx) * static_cast<std::size_t>(m_chunksY) + static_cast<std::size_t>(cy);
    }

    int m_width = 0;
    int m_height = 0;
    int m_chunksX = 0;
    int m_chunksY = 0;
    std::vector<int> m_armies;
    std::vector<std::vector<std::unique_ptr<std::uint16_t[]>>> m_chunks;  // [army index][slot]
};

// The figures of one army taking part.
struct ArmyBalance {
    int army = 0;
    // Its HQ: the first in x-then-y order when it has more than one.
    std::optional<Cell> hq;
    // The neutral properties it reaches first, by kind, and in all.
    std::array<int, kPropertyKindCount> first{};
    int firstTotal = 0;
    // Steps to its nearest neutral city; none when it reaches no city.
    std::optional<std::int64_t> nearestNeutralCity;
    // Steps from its HQ to the HQ of each other army taking part, in army
    // order (none when that army has no HQ or it cannot be reached); empty
    // when this army has no HQ.
    std::vector<std::pair<int, std::optional<std::int64_t>>> toHq;
    // The least of those; none without any.
    std::optional<std::int64_t> nearestEnemyHq;
    // The walkable cells it reaches strictly first.
    std::int64_t cellsFirst = 0;
};

struct Balance {
    int width = 0;
    int height = 0;
    std::vector<ArmyBalance> armies;
    // Neutral properties several armies reach in the least steps, and those
    // no army reaches, in x-then-y order.
    std::vector<Cell> contested;
    std::vector<Cell> unreachable;
    // The kind (PropertyKind) of each of them, in the same order.
    std::vector<int> contestedKinds;
    std::vector<int> unreachableKinds;
    // Who raced, the number of neutral properties, and the cells the
    // mover may stand on.
    Mover mover = Mover::Foot;
    std::int64_t properties = 0;
    std::int64_t walkableCells = 0;
    // Fair or not; none with fewer than two armies.
    std::optional<bool> fair;
    // The steps to every cell; null when not asked for.
    std::shared_ptr<const StepField> field;
};

struct BalanceOptions {
    // Who races; on foot unless asked otherwise.
    Mover mover = Mover::Foot;
    // Keep the steps to every cell (Balance::field).
    bool keepField = true;
    // Asked now and then during the search; true stops it.
    std::function<bool()> cancelled;
};

// The race on `map`; none when `options.cancelled` stopped it.
std::optional<Balance> ComputeBalance(const Map& map, const BalanceOptions& options = {});

// The sentences below come as a format and its values, for a window to
// show in the user's language; the functions returning a std::string give
// the same sentence in English, as reports print it.

// One sentence of verdict: "Fair: every army reaches 6 cities and 2 bases
// first", the difference of an unfair map, or why there is no answer.
Phrase VerdictPhrase(const Balance& balance);
std::string VerdictSentence(const Balance& balance);
// The share of the walkable cells that an army reaches strictly first, in
// whole percent ("48 %"); "-" on a map without walkable cells.
Phrase LandSharePhrase(const Balance& balance, const ArmyBalance& army);
std::string LandShare(const Balance& balance, const ArmyBalance& army);
// What differs on an unfair map ("Vantor reaches 2 more cities first than
// Caldrus"); empty when the map is fair or has no answer.
Phrase DifferencePhrase(const Balance& balance);
std::string DifferenceSentence(const Balance& balance);
// "Vantor 7, Caldrus 9 steps" for a cell: each army taking part that
// reaches it, "No army reaches this cell" when none does, empty outside the
// map.
Phrase StepsPhrase(const StepField& field, int x, int y);
std::string StepsSentence(const StepField& field, int x, int y);
// A contested or unreachable neutral property of the kind at the cell, as
// the list of them says it: "Neutral city at (3, 4): Vantor and Caldrus tie
// at 7 steps", "Neutral base at (5, 6): no army reaches it".
Phrase PropertyPhrase(const Balance& balance, Cell cell, int kind);

}  // namespace analysis
