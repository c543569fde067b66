// bdsmap render IN OUT [--half | --icon]: the map as an image, as the
// editor's screenshot command writes it.

#include <iostream>
#include <string>

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "cli/Commands.h"
#include "cli/MapCommands.h"
#include "cli/RenderWriter.h"
#include "io/MapFile.h"
#include "io/Messages.h"
#include "model/Map.h"
#include "render/Compositor.h"
#include "render/Screenshot.h"

namespace {

// Pictures beyond this many pixels are refused before anything is allocated
// (a 10000 x 10000 map would need 25.6 gigapixels at full size).
constexpr long long kMaxPixels = 1LL << 28;

void EnsureHandlers() {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP)) wxImage::AddHandler(new wxBMPHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_XPM)) wxImage::AddHandler(new wxXPMHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
}

wxBitmapType TypeOf(render::ImageFormat f) {
    switch (f) {
        case render::ImageFormat::kBmp: return wxBITMAP_TYPE_BMP;
        case render::ImageFormat::kJpeg: return wxBITMAP_TYPE_JPEG;
        case render::ImageFormat::kXpm: return wxBITMAP_TYPE_XPM;
        case render::ImageFormat::kIco: return wxBITMAP_TYPE_ICO;
        default: return wxBITMAP_TYPE_PNG;
    }
}

}  // namespace

int WriteRender(const Map& map, const std::string& output, int divisor, std::string& error,
                std::optional<render::ImageFormat> chosen) {
    long long fullW = 16LL * map.GetWidth(), fullH = 16LL * map.GetHeight();
    if (fullW * fullH > kMaxPixels) {
        error = "the map is too large to render (" + std::to_string(map.GetWidth()) + " x " +
                std::to_string(map.GetHeight()) + " cells)";
        return 1;
    }
    int w = 0, h = 0;
    if (!render::ScreenshotSize(static_cast<int>(fullW), static_cast<int>(fullH), divisor, w, h)) {
        error = "the picture would be empty at this size";
        return 1;
    }
    const render::ImageFormat format = chosen ? *chosen : render::FormatFromFileName(output);
    if (!render::FormatAcceptsSize(format, w, h)) {
        error = "an icon file holds at most 255 x 127 pixels, this picture is " + std::to_string(w) + " x " +
                std::to_string(h) + " (use --icon for a miniature)";
        return 1;
    }
    render::Image picture = render::RenderMap(map);
    if (w != picture.width || h != picture.height) picture = render::ScaleNearest(picture, w, h);

    wxInitializer initializer;
    if (!initializer.IsOk()) {
        error = "the image library could not start";
        return 1;
    }
    EnsureHandlers();
    wxImage image(w, h, false);
    unsigned char* rgb = image.GetData();
    for (size_t i = 0; i < picture.px.size(); ++i) {
        std::uint32_t p = picture.px[i];
        rgb[3 * i] = static_cast<unsigned char>(p >> 16);
        rgb[3 * i + 1] = static_cast<unsigned char>(p >> 8);
        rgb[3 * i + 2] = static_cast<unsigned char>(p);
    }
    wxMemoryOutputStream encoded;
    {
        wxLogNull quiet;  // the writers' own messages would go to a dialog or stderr
        if (!image.SaveFile(encoded, TypeOf(format))) {
            error = "An error ocurred while writing to the file.";
            return 1;
        }
    }
    io::Bytes bytes(encoded.GetLength());
    if (!bytes.empty()) encoded.CopyTo(bytes.data(), bytes.size());
    // an existing file is replaced only by a complete new one
    io::Outcome written = io::WriteFileSafely(output, bytes);
    if (written != io::Outcome::kSuccess) {
        error = io::MessageFor(written);
        return 1;
    }
    return 0;
}

int RunRender(const RenderOptions& options) {
    if (options.half && options.icon) {
        std::cerr << "bdsmap render: --half and --icon cannot be combined\n";
        return 2;
    }
    io::DecodeResult read;
    if (!ReadMapOrReport(options.input, std::cerr, read)) return 1;
    int divisor = options.half ? 2 : options.icon ? -1 : 1;
    std::string error;
    if (WriteRender(*read.map, options.output, divisor, error, options.format) != 0) {
        std::cerr << "bdsmap render: " << options.output << ": " << error << "\n";
        return 1;
    }
    return 0;
}
