#include "cli/LintCommand.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "cli/Language.h"
#include "cli/MapCommands.h"
#include "cli/Terminal.h"

namespace {

using json = nlohmann::ordered_json;

// The cells a text line shows; the JSON lists every listed cell.
constexpr std::size_t kCellsOnALine = 10;

json ProblemToJson(const analysis::Problem& problem) {
    json cells = json::array();
    for (const analysis::Cell& cell : problem.cells) cells.push_back({cell.x, cell.y});
    json object = {{"code", problem.code}, {"cells", std::move(cells)}};
    if (problem.army >= 0) object["army"] = problem.army;
    if (!problem.format.empty()) object["format"] = problem.format;
    object["message"] = problem.message;
    return object;
}

// "no-hq: Ferrane has 3 buildings and no HQ (12,4) (13,4) (14,4)".
std::string ProblemLine(const analysis::Problem& problem) {
    std::string line = problem.code + ": " + problem.message;
    for (std::size_t i = 0; i < problem.cells.size() && i < kCellsOnALine; ++i)
        line += " (" + std::to_string(problem.cells[i].x) + "," + std::to_string(problem.cells[i].y) + ")";
    if (problem.cellCount > static_cast<std::int64_t>(kCellsOnALine)) line += " ...";
    return line;
}

// Messages of a file that cannot be read, each line naming it.
void NameTheFile(const std::string& messages, const std::string& file, std::ostream& err) {
    const std::string named = "bdsmap: " + file + ": ";
    std::istringstream lines(messages);
    std::string line;
    while (std::getline(lines, line)) err << (line.compare(0, named.size(), named) == 0 ? "" : named) << line << '\n';
}

}  // namespace

int RunLint(const LintCommandOptions& options, std::ostream& out, std::ostream& err) {
    const bool several = options.inputs.size() > 1;
    int status = 0;
    json reports = json::array();
    for (const std::string& file : options.inputs) {
        io::DecodeResult read;
        std::ostringstream messages;
        if (!ReadMapOrReport(file, messages, read, Map::Derive::kWhenRead)) {
            NameTheFile(messages.str(), EscapeForTerminal(file), err);
            status = 1;
            continue;
        }
        const std::vector<analysis::Problem> problems = analysis::Lint(*read.map, options.lint);
        if (!problems.empty()) status = 1;
        if (options.json) {
            json list = json::array();
            for (const analysis::Problem& problem : problems) list.push_back(ProblemToJson(problem));
            // Map texts and file names are bytes; those that are not UTF-8
            // show as U+FFFD.
            reports.push_back({{"file", file}, {"problems", std::move(list)}});
            continue;
        }
        const std::string prefix = several ? EscapeForTerminal(file) + ": " : "";
        for (const analysis::Problem& problem : problems) out << prefix << ProblemLine(problem) << '\n';
    }
    if (options.json && (several || !reports.empty())) {
        const json& value = several ? reports : reports.front();
        out << value.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    }
    out.flush();
    if (out) return status;
    err << "bdsmap: " << Tr("could not write the output.") << '\n';
    return 1;
}
