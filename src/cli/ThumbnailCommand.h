#pragma once
// bdsmap thumbnail [-s SIZE] IN OUT.png: a preview of a map file for file
// managers, fitted into SIZE x SIZE pixels.

#include <string>

#include "model/Map.h"
#include "render/Compositor.h"

struct ThumbnailOptions {
    std::string input;
    std::string output;
    int size = 256;
};

// The largest side a thumbnail may ask for.
constexpr int kMaxThumbnailSize = 4096;

// The picture of `map` fitted into size x size pixels, aspect kept: a map
// whose picture is smaller is scaled up by the largest whole factor that
// fits; a larger one is sampled, drawing only the cells that are sampled.
render::Image Thumbnail(const Map& map, int size);

int RunThumbnail(const ThumbnailOptions& options);
