// bdsmap thumbnail [-s SIZE] IN OUT.png: the preview a file manager shows
// for a map file (see desktop/ for the thumbnailer entry that runs it).

#include "cli/ThumbnailCommand.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/Language.h"
#include "cli/MapCommands.h"
#include "cli/OutputFile.h"
#include "cli/Terminal.h"
#include "image/Encoders.h"
#include "io/MapFile.h"
#include "io/Messages.h"
#include "io/SafeFile.h"

namespace {

using render::Image;

// Whole-factor enlargement: every source pixel becomes a factor x factor block.
Image Enlarge(const Image& src, int factor) {
    Image out(src.width * factor, src.height * factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.Set(x, y, src.At(x / factor, y / factor));
    return out;
}

// The source pixel an output pixel samples: the top-left of its span.
int SourceOf(int out, long long source, int outLength) {
    return static_cast<int>(static_cast<long long>(out) * source / outLength);
}

// The picture of cell (cx, cy) as the full render shows it: its background
// and unit, then what the cell below draws over it (tall pictures reach one
// cell up). Drawing in this order matches the column-by-column full render.
void DrawCell(const Map& map, int cx, int cy, Image& scratch) {
    std::fill(scratch.px.begin(), scratch.px.end(), 0xFF000000u);
    const int ts = map.GetTileset();
    for (int y = cy; y <= cy + 1 && y < map.GetHeight(); ++y) {
        const int top = kCell * (y - cy);
        render::DrawElement(scratch, 0, top, ts, map.GetBackgroundDraw(cx, y), &map, -cx, -cy);
        render::DrawElement(scratch, 0, top, ts, map.GetForeground(cx, y));
    }
}

Image Sample(const Map& map, int outWidth, int outHeight) {
    const long long fullWidth = static_cast<long long>(kCell) * map.GetWidth();
    const long long fullHeight = static_cast<long long>(kCell) * map.GetHeight();
    // output columns and rows by the cell they fall into
    std::vector<std::vector<int>> columns(static_cast<size_t>(map.GetWidth()));
    std::vector<std::vector<int>> rows(static_cast<size_t>(map.GetHeight()));
    for (int x = 0; x < outWidth; ++x)
        columns[static_cast<size_t>(SourceOf(x, fullWidth, outWidth) / kCell)].push_back(x);
    for (int y = 0; y < outHeight; ++y)
        rows[static_cast<size_t>(SourceOf(y, fullHeight, outHeight) / kCell)].push_back(y);

    Image out(outWidth, outHeight);
    Image scratch(kCell, kCell);
    for (int cx = 0; cx < map.GetWidth(); ++cx) {
        const auto& xs = columns[static_cast<size_t>(cx)];
        if (xs.empty()) continue;
        for (int cy = 0; cy < map.GetHeight(); ++cy) {
            const auto& ys = rows[static_cast<size_t>(cy)];
            if (ys.empty()) continue;
            DrawCell(map, cx, cy, scratch);
            for (int y : ys) {
                const int sy = SourceOf(y, fullHeight, outHeight) - kCell * cy;
                for (int x : xs) out.Set(x, y, scratch.At(SourceOf(x, fullWidth, outWidth) - kCell * cx, sy));
            }
        }
    }
    return out;
}

// Writes the picture as a PNG file through the core's encoder; an existing
// file is replaced only by a complete new one. kSuccess or the failure.
io::Outcome WritePng(const Image& picture, const std::string& path) {
    std::vector<std::uint32_t> colours(picture.px);
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    io::SafeFile file;
    io::Outcome opened = file.Open(path);
    if (opened != io::Outcome::kSuccess) return opened;
    std::unique_ptr<image::RowEncoder> encoder = image::MakeEncoder(render::ImageFormat::kPng, file, "thumbnail");
    bool ok = encoder && encoder->Begin(picture.width, picture.height, colours, false);
    for (int y = 0; ok && y < picture.height; ++y)
        ok = encoder->Row(&picture.px[static_cast<size_t>(y) * picture.width]);
    if (!ok || !encoder->Finish()) {
        file.Abort();
        return io::Outcome::kWriteFailed;
    }
    return file.Commit();
}

}  // namespace

Image Thumbnail(const Map& map, int size) {
    const long long fullWidth = static_cast<long long>(kCell) * map.GetWidth();
    const long long fullHeight = static_cast<long long>(kCell) * map.GetHeight();
    const long long longest = std::max(fullWidth, fullHeight);
    if (size <= 0 || longest <= 0) return Image();
    if (longest <= size) return Enlarge(render::RenderMap(map), static_cast<int>(size / longest));
    const int outWidth = static_cast<int>(std::max(1LL, fullWidth * size / longest));
    const int outHeight = static_cast<int>(std::max(1LL, fullHeight * size / longest));
    return Sample(map, outWidth, outHeight);
}

int RunThumbnail(const ThumbnailOptions& options) {
    if (options.size < 1 || options.size > kMaxThumbnailSize) {
        std::cerr << "bdsmap thumbnail: " << Fill(Tr("the size must be 1 to %s"), {std::to_string(kMaxThumbnailSize)})
                  << '\n';
        return 2;
    }
    io::DecodeResult read;
    if (!ReadMapOrReport(options.input, std::cerr, read)) return 1;
    if (RefuseOutputOverInput("thumbnail", options.input, options.output, std::cerr)) return 1;
    io::Outcome written = WritePng(Thumbnail(*read.map, options.size), options.output);
    if (written != io::Outcome::kSuccess) {
        std::cerr << "bdsmap thumbnail: " << EscapeForTerminal(options.output) << ": "
                  << WithWriteFailure(Tr(io::MessageFor(written))) << "\n";
        return 1;
    }
    return 0;
}
