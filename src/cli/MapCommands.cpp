#include "cli/MapCommands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <ostream>

#include <cctype>

#include "cli/Language.h"
#include "cli/OutputFile.h"
#include "cli/Terminal.h"
#include "edit/RegionEdits.h"
#include "edit/SetElement.h"
#include "io/InputFile.h"
#include "io/MapFile.h"
#include "io/Messages.h"
#include "model/MapFormats.h"
#include "model/TileNames.h"
#include "model/Tilesets.h"

namespace {

using nlohmann::json;

// Map texts are bytes as stored in the file; bytes that are not UTF-8 show
// as U+FFFD in JSON output.
std::string Dump(const json& value) { return value.dump(2, ' ', false, json::error_handler_t::replace); }

void Report(io::Outcome outcome, std::ostream& err) { err << Tr(io::MessageFor(outcome)) << '\n'; }

// A map file that could not be read, named: with several files every line
// is named anyway, and one file named alone is no different.
void ReportInput(io::Outcome outcome, const std::string& path, std::ostream& err) {
    err << "bdsmap: " << EscapeForTerminal(path) << ": " << Tr(io::MessageFor(outcome)) << '\n';
}

// A refusal of the output file, named.
void ReportOutput(io::Outcome outcome, const std::string& output, std::ostream& err, const char* command = "convert") {
    err << "bdsmap " << command << ": " << EscapeForTerminal(output) << ": "
        << WithWriteFailure(Tr(io::MessageFor(outcome))) << '\n';
}

// Output that could not be written (a closed pipe, a full disk) is a failure.
int Finish(std::ostream& out, std::ostream& err) {
    out.flush();
    if (out) return 0;
    err << "bdsmap: " << Tr("could not write the output.") << '\n';
    return 1;
}

json GridToJson(const Map& map, Element (Map::*get)(int, int) const) {
    json columns = json::array();
    for (int x = 0; x < map.GetWidth(); ++x) {
        json column = json::array();
        for (int y = 0; y < map.GetHeight(); ++y) column.push_back((map.*get)(x, y).GetValue());
        columns.push_back(std::move(column));
    }
    return columns;
}

}  // namespace

bool ReadMapOrReport(const std::string& path, std::ostream& err, io::DecodeResult& read, Map::Derive drawn) {
    read = io::ReadMapFile(path, MapDefaults(), drawn);
    if (read.outcome == io::Outcome::kSuccess && read.map) return true;
    if (read.outcome == io::Outcome::kCannotOpen) {
        // The file and the system's reason, as command-line tools report
        // them; the editor's words say neither.
        const std::string reason = io::OpenFailureReason(path);
        if (!reason.empty()) {
            err << "bdsmap: " << EscapeForTerminal(path) << ": " << reason << '\n';
            return false;
        }
    }
    ReportInput(read.outcome == io::Outcome::kSuccess ? io::Outcome::kReadFailed : read.outcome, path, err);
    return false;
}

const char* FormatName(int maptype) {
    if (!IsLegacyMapType(maptype) && maptype != kMapTypeNative) return "unrecognised";
    return FormatForMaptype(maptype).shortName;
}

const char* TilesetNameOrUnknown(int tileset) {
    const char* name = TilesetName(tileset);
    return name ? name : "unknown";
}

namespace {

io::MapSummary SummaryOf(const Map& map) {
    io::MapSummary summary;
    summary.width = map.GetWidth();
    summary.height = map.GetHeight();
    summary.tileset = map.GetTileset();
    summary.name = map.GetName();
    summary.author = map.GetAuthor();
    summary.description = map.GetDescription();
    return summary;
}

// Reads what `info` prints, without the grids. A file that cannot be read
// that way is read again as every command reads it, so that the failure is
// reported in the same words (or, if the file was replaced meanwhile, the
// new file is shown).
bool ReadSummaryOrReport(const std::string& path, std::ostream& err, io::SummaryResult& read) {
    read = io::ReadMapSummary(path);
    if (read.outcome == io::Outcome::kSuccess && read.summary) return true;
    io::DecodeResult full;
    if (!ReadMapOrReport(path, err, full, Map::Derive::kWhenRead)) return false;
    read.outcome = full.outcome;
    read.damage = full.damage;
    read.maptype = full.maptype;
    read.summary = SummaryOf(*full.map);
    return true;
}

}  // namespace

int RunInfo(const InfoOptions& options, std::ostream& out, std::ostream& err) {
    io::SummaryResult read;
    if (!ReadSummaryOrReport(options.input, err, read)) return 1;
    const io::MapSummary& map = *read.summary;
    if (options.json) {
        // clang-format off
        const json info = {
            {"file", options.input},
            {"maptype", read.maptype},
            {"format", FormatName(read.maptype)},
            {"width", map.width},
            {"height", map.height},
            {"tileset", map.tileset},
            {"tilesetName", TilesetNameOrUnknown(map.tileset)},
            {"name", map.name},
            {"author", map.author},
            {"description", map.description},
        };
        // clang-format on
        out << Dump(info) << '\n';
        return Finish(out, err);
    }
    // The texts are the file's bytes: control characters in them are
    // escaped so that a map cannot command the terminal.
    out << "Format:      " << FormatName(read.maptype) << " (" << io::HeaderForMaptype(read.maptype) << ")\n"
        << "Size:        " << map.width << " x " << map.height << '\n'
        << "Tileset:     " << TilesetNameOrUnknown(map.tileset) << '\n'
        << "Name:        " << EscapeForTerminal(map.name) << '\n'
        << "Author:      " << EscapeForTerminal(map.author) << '\n'
        << "Description: " << EscapeForTerminal(map.description) << '\n';
    return Finish(out, err);
}

int RunDump(const DumpOptions& options, std::ostream& out, std::ostream& err) {
    io::DecodeResult read;
    if (!ReadMapOrReport(options.input, err, read)) return 1;
    const Map& map = *read.map;
    json dump;
    dump["maptype"] = read.maptype;
    dump["width"] = map.GetWidth();
    dump["height"] = map.GetHeight();
    dump["tileset"] = map.GetTileset();
    dump["name"] = map.GetName();
    dump["author"] = map.GetAuthor();
    dump["description"] = map.GetDescription();
    dump["background"] = GridToJson(map, &Map::GetBackground);
    dump["drawn"] = GridToJson(map, &Map::GetBackgroundDraw);
    dump["units"] = GridToJson(map, &Map::GetForeground);
    out << dump.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    return Finish(out, err);
}

namespace {

// Writes `map` to the options' output as convert does, with every check of
// convert first.
int WriteChecked(const char* command, const Map& map, const ConvertOptions& options, std::ostream& err) {
    const int type = options.maptype != 0 ? options.maptype : io::MaptypeFromFileName(options.output);
    // A refusal that answering the questions would not lift comes first:
    // suggesting --force for it would only lead to that refusal.
    const io::Outcome forced = io::CheckEncode(map, type, {true, true});
    if (forced != io::Outcome::kSuccess) {
        Report(forced, err);
        return 1;
    }
    const io::Outcome target = io::CheckWriteTarget(options.output);
    if (target != io::Outcome::kSuccess) {
        ReportOutput(target, options.output, err, command);
        return 1;
    }
    if (!options.force) {
        // Every question the editor would ask, in its order.
        bool asked = false;
        io::AskSaveQuestions(map, type, [&](io::Outcome question) {
            Report(question, err);
            asked = true;
            return true;
        });
        if (asked) {
            // The command is named in the sentence, wherever the language puts it.
            std::string text = Tr("nothing written; use --force to %s anyway.");
            const std::size_t at = text.find("%s");
            if (at != std::string::npos) text.replace(at, 2, command);
            err << "bdsmap: " << text << '\n';
            return 1;
        }
    }
    const io::EncodeResult encoded = io::Encode(map, type, {options.force, options.force});
    if (encoded.outcome != io::Outcome::kSuccess) {
        Report(encoded.outcome, err);
        return 1;
    }
    const io::Outcome written = io::WriteFileSafely(options.output, encoded.bytes);
    if (written != io::Outcome::kSuccess) {
        ReportOutput(written, options.output, err, command);
        return 1;
    }
    return 0;
}

}  // namespace

int RunConvert(const ConvertOptions& options, std::ostream& err) {
    io::DecodeResult read;
    if (!ReadMapOrReport(options.input, err, read, Map::Derive::kWhenRead)) return 1;
    if (RefuseOutputOverInput("convert", options.input, options.output, err)) return 1;
    return WriteChecked("convert", *read.map, options, err);
}

int RunSwapArmies(const SwapArmiesOptions& options, std::ostream& err) {
    io::DecodeResult read;
    if (!ReadMapOrReport(options.convert.input, err, read, Map::Derive::kWhenRead)) return 1;
    if (RefuseOutputOverInput("swap-armies", options.convert.input, options.convert.output, err)) return 1;
    Map& map = *read.map;
    edit::TileSetter setter(map, edit::TileSetter::Collect::BoundsOnly);
    edit::SwapArmies(setter, nullptr, options.a, options.b);
    return WriteChecked("swap-armies", map, options.convert, err);
}

std::optional<int> ArmyByName(const std::string& text) {
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '4') return text[0] - '0';
    for (int army = 0; army < 5; ++army) {
        const std::string name = tile::ArmyName(army);
        if (name.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(name[i])) ==
                               std::tolower(static_cast<unsigned char>(text[i]));
        if (same) return army;
    }
    return std::nullopt;
}
