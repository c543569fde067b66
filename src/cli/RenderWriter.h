#pragma once
// The picture half of the render command, shared with its tests and the
// other commands that write pictures.

#include <optional>
#include <string>

#include "image/ScreenshotWriter.h"
#include "model/Map.h"

// Writes the picture of `map` to `output` in `format`, or when none is given
// in the format of its extension:
// divisor 1 full size, 2 half size, -1 the miniature fitted into 255 x 127.
// Returns 0, or 1 with a message in `error`; an existing file is replaced
// only by a complete new one. `progress` hears of every row written and may
// stop the work.
int WriteRender(const Map& map, const std::string& output, int divisor, std::string& error,
                const image::Progress& progress = {}, std::optional<render::ImageFormat> format = std::nullopt);
