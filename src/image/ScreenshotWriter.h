#pragma once
// Screenshots of a whole map as image files, shared by the editor's
// Screenshot command and `bdsmap render`: full size (16 x 16 pixels per
// cell), divided in size, or the miniature fitted into 255 x 127 pixels.
//
// The picture is drawn by the compositor one band of 16 pixel rows (one row
// of cells) at a time and handed to a streaming encoder, so any map the
// editor allows is written with a band of memory; the miniature draws only
// the cells it samples. The file is replaced only by a complete new one.

#include <functional>
#include <optional>
#include <string>

#include "model/Map.h"
#include "model/Translatable.h"
#include "render/Screenshot.h"

namespace image {

struct ScreenshotPlan {
    render::ImageFormat format = render::ImageFormat::kPng;
    int width = 0;  // of the picture written, in pixels
    int height = 0;
    // Why the picture cannot be written, for the user (naming the limit);
    // empty when it can; the phrase of it, for the windows.
    std::string refusal;
    Phrase refusalPhrase;
};

// The picture `WriteScreenshot(map, path, divisor)` would write, checked
// before any work: divisor 1 full size, above 1 each side divided by it, -1
// the miniature. The format follows the extension of `path`.
// A `format` given is written whatever the extension.
ScreenshotPlan PlanScreenshot(const Map& map, const std::string& path, int divisor,
                              std::optional<render::ImageFormat> format = std::nullopt);

enum class ScreenshotOutcome {
    kWritten,
    kRefused,        // the format cannot hold the picture (the plan's refusal)
    kCannotOpen,     // no file can be created there (io::SafeFile::Open)
    kHardLinked,     // the file has other names (io::Outcome::kHardLinked)
    kUntrustedLink,  // a link of another user's in a shared folder (io::Outcome::kUntrustedLink)
    kDrawFailed,     // the picture could not be drawn (memory exhausted)
    kWriteFailed,    // encoding, writing, flushing or replacing failed
    kCancelled,      // the progress callback asked to stop
};

// Told the rows done so far out of the picture's total, after each row;
// returning false stops the work.
using Progress = std::function<bool(long long done, long long total)>;

// Writes the screenshot. On every outcome but kWritten an existing file at
// `path` is left exactly as it was and no temporary file remains.
ScreenshotOutcome WriteScreenshot(const Map& map, const std::string& path, int divisor, const Progress& progress = {},
                                  std::optional<render::ImageFormat> format = std::nullopt);

inline constexpr char kMessageDrawFailed[] = BDS_TEXT("An error ocurred while drawing the map.");

// The words for an outcome, as the editor shows them: the file messages of
// the map writer, kMessageDrawFailed, the plan's refusal for kRefused;
// empty for kWritten and kCancelled.
// The phrase is the message for the windows to show in the user's language.
Phrase MessagePhrase(ScreenshotOutcome outcome, const ScreenshotPlan& plan);
std::string MessageFor(ScreenshotOutcome outcome, const ScreenshotPlan& plan);

}  // namespace image
