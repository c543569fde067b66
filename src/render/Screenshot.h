#pragma once
// Screenshot rules shared by the editor and the command-line tool: the image
// format a file name asks for and the sizes each format accepts.

#include <string>

namespace render {

enum class ImageFormat { kPng, kBmp, kJpeg, kXpm, kIco };

// The format of a file name's extension, in any letter case: "bmp", "jpg",
// "xpm", "ico"; anything else (including "png", "jpeg" and none) is PNG.
ImageFormat FormatFromFileName(const std::string& name);

// Whether the format's writer accepts a picture of this size: the icon
// writer takes at most 255 x 127 pixels, the others anything non-empty.
bool FormatAcceptsSize(ImageFormat format, int width, int height);

}  // namespace render
