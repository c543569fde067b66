#pragma once
// The output formats bdsmap writes, named by an output file's extension or
// by a --format option. An extension the tool does not know is a usage
// error, never a silent choice of some default format.

#include <optional>
#include <string>

#include "render/Screenshot.h"

// The extension of the last path component in lower case ("" if none; a
// leading dot starts the name, not an extension).
std::string LowerExtension(const std::string& path);

// Map formats: "bds" native, "bdm" BD1, "bd2" BD2, "bdd" BDDS (any letter
// case); the map type, or nothing.
std::optional<int> MapFormatByName(const std::string& name);
inline constexpr char kMapFormatNames[] = "bds, bdm, bd2, bdd";

// Image formats: "png", "bmp", "jpg", "xpm", "ico" (any letter case).
std::optional<render::ImageFormat> ImageFormatByName(const std::string& name);
inline constexpr char kImageFormatNames[] = "png, bmp, jpg, xpm, ico";
