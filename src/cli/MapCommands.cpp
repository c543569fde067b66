#include "cli/MapCommands.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "io/MapFile.h"
#include "io/Messages.h"
#include "model/MapFormats.h"

namespace {

using nlohmann::json;

// Map texts are bytes as stored in the file; bytes that are not UTF-8 show
// as U+FFFD in JSON output.
std::string Dump(const json& value) { return value.dump(2, ' ', false, json::error_handler_t::replace); }

void Report(io::Outcome outcome, std::ostream& err) { err << io::MessageFor(outcome) << '\n'; }

// Output that could not be written (a closed pipe, a full disk) is a failure.
int Finish(std::ostream& out, std::ostream& err) {
    out.flush();
    if (out) return 0;
    err << "bdsmap: could not write the output.\n";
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

bool ReadMapOrReport(const std::string& path, std::ostream& err, io::DecodeResult& read) {
    read = io::ReadMapFile(path);
    if (read.outcome == io::Outcome::kSuccess && read.map) return true;
    Report(read.outcome == io::Outcome::kSuccess ? io::Outcome::kReadFailed : read.outcome, err);
    return false;
}

const char* FormatName(int maptype) {
    if (!IsLegacyMapType(maptype) && maptype != kMapTypeNative) return "unrecognised";
    return FormatForMaptype(maptype).shortName;
}

const char* TilesetName(int tileset) {
    static const char* const kNames[] = {"Normal", "Snow", "Desert", "Wasteland", "BD1", "BD2"};
    return (tileset >= 0 && tileset <= 5) ? kNames[tileset] : "unknown";
}

int RunInfo(const InfoOptions& options, std::ostream& out, std::ostream& err) {
    io::DecodeResult read;
    if (!ReadMapOrReport(options.input, err, read)) return 1;
    const Map& map = *read.map;
    if (options.json) {
        const json info = {
            {"file", options.input},
            {"maptype", read.maptype},
            {"format", FormatName(read.maptype)},
            {"width", map.GetWidth()},
            {"height", map.GetHeight()},
            {"tileset", map.GetTileset()},
            {"tilesetName", TilesetName(map.GetTileset())},
            {"name", map.GetName()},
            {"author", map.GetAuthor()},
            {"description", map.GetDescription()},
        };
        out << Dump(info) << '\n';
        return Finish(out, err);
    }
    out << "Format:      " << FormatName(read.maptype) << " (" << io::HeaderForMaptype(read.maptype) << ")\n"
        << "Size:        " << map.GetWidth() << " x " << map.GetHeight() << '\n'
        << "Tileset:     " << TilesetName(map.GetTileset()) << '\n'
        << "Name:        " << map.GetName() << '\n'
        << "Author:      " << map.GetAuthor() << '\n'
        << "Description: " << map.GetDescription() << '\n';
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

int RunConvert(const ConvertOptions& options, std::ostream& err) {
    io::DecodeResult read;
    if (!ReadMapOrReport(options.input, err, read)) return 1;
    const int type = io::MaptypeFromFileName(options.output);
    const io::SaveConfirmations confirmed{options.force, options.force};
    const io::EncodeResult encoded = io::Encode(*read.map, type, confirmed);
    if (encoded.outcome != io::Outcome::kSuccess) {
        Report(encoded.outcome, err);
        if (io::IsQuestion(encoded.outcome)) err << "bdsmap: nothing written; use --force to convert anyway.\n";
        return 1;
    }
    const io::Outcome written = io::WriteFileSafely(options.output, encoded.bytes);
    if (written != io::Outcome::kSuccess) {
        Report(written, err);
        return 1;
    }
    return 0;
}
