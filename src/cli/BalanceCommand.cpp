#include "cli/BalanceCommand.h"

#include <cstddef>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "analysis/Balance.h"
#include "cli/Language.h"
#include "cli/MapCommands.h"
#include "model/TileNames.h"

namespace {

using json = nlohmann::ordered_json;

json Steps(const std::optional<std::int64_t>& steps) { return steps ? json(*steps) : json(nullptr); }

json CellsToJson(const std::vector<analysis::Cell>& cells) {
    json list = json::array();
    for (const analysis::Cell& cell : cells) list.push_back({cell.x, cell.y});
    return list;
}

// The properties an army reaches first, by kind, and their total.
json FirstToJson(const analysis::ArmyBalance& army) {
    json first = json::object();
    for (int kind = 0; kind < analysis::kPropertyKindCount; ++kind)
        first[analysis::PropertyKey(kind)] = army.first[static_cast<std::size_t>(kind)];
    first["total"] = army.firstTotal;
    return first;
}

// The races of the other movers, by their keys: each army's first
// properties, nearest city and cells, the contested and unreachable
// properties, fair and the verdict.
json OtherRacesToJson(const std::vector<analysis::Balance>& others) {
    json races = json::object();
    for (const analysis::Balance& balance : others) {
        json armies = json::array();
        for (const analysis::ArmyBalance& army : balance.armies) {
            json first = FirstToJson(army);
            armies.push_back({
                {"army", army.army},
                {"name", tile::ArmyName(army.army)},
                {"first", std::move(first)},
                {"nearest_neutral_city", Steps(army.nearestNeutralCity)},
                {"cells_first", army.cellsFirst},
            });
        }
        races[analysis::MoverKey(balance.mover)] = {
            {"armies", std::move(armies)},
            {"contested", CellsToJson(balance.contested)},
            {"unreachable", CellsToJson(balance.unreachable)},
            {"cells", balance.walkableCells},
            {"fair", balance.fair ? json(*balance.fair) : json(nullptr)},
            {"verdict", analysis::VerdictSentence(balance)},
        };
    }
    return races;
}

json BalanceToJson(const std::string& file, const analysis::Balance& balance) {
    json armies = json::array();
    for (const analysis::ArmyBalance& army : balance.armies) {
        json first = FirstToJson(army);
        json toHq = json::object();
        for (const auto& [other, steps] : army.toHq) toHq[std::to_string(other)] = Steps(steps);
        armies.push_back({
            {"army", army.army},
            {"name", tile::ArmyName(army.army)},
            {"hq", army.hq ? json::array({army.hq->x, army.hq->y}) : json(nullptr)},
            {"first", std::move(first)},
            {"nearest_neutral_city", Steps(army.nearestNeutralCity)},
            {"to_hq", std::move(toHq)},
            {"cells_first", army.cellsFirst},
        });
    }
    return json{
        {"file", file},
        {"armies", std::move(armies)},
        {"contested", CellsToJson(balance.contested)},
        {"unreachable", CellsToJson(balance.unreachable)},
        {"walkable_cells", balance.walkableCells},
        {"fair", balance.fair ? json(*balance.fair) : json(nullptr)},
        {"verdict", analysis::VerdictSentence(balance)},
    };
}

std::string StepsText(const std::optional<std::int64_t>& steps) { return steps ? std::to_string(*steps) : "-"; }

std::string CellsText(const std::vector<analysis::Cell>& cells) {
    if (cells.empty()) return "none";
    std::string out;
    for (const analysis::Cell& cell : cells)
        out +=
            (out.empty() ? "" : " ") + std::string("(") + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
    return out;
}

// The table: a row per army with its first properties by kind and in all,
// its steps to the nearest neutral city and from its HQ to the other HQs;
// then the contested and unreachable properties and the verdict.
void PrintBalance(const analysis::Balance& balance, const std::vector<analysis::Balance>& others, std::ostream& out) {
    constexpr int kNameWidth = 10;
    constexpr int kCellWidth = 9;
    static const char* const kHeaders[] = {"Cities", "Bases", "Airports", "Ports", "Towers",
                                           "Labs",   "Total", "City",     "Land"};
    out << std::left << std::setw(kNameWidth) << "" << std::right;
    for (const char* header : kHeaders) out << std::setw(kCellWidth) << header;
    out << "  HQ steps\n";
    for (const analysis::ArmyBalance& army : balance.armies) {
        out << std::left << std::setw(kNameWidth) << tile::ArmyName(army.army) << std::right;
        for (const int n : army.first) out << std::setw(kCellWidth) << n;
        out << std::setw(kCellWidth) << army.firstTotal << std::setw(kCellWidth) << StepsText(army.nearestNeutralCity)
            << std::setw(kCellWidth) << analysis::LandShare(balance, army);
        std::string hq;
        if (!army.hq) hq = "no HQ";
        for (const auto& [other, steps] : army.toHq)
            hq += (hq.empty() ? "" : ", ") + tile::ArmyName(other) + " " + StepsText(steps);
        out << "  " << hq << '\n';
    }
    out << "Contested: " << CellsText(balance.contested) << '\n';
    out << "Unreachable: " << CellsText(balance.unreachable) << '\n';
    out << analysis::VerdictSentence(balance) << '\n';
    // The same race for the other movers, in one line each.
    for (const analysis::Balance& other : others) {
        static const char* const kNames[] = {"On foot", "Ground vehicles", "Vessels", "Aircraft"};
        out << kNames[static_cast<std::size_t>(other.mover)] << ": " << analysis::VerdictSentence(other) << '\n';
    }
}

}  // namespace

int RunBalance(const BalanceOptions& options, std::ostream& out, std::ostream& err) {
    io::DecodeResult read;
    if (!ReadMapOrReport(options.input, err, read, Map::Derive::kWhenRead)) return 1;
    analysis::BalanceOptions race;
    race.keepField = false;
    const std::optional<analysis::Balance> balance = analysis::ComputeBalance(*read.map, race);
    std::vector<analysis::Balance> others;
    for (const analysis::Mover mover : analysis::kMovers) {
        if (mover == analysis::Mover::Foot) continue;
        race.mover = mover;
        others.push_back(*analysis::ComputeBalance(*read.map, race));
    }
    if (options.json) {
        json object = BalanceToJson(options.input, *balance);
        object["races"] = OtherRacesToJson(others);
        out << object.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    } else {
        PrintBalance(*balance, others, out);
    }
    out.flush();
    if (out) return 0;
    err << "bdsmap: " << Tr("could not write the output.") << '\n';
    return 1;
}
