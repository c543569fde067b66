// bdsmap: inspects, converts and renders map files without a display.

#include <malloc.h>
#include <CLI/CLI.hpp>
#include <csignal>
#include <exception>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "cli/BalanceCommand.h"
#include "cli/Commands.h"
#include "cli/FileList.h"
#include "cli/Language.h"
#include "cli/LintCommand.h"
#include "cli/MapCommands.h"
#include "cli/OutputFile.h"
#include "cli/OutputFormat.h"
#include "cli/StatusCommand.h"
#include "cli/Terminal.h"
#include "cli/ThumbnailCommand.h"
#include "model/FileName.h"

namespace {

// A first argument that is no option must name a subcommand; otherwise the
// parser would only say that one is required.
bool ReportUnknownSubcommand(CLI::App& app, int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return false;
    const std::string name = argv[1];
    std::string known;
    for (const CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
        if (sub->check_name(name)) return false;
        known += (known.empty() ? "" : ", ") + sub->get_name();
    }
    std::cerr << "bdsmap: unknown command \"" << EscapeForTerminal(name) << "\"; the commands are " << known
              << " (see bdsmap --help)\n";
    return true;
}

// An output whose format is not known is a usage error naming the known ones.
int UnknownFormat(const char* command, const std::string& output, const std::string& known) {
    std::cerr << "bdsmap " << command << ": " << EscapeForTerminal(output) << ": unknown output format";
    const std::string ext = FileExtension(output);
    if (!ext.empty()) std::cerr << " \"." << EscapeForTerminal(ext) << "\"";
    std::cerr << "; the known extensions are " << known << " (or name the format with --format)\n";
    return 2;
}

int Run(int argc, char** argv) {
    CLI::App app{"Inspects, converts and renders map files.", "bdsmap"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("bdsmap ") + BDSMAP_VERSION, "Print the version and exit");

    InfoOptions info;
    std::vector<std::string> infoFiles;
    CLI::App* infoCmd =
        app.add_subcommand("info", "Show the format, size, tileset, name, author and description of each file");
    infoCmd->add_option("FILE", infoFiles, "Map files")->required();
    infoCmd->add_flag("--json", info.json, "Print JSON (an array for several files)");

    DumpOptions dump;
    CLI::App* dumpCmd = app.add_subcommand("dump", "Print the map with its grids (grid[x][y]) as JSON");
    dumpCmd->add_option("FILE", dump.input, "Map file")->required();

    StatusOptions status;
    CLI::App* statusCmd = app.add_subcommand(
        "status", "Show the map status report: properties and units per army, the total, legacy compatibility");
    std::vector<std::string> statusFiles;
    statusCmd->add_option("FILE", statusFiles, "Map files")->required();
    statusCmd->add_flag("--json", status.json, "Print JSON (an array for several files)");

    ConvertOptions convert;
    std::string convertFormat;
    CLI::App* convertCmd = app.add_subcommand(
        "convert", "Save IN to OUT in the format OUT's extension selects (" + MapFormatNameList() + ")");
    convertCmd->add_option("IN", convert.input, "Map file to read")->required();
    convertCmd->add_option("OUT", convert.output, "Map file to write")->required();
    convertCmd->add_flag("--force", convert.force,
                         "Convert incompatible tiles and crop to 30x20 where the format requires it");
    convertCmd->add_option("--format", convertFormat, "Format to write whatever OUT's extension")
        ->check(CLI::IsMember(MapFormatNames(), CLI::ignore_case));

    RenderOptions render;
    std::string renderFormat;
    CLI::App* renderCmd = app.add_subcommand("render", "Write the map as an image, like the editor's screenshot");
    renderCmd->add_option("IN", render.input, "Map file to read")->required();
    renderCmd->add_option("OUT", render.output, "Image file to write (" + ImageFormatNameList() + ")")->required();
    CLI::Option* half = renderCmd->add_flag("--half", render.half, "Half size");
    CLI::Option* icon = renderCmd->add_flag("--icon", render.icon, "Miniature of at most 255x127 pixels");
    half->excludes(icon);
    renderCmd->add_option("--format", renderFormat, "Image format to write whatever OUT's extension")
        ->check(CLI::IsMember(ImageFormatNames(), CLI::ignore_case));
    renderCmd->add_flag("--quiet", render.quiet, "No progress on standard error");

    ThumbnailOptions thumbnail;
    CLI::App* thumbnailCmd =
        app.add_subcommand("thumbnail", "Write a PNG preview of the map fitted into SIZE x SIZE pixels");
    thumbnailCmd->add_option("IN", thumbnail.input, "Map file to read")->required();
    thumbnailCmd->add_option("OUT", thumbnail.output, "PNG file to write")->required();
    thumbnailCmd->add_option("-s,--size", thumbnail.size, "Largest side in pixels (default 256)")
        ->check(CLI::Range(1, kMaxThumbnailSize));

    LintCommandOptions lint;
    std::vector<std::string> lintTargets;
    std::string lintSymmetry;
    CLI::App* lintCmd = app.add_subcommand(
        "lint", "List the problems of each map: armies without an HQ, ports without sea, walled-in bases, ...");
    lintCmd->add_option("MAP", lint.inputs, "Map files")->required();
    lintCmd->add_flag("--json", lint.json, "Print JSON (an array for several files)");
    lintCmd->add_option("--target", lintTargets, "Also check that the map fits a legacy format (repeatable)")
        ->check(CLI::IsMember(LegacyMapFormatNames(), CLI::ignore_case));
    lintCmd->add_option("--symmetry", lintSymmetry, "Also check that the map is mirrored in a mode")
        ->check(CLI::IsMember({"left-right", "top-bottom", "point", "four-ways"}));

    BalanceOptions balance;
    CLI::App* balanceCmd = app.add_subcommand(
        "balance", "Show which army reaches which neutral property first and whether the map is fair");
    std::vector<std::string> balanceFiles;
    balanceCmd->add_option("MAP", balanceFiles, "Map files")->required();
    balanceCmd->add_flag("--json", balance.json, "Print JSON (an array for several files)");

    SwapArmiesOptions swap;
    std::string swapFormat, swapA, swapB;
    CLI::App* swapCmd =
        app.add_subcommand("swap-armies", "Exchange two armies' buildings and units and save the map as convert does");
    swapCmd->add_option("IN", swap.convert.input, "Map file to read")->required();
    swapCmd->add_option("OUT", swap.convert.output, "Map file to write")->required();
    swapCmd->add_option("A", swapA, "An army: 0 to 4 or its name (Vantor, Caldrus, Ferrane, Quillon, Murkesh)")
        ->required();
    swapCmd->add_option("B", swapB, "The army to exchange it with")->required();
    swapCmd->add_flag("--force", swap.convert.force,
                      "Convert incompatible tiles and crop to 30x20 where the format requires it");
    swapCmd->add_option("--format", swapFormat, "Format to write whatever OUT's extension")
        ->check(CLI::IsMember(MapFormatNames(), CLI::ignore_case));

    if (ReportUnknownSubcommand(app, argc, argv)) return 2;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help is a success; every other parse error is a usage error. The
        // parser's words quote the arguments: escaped as every message is.
        std::ostringstream out, err;
        const int code = app.exit(e, out, err);
        std::cout << EscapeLinesForTerminal(out.str()) << std::flush;
        std::cerr << EscapeLinesForTerminal(err.str()) << std::flush;
        return code == 0 ? 0 : 2;
    }

    if (*infoCmd) {
        return RunForEachFile(infoFiles, info.json, std::cout, std::cerr,
                              [&](const std::string& file, std::ostream& out, std::ostream& err) {
                                  InfoOptions one = info;
                                  one.input = file;
                                  return RunInfo(one, out, err);
                              });
    }
    if (*statusCmd) {
        // The status of a file only reads it: a map pack's files are worked
        // on a few at once.
        return RunForEachFile(
            statusFiles, status.json, std::cout, std::cerr,
            [&](const std::string& file, std::ostream& out, std::ostream& err) {
                StatusOptions one = status;
                one.input = file;
                return RunStatus(one, out, err);
            },
            8);
    }
    if (*lintCmd) {
        for (const std::string& target : lintTargets) lint.lint.targets.push_back(analysis::LegacyTarget(target));
        if (!lintSymmetry.empty()) analysis::SymmetryByName(lintSymmetry, lint.lint.symmetry);
        return RunLint(lint, std::cout, std::cerr);
    }
    if (*balanceCmd) {
        return RunForEachFile(balanceFiles, balance.json, std::cout, std::cerr,
                              [&](const std::string& file, std::ostream& out, std::ostream& err) {
                                  BalanceOptions one = balance;
                                  one.input = file;
                                  return RunBalance(one, out, err);
                              });
    }
    if (*dumpCmd) return RunDump(dump, std::cout, std::cerr);
    if (*convertCmd) {
        const auto type = MapFormatByName(convertFormat.empty() ? FileExtension(convert.output) : convertFormat);
        if (!type) return UnknownFormat("convert", convert.output, MapFormatNameList());
        convert.maptype = *type;
        return RunConvert(convert, std::cerr);
    }
    if (*swapCmd) {
        const std::optional<int> a = ArmyByName(swapA);
        const std::optional<int> b = ArmyByName(swapB);
        if (!a || !b) {
            std::cerr << "bdsmap swap-armies: " << EscapeForTerminal(!a ? swapA : swapB)
                      << ": not an army; give 0 to 4 or Vantor, Caldrus, Ferrane, Quillon or Murkesh.\n";
            return 2;
        }
        if (*a == *b) {
            std::cerr << "bdsmap swap-armies: the two armies are the same.\n";
            return 2;
        }
        const auto type = MapFormatByName(swapFormat.empty() ? FileExtension(swap.convert.output) : swapFormat);
        if (!type) return UnknownFormat("swap-armies", swap.convert.output, MapFormatNameList());
        swap.convert.maptype = *type;
        swap.a = *a;
        swap.b = *b;
        return RunSwapArmies(swap, std::cerr);
    }
    if (*renderCmd) {
        render.format = ImageFormatByName(renderFormat.empty() ? FileExtension(render.output) : renderFormat);
        if (!render.format) return UnknownFormat("render", render.output, ImageFormatNameList());
        return RunRender(render);
    }
    if (*thumbnailCmd) return RunThumbnail(thumbnail);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // A file size limit makes a write fail with an error instead of ending
    // the program, so a failed save is reported and cleaned up.
    std::signal(SIGXFSZ, SIG_IGN);
    // The memory of one map serves the next of a list of files: kept by the
    // allocator instead of given back to the system and asked for again,
    // page by page, for every file.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // A tool stopped by the user leaves no hidden half-written file behind.
    RemoveTemporaryOutputOnSignals();
    InstallLanguage();
    // Whatever goes wrong unexpectedly is a message and a failure, never an
    // abort.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "bdsmap: " << Tr("not enough memory.") << '\n';
    } catch (const std::exception& e) {
        std::cerr << "bdsmap: unexpected error: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "bdsmap: unexpected error.\n";
    }
    return 1;
}
