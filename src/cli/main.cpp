// bdsmap: inspects, converts and renders map files without a display.

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>

#include "cli/Commands.h"
#include "cli/MapCommands.h"
#include "cli/StatusCommand.h"
#include "cli/ThumbnailCommand.h"

int main(int argc, char** argv) {
    // A file size limit makes a write fail with an error instead of ending
    // the program, so a failed save is reported and cleaned up.
    std::signal(SIGXFSZ, SIG_IGN);

    CLI::App app{"Inspects, converts and renders map files.", "bdsmap"};
    app.require_subcommand(1);

    InfoOptions info;
    CLI::App* infoCmd = app.add_subcommand("info", "Show the format, size, tileset, name, author and description");
    infoCmd->add_option("FILE", info.input, "Map file")->required();
    infoCmd->add_flag("--json", info.json, "Print JSON");

    DumpOptions dump;
    CLI::App* dumpCmd = app.add_subcommand("dump", "Print the map with its grids (grid[x][y]) as JSON");
    dumpCmd->add_option("FILE", dump.input, "Map file")->required();

    StatusOptions status;
    CLI::App* statusCmd = app.add_subcommand(
        "status", "Show the map status report: properties and units per army, the total, legacy compatibility");
    statusCmd->add_option("FILE", status.input, "Map file")->required();
    statusCmd->add_flag("--json", status.json, "Print JSON");

    ConvertOptions convert;
    CLI::App* convertCmd = app.add_subcommand(
        "convert", "Save IN to OUT in the format OUT's extension selects (bds, bdm, bd2, bdd)");
    convertCmd->add_option("IN", convert.input, "Map file to read")->required();
    convertCmd->add_option("OUT", convert.output, "Map file to write")->required();
    convertCmd->add_flag("--force", convert.force,
                         "Convert incompatible tiles and crop to 30x20 where the format requires it");

    RenderOptions render;
    CLI::App* renderCmd = app.add_subcommand("render", "Write the map as an image, like the editor's screenshot");
    renderCmd->add_option("IN", render.input, "Map file to read")->required();
    renderCmd->add_option("OUT", render.output, "Image file to write")->required();
    CLI::Option* half = renderCmd->add_flag("--half", render.half, "Half size");
    CLI::Option* icon = renderCmd->add_flag("--icon", render.icon, "Miniature of at most 255x127 pixels");
    half->excludes(icon);
    renderCmd->add_flag("--quiet", render.quiet, "No progress on standard error");

    ThumbnailOptions thumbnail;
    CLI::App* thumbnailCmd =
        app.add_subcommand("thumbnail", "Write a PNG preview of the map fitted into SIZE x SIZE pixels");
    thumbnailCmd->add_option("IN", thumbnail.input, "Map file to read")->required();
    thumbnailCmd->add_option("OUT", thumbnail.output, "PNG file to write")->required();
    thumbnailCmd->add_option("-s,--size", thumbnail.size, "Largest side in pixels (default 256)")
        ->check(CLI::Range(1, kMaxThumbnailSize));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help is a success; every other parse error is a usage error.
        return app.exit(e) == 0 ? 0 : 2;
    }

    if (*infoCmd) return RunInfo(info, std::cout, std::cerr);
    if (*statusCmd) return RunStatus(status, std::cout, std::cerr);
    if (*dumpCmd) return RunDump(dump, std::cout, std::cerr);
    if (*convertCmd) return RunConvert(convert, std::cerr);
    if (*renderCmd) return RunRender(render);
    if (*thumbnailCmd) return RunThumbnail(thumbnail);
    return 2;
}
