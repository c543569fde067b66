#pragma once
// The output formats bdsmap writes, named by an output file's extension or
// by a --format option. An extension the tool does not know is a usage
// error, never a silent choice of some default format. The names are the
// extensions of the core's tables of map and picture formats.

#include <optional>
#include <string>
#include <vector>

#include "render/Screenshot.h"

// Map formats by the extension of kMapFormats (any letter case); the map
// type, or nothing.
std::optional<int> MapFormatByName(const std::string& name);
// The names, native first, then the legacy ones in map type order; as one
// text they are joined by ", ". The legacy names alone.
std::vector<std::string> MapFormatNames();
std::string MapFormatNameList();
std::vector<std::string> LegacyMapFormatNames();

// Image formats by the extension of render::kPictureFormats (any letter
// case), in that table's order.
std::optional<render::ImageFormat> ImageFormatByName(const std::string& name);
std::vector<std::string> ImageFormatNames();
std::string ImageFormatNameList();
