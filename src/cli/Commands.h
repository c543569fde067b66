#pragma once
// Sub-commands of the bdsmap tool. Each returns the process exit status:
// 0 success, 1 refused or failed (message on standard error), 2 usage error.

#include <optional>
#include <string>

#include "render/Screenshot.h"

struct RenderOptions {
    std::string input;
    std::string output;
    bool half = false;                          // half size, nearest-neighbour
    bool icon = false;                          // miniature fitted into 255 x 127
    bool quiet = false;                         // no progress on standard error
    std::optional<render::ImageFormat> format;  // none: the output's extension decides
};

int RunRender(const RenderOptions& options);
