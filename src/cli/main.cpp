// bdsmap: inspects, converts and renders map files without a display.

#include <malloc.h>
#include <CLI/CLI.hpp>
#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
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
    std::cerr << "bdsmap: "
              << Fill(Tr("unknown command \"%s\"; the commands are %s (see bdsmap --help)"),
                      {EscapeForTerminal(name), known})
              << '\n';
    return true;
}

// An output whose format is not known is a usage error naming the known ones.
int UnknownFormat(const char* command, const std::string& output, const std::string& known) {
    const std::string ext = FileExtension(output);
    std::cerr << "bdsmap " << command << ": " << EscapeForTerminal(output) << ": "
              << (ext.empty() ? Fill(Tr("unknown output format; the known extensions are %s (or name the format with "
                                        "--format)"),
                                     {known})
                              : Fill(Tr("unknown output format \".%s\"; the known extensions are %s (or name the "
                                        "format with --format)"),
                                     {EscapeForTerminal(ext), known}))
              << '\n';
    return 2;
}

// The options of every command, bound to the parser: built in place and
// never copied, since the parser writes through references into it.
struct Commands {
    Commands() = default;
    Commands(const Commands&) = delete;
    Commands& operator=(const Commands&) = delete;

    InfoOptions info;
    std::vector<std::string> infoFiles;
    CLI::App* infoCmd = nullptr;
    DumpOptions dump;
    CLI::App* dumpCmd = nullptr;
    StatusOptions status;
    std::vector<std::string> statusFiles;
    CLI::App* statusCmd = nullptr;
    ConvertOptions convert;
    std::string convertFormat;
    CLI::App* convertCmd = nullptr;
    RenderOptions render;
    std::string renderFormat;
    CLI::App* renderCmd = nullptr;
    ThumbnailOptions thumbnail;
    CLI::App* thumbnailCmd = nullptr;
    LintCommandOptions lint;
    std::vector<std::string> lintTargets;
    std::string lintSymmetry;
    CLI::App* lintCmd = nullptr;
    BalanceOptions balance;
    std::vector<std::string> balanceFiles;
    CLI::App* balanceCmd = nullptr;
    SwapArmiesOptions swap;
    std::string swapFormat, swapA, swapB;
    CLI::App* swapCmd = nullptr;
};

// The options of a command that saves a map as convert does.
void AddMapFormatOptions(CLI::App& command, ConvertOptions& convert, std::string& format) {
    command.add_flag("--force", convert.force,
                     Tr("Convert incompatible tiles and crop to 30x20 where the format requires it"));
    command.add_option("--format", format, Tr("Format to write whatever OUT's extension"))
        ->check(CLI::IsMember(MapFormatNames(), CLI::ignore_case));
}

void AddInspectCommands(CLI::App& app, Commands& c) {
    c.infoCmd =
        app.add_subcommand("info", Tr("Show the format, size, tileset, name, author and description of each file"));
    c.infoCmd->add_option("FILE", c.infoFiles, Tr("Map files"))->required();
    c.infoCmd->add_flag("--json", c.info.json, Tr("Print JSON (an array for several files)"));

    c.dumpCmd = app.add_subcommand("dump", Tr("Print the map with its grids (grid[x][y]) as JSON"));
    c.dumpCmd->add_option("FILE", c.dump.input, Tr("Map file"))->required();

    c.statusCmd = app.add_subcommand(
        "status", Tr("Show the map status report: properties and units per army, the total, legacy compatibility"));
    c.statusCmd->add_option("FILE", c.statusFiles, Tr("Map files"))->required();
    c.statusCmd->add_flag("--json", c.status.json, Tr("Print JSON (an array for several files)"));
}

void AddOutputCommands(CLI::App& app, Commands& c) {
    c.convertCmd = app.add_subcommand(
        "convert", Fill(Tr("Save IN to OUT in the format OUT's extension selects (%s)"), {MapFormatNameList()}));
    c.convertCmd->add_option("IN", c.convert.input, Tr("Map file to read"))->required();
    c.convertCmd->add_option("OUT", c.convert.output, Tr("Map file to write"))->required();
    AddMapFormatOptions(*c.convertCmd, c.convert, c.convertFormat);

    c.renderCmd = app.add_subcommand("render", Tr("Write the map as an image, like the editor's screenshot"));
    c.renderCmd->add_option("IN", c.render.input, Tr("Map file to read"))->required();
    c.renderCmd->add_option("OUT", c.render.output, Fill(Tr("Image file to write (%s)"), {ImageFormatNameList()}))
        ->required();
    CLI::Option* half = c.renderCmd->add_flag("--half", c.render.half, Tr("Half size"));
    CLI::Option* icon = c.renderCmd->add_flag("--icon", c.render.icon, Tr("Miniature of at most 255x127 pixels"));
    half->excludes(icon);
    c.renderCmd->add_option("--format", c.renderFormat, Tr("Image format to write whatever OUT's extension"))
        ->check(CLI::IsMember(ImageFormatNames(), CLI::ignore_case));
    c.renderCmd->add_flag("--quiet", c.render.quiet, Tr("No progress on standard error"));

    c.thumbnailCmd =
        app.add_subcommand("thumbnail", Tr("Write a PNG preview of the map fitted into SIZE x SIZE pixels"));
    c.thumbnailCmd->add_option("IN", c.thumbnail.input, Tr("Map file to read"))->required();
    c.thumbnailCmd->add_option("OUT", c.thumbnail.output, Tr("PNG file to write"))->required();
    c.thumbnailCmd->add_option("-s,--size", c.thumbnail.size, Tr("Largest side in pixels (default 256)"))
        ->check(CLI::Range(1, kMaxThumbnailSize));
}

void AddCheckCommands(CLI::App& app, Commands& c) {
    c.lintCmd = app.add_subcommand(
        "lint", Tr("List the problems of each map: armies without an HQ, ports without sea, walled-in bases, ..."));
    c.lintCmd->add_option("MAP", c.lint.inputs, Tr("Map files"))->required();
    c.lintCmd->add_flag("--json", c.lint.json, Tr("Print JSON (an array for several files)"));
    c.lintCmd->add_option("--target", c.lintTargets, Tr("Also check that the map fits a legacy format (repeatable)"))
        ->check(CLI::IsMember(LegacyMapFormatNames(), CLI::ignore_case));
    c.lintCmd->add_option("--symmetry", c.lintSymmetry, Tr("Also check that the map is mirrored in a mode"))
        ->check(CLI::IsMember({"left-right", "top-bottom", "point", "four-ways"}));

    c.balanceCmd = app.add_subcommand(
        "balance", Tr("Show which army reaches which neutral property first and whether the map is fair"));
    c.balanceCmd->add_option("MAP", c.balanceFiles, Tr("Map files"))->required();
    c.balanceCmd->add_flag("--json", c.balance.json, Tr("Print JSON (an array for several files)"));
}

void AddSwapArmiesCommand(CLI::App& app, Commands& c) {
    c.swapCmd = app.add_subcommand("swap-armies",
                                   Tr("Exchange two armies' buildings and units and save the map as convert does"));
    c.swapCmd->add_option("IN", c.swap.convert.input, Tr("Map file to read"))->required();
    c.swapCmd->add_option("OUT", c.swap.convert.output, Tr("Map file to write"))->required();
    c.swapCmd->add_option("A", c.swapA, Tr("An army: 0 to 4 or its name (Vantor, Caldrus, Ferrane, Quillon, Murkesh)"))
        ->required();
    c.swapCmd->add_option("B", c.swapB, Tr("The army to exchange it with"))->required();
    AddMapFormatOptions(*c.swapCmd, c.swap.convert, c.swapFormat);
}

// The parser's messages for the usual mistakes in the user's language; the
// others as the parser words them.
std::string ParserMessage(const std::string& what) {
    if (what == "A subcommand is required") return Tr("A subcommand is required");
    // clang-format off
    const std::pair<const char*, const char*> prefixes[] = {
        {"The following argument was not expected: ", Tr("The following argument was not expected: %s")},
        {"The following arguments were not expected: ", Tr("The following arguments were not expected: %s")},
    };
    // clang-format on
    for (const auto& [prefix, format] : prefixes) {
        const std::string start = prefix;
        if (what.rfind(start, 0) == 0) return Fill(format, {what.substr(start.size())});
    }
    const std::string required = " is required";
    if (what.size() > required.size() && what.compare(what.size() - required.size(), required.size(), required) == 0)
        return Fill(Tr("%s is required"), {what.substr(0, what.size() - required.size())});
    return what;
}

// The help's columns are counted in the characters a terminal shows, so a
// description starts in the same column after a name in any script.
class ColumnFormatter : public CLI::Formatter {
public:
    std::string make_option(const CLI::Option* opt, bool is_positional) const override {
        const std::string name = "  " + make_option_name(opt, is_positional) + make_option_opts(opt);
        const std::string description = make_option_desc(opt);
        const std::size_t width = get_column_width();
        const std::size_t columns = TerminalColumns(name);
        std::string out = name + std::string(columns < width ? width - columns : 0, ' ');
        if (!description.empty()) {
            if (columns >= width) out += '\n' + std::string(width, ' ');
            for (const char c : description) {
                out += c;
                if (c == '\n') out += std::string(width, ' ');
            }
        }
        return out + '\n';
    }
};

// The parser's own words (the headings of --help, its help flag, the hint
// after a usage error) in the user's language. Set before the commands are
// added, which take them over.
void SpeakTheUsersLanguage(CLI::App& app) {
    const std::shared_ptr<CLI::Formatter> formatter = std::make_shared<ColumnFormatter>();
    // clang-format off
    const std::pair<const char*, const char*> labels[] = {
        {"Usage", Tr("Usage")},
        {"OPTIONS", Tr("OPTIONS")},
        {"SUBCOMMAND", Tr("SUBCOMMAND")},
        {"SUBCOMMANDS", Tr("SUBCOMMANDS")},
        {"Positionals", Tr("Positionals")},
        {"REQUIRED", Tr("REQUIRED")},
        {"Excludes", Tr("Excludes")},
        {"Needs", Tr("Needs")},
    };
    // clang-format on
    for (const auto& [key, text] : labels) formatter->label(key, text);
    app.formatter(formatter);
    app.option_defaults()->group(Tr("Options"));
    app.group(Tr("Subcommands"));
    app.set_help_flag("-h,--help", Tr("Print this help message and exit"));
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return ParserMessage(e.what()) + '\n' + Tr("Run with --help for more information.") + '\n';
    });
}

// Parses the arguments; returns the exit code when the program ends here
// (help, version or a usage error), nothing when a command is to run.
std::optional<int> ParseArguments(CLI::App& app, int argc, char** argv) {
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
    return std::nullopt;
}

// Sets the format a command that saves as convert does writes: the one
// `format` names, else the one of the output's extension. The exit code when
// there is none.
std::optional<int> ChooseMapFormat(const char* command, ConvertOptions& convert, const std::string& format) {
    const auto type = MapFormatByName(format.empty() ? FileExtension(convert.output) : format);
    if (!type) return UnknownFormat(command, convert.output, MapFormatNameList());
    convert.maptype = *type;
    return std::nullopt;
}

// Runs `run` for each of `files`, with `options` naming the file.
template <class Options>
int RunOnEachFile(const std::vector<std::string>& files, const Options& options,
                  int (*run)(const Options&, std::ostream&, std::ostream&), unsigned threads = 1) {
    return RunForEachFile(
        files, options.json, std::cout, std::cerr,
        [&](const std::string& file, std::ostream& out, std::ostream& err) {
            Options one = options;
            one.input = file;
            return run(one, out, err);
        },
        threads);
}

// The commands that read a list of files and report on each.
std::optional<int> RunReportCommand(Commands& c) {
    if (*c.infoCmd) {
        return RunOnEachFile(c.infoFiles, c.info, RunInfo);
    }
    if (*c.statusCmd) {
        // The status of a file only reads it: a map pack's files are worked
        // on a few at once.
        return RunOnEachFile(c.statusFiles, c.status, RunStatus, 8);
    }
    if (*c.lintCmd) {
        for (const std::string& target : c.lintTargets) c.lint.lint.targets.push_back(analysis::LegacyTarget(target));
        if (!c.lintSymmetry.empty()) analysis::SymmetryByName(c.lintSymmetry, c.lint.lint.symmetry);
        return RunLint(c.lint, std::cout, std::cerr);
    }
    if (*c.balanceCmd) {
        return RunOnEachFile(c.balanceFiles, c.balance, RunBalance);
    }
    if (*c.dumpCmd) return RunDump(c.dump, std::cout, std::cerr);
    return std::nullopt;
}

int RunSwapArmiesCommand(Commands& c) {
    const std::optional<int> a = ArmyByName(c.swapA);
    const std::optional<int> b = ArmyByName(c.swapB);
    if (!a || !b) {
        std::cerr << "bdsmap swap-armies: " << EscapeForTerminal(!a ? c.swapA : c.swapB) << ": "
                  << Tr("not an army; give 0 to 4 or Vantor, Caldrus, Ferrane, Quillon or Murkesh.") << '\n';
        return 2;
    }
    if (*a == *b) {
        std::cerr << "bdsmap swap-armies: " << Tr("the two armies are the same.") << '\n';
        return 2;
    }
    if (const std::optional<int> code = ChooseMapFormat("swap-armies", c.swap.convert, c.swapFormat)) return *code;
    c.swap.a = *a;
    c.swap.b = *b;
    return RunSwapArmies(c.swap, std::cerr);
}

// The commands that write a file.
int RunOutputCommand(Commands& c) {
    if (*c.convertCmd) {
        if (const std::optional<int> code = ChooseMapFormat("convert", c.convert, c.convertFormat)) return *code;
        return RunConvert(c.convert, std::cerr);
    }
    if (*c.swapCmd) return RunSwapArmiesCommand(c);
    if (*c.renderCmd) {
        c.render.format = ImageFormatByName(c.renderFormat.empty() ? FileExtension(c.render.output) : c.renderFormat);
        if (!c.render.format) return UnknownFormat("render", c.render.output, ImageFormatNameList());
        return RunRender(c.render);
    }
    if (*c.thumbnailCmd) return RunThumbnail(c.thumbnail);
    return 2;
}

int Run(int argc, char** argv) {
    CLI::App app{Tr("Inspects, converts and renders map files."), "bdsmap"};
    SpeakTheUsersLanguage(app);
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("bdsmap ") + BDSMAP_VERSION, Tr("Print the version and exit"));

    Commands commands;
    AddInspectCommands(app, commands);
    AddOutputCommands(app, commands);
    AddCheckCommands(app, commands);
    AddSwapArmiesCommand(app, commands);
    // Each command made its help flag before it took over the group's name.
    for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; }))
        command->get_help_ptr()->group(Tr("Options"));

    if (const std::optional<int> code = ParseArguments(app, argc, argv)) return *code;
    if (const std::optional<int> code = RunReportCommand(commands)) return *code;
    return RunOutputCommand(commands);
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
        std::cerr << "bdsmap: " << Tr("unexpected error:") << ' ' << e.what() << '\n';
    } catch (...) {
        std::cerr << "bdsmap: " << Tr("unexpected error.") << '\n';
    }
    return 1;
}
