#include "cli/StatusCommand.h"

#include <array>
#include <cstddef>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/Language.h"
#include "cli/MapCommands.h"
#include "edit/StatusReport.h"

namespace {

using json = nlohmann::ordered_json;

json ReportToJson(const status::Report& report) {
    // Keys and counts are paired by index, so this list must follow the order of the report's
    // columns. A different order would still compile and would put numbers under the wrong keys.
    static const char* const kKeys[status::kColumns] = {"cities", "bases", "ports", "airports", "towers", "units"};
    json armies = json::array();
    for (int row = 0; row < status::kArmies; ++row) {
        const status::ArmyRow& army = report.rows[static_cast<std::size_t>(row)];
        json entry = {{"name", status::kArmyNames[static_cast<std::size_t>(row)]}};
        // Unlike the text table, this writes the units count for the Neutral row too, so the
        // entries all have the same keys.
        for (int c = 0; c < status::kColumns; ++c) entry[kKeys[c]] = army.counts[static_cast<std::size_t>(c)];
        entry["has_hq"] = army.hasHq;
        entry["has_lab"] = army.hasLab;
        entry["grey"] = army.grey;
        entry["marked"] = army.marked;
        armies.push_back(std::move(entry));
    }
    return json{
        {"armies", std::move(armies)},     {"pipe_seams", report.pipeSeams}, {"missile_silos", report.missileSilos},
        {"properties", report.properties}, {"total_line", report.totalLine}, {"compatibility", report.compatibility},
        {"footnote", report.footnote},
    };
}

// For each mode of symmetric drawing, whether the map is symmetric in it and
// how many cells differ from one of their images.
json SymmetryToJson(const Map& map) {
    // In the order of status::CheckSymmetries.
    static const char* const kModes[] = {"left_right", "top_bottom", "point", "four_ways"};
    // The array size fixes the number of modes at four. kModes is indexed with the same i and
    // needs a name for each.
    const std::array<status::SymmetryCheck, 4> checks = status::CheckSymmetries(map);
    json modes = json::object();
    for (std::size_t i = 0; i < checks.size(); ++i)
        modes[kModes[i]] = {{"symmetric", checks[i].symmetric}, {"differing_cells", checks[i].differing}};
    return modes;
}

// The dialog's table as text: the army rows with their six counts (the
// Neutral row has no unit count), then the lines below the table.
void PrintReport(const status::Report& report, std::ostream& out) {
    constexpr int kNameWidth = 10;
    constexpr int kCellWidth = 10;
    // setw applies to the next item alone, while left and right last until changed. That is why
    // the width is repeated for each cell and the alignment is switched back after the row label.
    out << std::left << std::setw(kNameWidth) << "" << std::right;
    for (const char* header : status::kColumnHeaders) out << std::setw(kCellWidth) << header;
    out << '\n';
    for (int row = 0; row < status::kArmies; ++row) {
        const status::ArmyRow& army = report.rows[static_cast<std::size_t>(row)];
        out << std::left << std::setw(kNameWidth) << army.Label(row) << std::right;
        for (int c = 0; c < status::kColumns; ++c) {
            // A skipped cell prints no padding either, so the table stays aligned as long as the
            // units column is the last one.
            if (row == status::kNeutral && c == status::kUnitsColumn) continue;
            out << std::setw(kCellWidth) << army.counts[static_cast<std::size_t>(c)];
        }
        out << '\n';
    }
    if (report.footnote) out << status::kFootnote << '\n';
    // A count of zero drops its line from the text, whereas the JSON form writes the zero.
    if (report.pipeSeams != 0) out << "Pipe seams: " << report.pipeSeams << '\n';
    if (report.missileSilos != 0) out << "Missile silos: " << report.missileSilos << '\n';
    out << report.totalLine << '\n';
    for (const std::string& line : report.compatibility) out << line << '\n';
}

}  // namespace

int RunStatus(const StatusOptions& options, std::ostream& out, std::ostream& err) {
    io::DecodeResult read;
    if (!ReadMapOrReport(options.input, err, read, Map::Derive::kWhenRead)) return 1;
    const status::Report report = status::Compute(*read.map);
    if (options.json) {
        json object = ReportToJson(report);
        object["symmetry"] = SymmetryToJson(*read.map);
        out << object.dump(2) << '\n';
    } else {
        PrintReport(report, out);
    }
    out.flush();
    if (out) return 0;
    err << "bdsmap: " << Tr("could not write the output.") << '\n';
    return 1;
}
