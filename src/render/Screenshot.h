#pragma once
// Screenshot rules shared by the editor and the command-line tool: the image
// format a file name asks for and the sizes each format can hold.

#include <string>

namespace render {

enum class ImageFormat { kPng, kBmp, kJpeg, kXpm, kIco };

// The format of a file name's extension, in any letter case: "bmp", "jpg",
// "xpm", "ico"; anything else (including "png", "jpeg" and none) is PNG.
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
// can. Every format refuses an empty picture.
std::string FormatRefusal(ImageFormat format, int width, int height);

// Whether the format can hold a picture of this size (FormatRefusal empty).
bool FormatAcceptsSize(ImageFormat format, int width, int height);

}  // namespace render
