#pragma once
// Screenshot rules shared by the editor and the command-line tool: the image
// format a file name asks for and the sizes each format can hold.

#include <array>
#include <optional>
#include <string>

#include "model/Translatable.h"

namespace render {

enum class ImageFormat { kPng, kBmp, kJpeg, kXpm, kIco };

// The picture formats in one table: the format and the file name extension
// that selects it. The editor's screenshot dialog, the screenshot writer and
// the bdsmap tool read their picture format facts from here.
struct PictureFormat {
    ImageFormat format;
    const char* extension;  // lower case, without the dot
};

// In the order bdsmap lists them: PNG, BMP, JPEG, XPM, icon.
extern const std::array<PictureFormat, 5> kPictureFormats;

// The format an extension (without the dot) names, in any letter case, or
// nothing.
std::optional<ImageFormat> FormatForExtension(const std::string& extension);

// The extension of a format.
const char* ExtensionOf(ImageFormat format);

// The format of a file name's extension, in any letter case; anything else
// (including "jpeg" and none) is PNG.
ImageFormat FormatFromFileName(const std::string& name);

// Largest pictures the formats hold: an icon 255 x 127 pixels (the largest
// the icon writer has always taken), a JPEG 65535 pixels a side, a BMP file
// (24 bits a pixel, rows padded to 4 bytes) 4 GiB less one byte, as its
// 32-bit size field counts.
constexpr int kIconMaxWidth = 255;
constexpr int kIconMaxHeight = 127;
constexpr int kJpegMaxSide = 65535;
constexpr unsigned long long kBmpMaxFileSize = 0xFFFFFFFFull;

// Why `format` cannot hold a picture of width x height pixels, as a message
// for the user that names the limit and what to do instead; empty when it
// can. Every format refuses an empty picture. The phrase is the message
// for the windows to show in the user's language.
Phrase FormatRefusalPhrase(ImageFormat format, int width, int height);
std::string FormatRefusal(ImageFormat format, int width, int height);

// Whether the format can hold a picture of this size (FormatRefusal empty).
bool FormatAcceptsSize(ImageFormat format, int width, int height);

}  // namespace render
