#pragma once
// The picture half of the render command, shared with its tests.

#include <optional>
#include <string>

#include "model/Map.h"
#include "render/Screenshot.h"

// Writes the picture of `map` to `output` in `format`, or when none is given
// in the format of the output's extension:
// divisor 1 full size, 2 half size, -1 the miniature fitted into 255 x 127.
// Returns 0, or 1 with a message in `error`; an existing file is replaced
// only by a complete new one.
int WriteRender(const Map& map, const std::string& output, int divisor, std::string& error,
                std::optional<render::ImageFormat> format = std::nullopt);
