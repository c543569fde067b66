#pragma once
// The bdsmap commands that work on map files through the codec: info, dump,
// convert and swap-armies. Each returns the process exit status: 0 success, 1 refused or
// failed (the editor's message on standard error).

#include <iosfwd>
#include <optional>
#include <string>

#include "io/MapFile.h"

struct InfoOptions {
    std::string input;
    bool json = false;
};

struct DumpOptions {
    std::string input;
};

struct ConvertOptions {
    std::string input;
    std::string output;
    int maptype = 0;     // the format to write; 0: the one the output's extension selects
    bool force = false;  // answer the editor's questions (incompatible tiles, cropping) with OK
};

int RunInfo(const InfoOptions& options, std::ostream& out, std::ostream& err);
int RunDump(const DumpOptions& options, std::ostream& out, std::ostream& err);
// Every refusal (one --force cannot overcome, or of the output file) is
// found before anything is written; --force is suggested only when it would
// make the conversion go through.
int RunConvert(const ConvertOptions& options, std::ostream& err);

// swap-armies: IN with armies a and b exchanged (their buildings and units,
// each HQ taking the other army) written to OUT with the checks of convert.
struct SwapArmiesOptions {
    ConvertOptions convert;
    int a = 0;
    int b = 1;
};
int RunSwapArmies(const SwapArmiesOptions& options, std::ostream& err);
// The army a command line names: its number 0 to 4 or its name in any case
// ("Vantor", "caldrus"); none for anything else.
std::optional<int> ArmyByName(const std::string& text);

// Reads a map file as the editor opens it. On failure prints the editor's
// message on `err` and returns false. A command that never draws the map
// passes Map::Derive::kWhenRead: its drawn grid is then derived only if
// something reads it.
bool ReadMapOrReport(const std::string& path, std::ostream& err, io::DecodeResult& read,
                     Map::Derive drawn = Map::Derive::kAtOnce);

// Names shown for map types and tilesets ("unknown" for a number that is
// no tileset).
const char* FormatName(int maptype);
const char* TilesetNameOrUnknown(int tileset);
