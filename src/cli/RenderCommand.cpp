// bdsmap render IN OUT [--half | --icon] [--quiet]: the map as an image, as
// the editor's screenshot command writes it, through the same writer.

#include <iostream>
#include <string>

#include <unistd.h>

#include "cli/Commands.h"
#include "cli/Language.h"
#include "cli/MapCommands.h"
#include "cli/OutputFile.h"
#include "cli/RenderWriter.h"
#include "cli/Terminal.h"
#include "image/ScreenshotWriter.h"
#include "io/MapFile.h"

int WriteRender(const Map& map, const std::string& output, int divisor, std::string& error,
                const image::Progress& progress, std::optional<render::ImageFormat> format) {
    const image::ScreenshotPlan plan = image::PlanScreenshot(map, output, divisor, format);
    const image::ScreenshotOutcome outcome = image::WriteScreenshot(map, output, divisor, progress, format);
    if (outcome == image::ScreenshotOutcome::kWritten) return 0;
    const auto translate = [](const std::string& english) { return std::string(Tr(english.c_str())); };
    error = outcome == image::ScreenshotOutcome::kCancelled ? "stopped; nothing written"
                                                            : image::MessagePhrase(outcome, plan).Text(translate);
    if (outcome == image::ScreenshotOutcome::kCannotOpen || outcome == image::ScreenshotOutcome::kWriteFailed)
        error = WithWriteFailure(error);
    if (outcome == image::ScreenshotOutcome::kRefused && plan.format == render::ImageFormat::kIco)
        error = Fill(Tr("%s (--icon writes the miniature)"), {error});
    return 1;
}

int RunRender(const RenderOptions& options) {
    if (options.half && options.icon) {
        std::cerr << "bdsmap render: " << Tr("--half and --icon cannot be combined") << '\n';
        return 2;
    }
    io::DecodeResult read;
    if (!ReadMapOrReport(options.input, std::cerr, read)) return 1;
    if (RefuseOutputOverInput("render", options.input, options.output, std::cerr)) return 1;
    const int divisor = options.half ? 2 : options.icon ? -1 : 1;

    // Progress on a terminal only, and only once the percentage moves.
    const bool showProgress = !options.quiet && ::isatty(STDERR_FILENO);
    int shown = -1;
    image::Progress progress;
    if (showProgress)
        progress = [&shown](long long done, long long total) {
            const int percent = static_cast<int>(100 * done / total);
            if (percent != shown) {
                shown = percent;
                std::cerr << "\rbdsmap render: " << percent << "%" << std::flush;
            }
            return true;
        };
    std::string error;
    const int status = WriteRender(*read.map, options.output, divisor, error, progress, options.format);
    if (shown >= 0) std::cerr << "\r\033[K" << std::flush;
    if (status != 0) {
        std::cerr << "bdsmap render: " << EscapeForTerminal(options.output) << ": " << error << "\n";
        return 1;
    }
    return 0;
}
