#include "image/ScreenshotWriter.h"

#include <algorithm>
#include <cstdint>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "image/Encoders.h"
#include "image/Workers.h"
#include "io/Messages.h"
#include "io/SafeFile.h"
#include "model/FileName.h"
#include "model/Translatable.h"
#include "render/Compositor.h"

namespace image {

namespace {

// The rows of a screenshot, made from bands of the compositor's picture. A
// scaled picture samples as the compositor's nearest-neighbour scaling
// does, and draws only the columns of cells its samples fall in.
class ScreenshotRows {
public:
    // A tag is 1 + a colour's position held in one byte, so tagging works up to 255 colours (tags
    // 1 to 255); a 256th would not fit. Width and height must be above zero, as they are divisors
    // here.
    ScreenshotRows(const Map& map, int width, int height)
        : m_map(map),
          m_width(width),
          m_band(kCell * map.GetWidth(), kCell),
          m_tagged(render::TilesetColours(map.GetTileset()).size() <= 255) {
        const long long fullW = static_cast<long long>(kCell) * map.GetWidth();
        const long long fullH = static_cast<long long>(kCell) * map.GetHeight();
        m_scaled = width != fullW || height != fullH;
        if (!m_scaled) return;
        // 16.16 fixed-point steps, as render::ScaleNearest
        const unsigned long long xStep = (static_cast<unsigned long long>(fullW) << 16) / width;
        // Rounding the step down keeps every sample inside the map. A side of 1600 pixels shrunk
        // to 255 gives a step of 411206, and the last sample, 254 * 411206 >> 16, is 1593, in cell
        // 99 of 0 to 99.
        m_yStep = (static_cast<unsigned long long>(fullH) << 16) / height;
        m_sourceX.resize(static_cast<std::size_t>(width));
        std::vector<char> used(static_cast<std::size_t>(map.GetWidth()), 0);
        unsigned long long fx = 0;
        for (int x = 0; x < width; ++x, fx += xStep) {
            const int sx = static_cast<int>(fx >> 16);
            m_sourceX[static_cast<std::size_t>(x)] = sx;
            used[static_cast<std::size_t>(sx / kCell)] = 1;
        }
        for (int c = 0; c < map.GetWidth(); ++c)
            if (used[static_cast<std::size_t>(c)]) m_columns.push_back(c);
        // With every column in use the list is not passed on, and whole bands are drawn.
        if (static_cast<int>(m_columns.size()) < map.GetWidth()) m_someColumns = true;
        m_row.resize(static_cast<std::size_t>(width));
    }

    // Whether rows carry palette tags (render::DrawTaggedBand).
    bool Tagged() const { return m_tagged; }

    ScreenshotRows(const ScreenshotRows&) = delete;
    ScreenshotRows& operator=(const ScreenshotRows&) = delete;

    // Row y of the picture (any order; consecutive rows share a band). The
    // next few bands in the order the rows come are drawn ahead on other
    // threads while the rows of this one are written.
    const std::uint32_t* Row(int y) {
        const long long sy =
            m_scaled ? static_cast<long long>((static_cast<unsigned long long>(y) * m_yStep) >> 16) : y;
        const int bandRow = static_cast<int>(sy / kCell);
        if (bandRow != m_bandRow) {
            const int direction = m_bandRow < 0 || bandRow > m_bandRow ? 1 : -1;
            auto ahead = m_ahead.find(bandRow);
            if (ahead != m_ahead.end()) {
                m_band = ahead->second.get();
                m_ahead.erase(ahead);
            } else {
                m_band = DrawBandOf(bandRow);
            }
            m_bandRow = bandRow;
            // Bands no longer ahead are dropped; the next ones are started.
            for (auto it = m_ahead.begin(); it != m_ahead.end();) {
                const int distance = (it->first - bandRow) * direction;
                it = distance > 0 && distance <= kAhead ? std::next(it) : m_ahead.erase(it);
            }
            for (int k = 1; k <= kAhead; ++k) {
                const int next = bandRow + k * direction;
                if (next < 0 || next >= m_map.GetHeight() || m_ahead.count(next) != 0) continue;
                m_ahead.emplace(next, m_workers.Run([this, next] { return DrawBandOf(next); }));
            }
        }
        const std::uint32_t* line =
            &m_band.px[static_cast<std::size_t>(sy % kCell) * static_cast<std::size_t>(m_band.width)];
        if (!m_scaled) return line;
        for (int x = 0; x < m_width; ++x)
            m_row[static_cast<std::size_t>(x)] = line[m_sourceX[static_cast<std::size_t>(x)]];
        return m_row.data();
    }

private:
    static constexpr int kAhead = 2;

    // Band `row` of the picture; only reads the map.
    render::Image DrawBandOf(int row) const {
        render::Image band(kCell * m_map.GetWidth(), kCell);
        const std::vector<int>* columns = m_someColumns ? &m_columns : nullptr;
        if (m_tagged)
            render::DrawTaggedBand(band, m_map, row, columns);
        else
            render::DrawBand(band, m_map, row, columns);
        return band;
    }

    const Map& m_map;
    int m_width;
    render::Image m_band;
    std::map<int, std::future<render::Image>> m_ahead;
    bool m_tagged;
    int m_bandRow = -1;
    bool m_scaled = false;
    unsigned long long m_yStep = 0;
    std::vector<int> m_sourceX;
    std::vector<int> m_columns;
    bool m_someColumns = false;
    std::vector<std::uint32_t> m_row;
    // Last: its jobs read the members above, and it ends them first.
    Workers m_workers{Workers::CountFor(kAhead)};
};

// The picture's name for formats that carry one: the file's base name
// without extension, as a C identifier.
std::string PictureName(const std::string& path) {
    std::string base = FileStem(path);
    for (char& c : base)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = '_';
    if (base.empty() || (base[0] >= '0' && base[0] <= '9')) base = "screenshot_" + base;
    return base + "_xpm";
}

}  // namespace

ScreenshotPlan PlanScreenshot(const Map& map, const std::string& path, int divisor,
                              std::optional<render::ImageFormat> format) {
    ScreenshotPlan plan;
    plan.format = format ? *format : render::FormatFromFileName(path);
    const long long fullW = static_cast<long long>(kCell) * map.GetWidth();
    const long long fullH = static_cast<long long>(kCell) * map.GetHeight();
    int w = 0, h = 0;
    if (fullW <= 0 || fullH <= 0 || fullW > 0x7FFFFFFF || fullH > 0x7FFFFFFF ||
        !render::ScreenshotSize(static_cast<int>(fullW), static_cast<int>(fullH), divisor, w, h)) {
        plan.refusalPhrase = BDS_TEXT("The picture would be empty at this size.");
        plan.refusal = plan.refusalPhrase.English();
        return plan;
    }
    plan.width = w;
    plan.height = h;
    plan.refusalPhrase = render::FormatRefusalPhrase(plan.format, w, h);
    plan.refusal = plan.refusalPhrase.English();
    return plan;
}

ScreenshotOutcome WriteScreenshot(const Map& map, const std::string& path, int divisor, const Progress& progress,
                                  std::optional<render::ImageFormat> format) {
    const ScreenshotPlan plan = PlanScreenshot(map, path, divisor, format);
    if (!plan.refusal.empty()) return ScreenshotOutcome::kRefused;

    io::SafeFile file;
    switch (file.Open(path)) {
        case io::Outcome::kSuccess: break;
        case io::Outcome::kHardLinked: return ScreenshotOutcome::kHardLinked;
        case io::Outcome::kUntrustedLink: return ScreenshotOutcome::kUntrustedLink;
        default: return ScreenshotOutcome::kCannotOpen;
    }
    // The bands are drawn from a snapshot, which shares the map's cells: a
    // change of the map while the picture is written (the progress dialog
    // lets the event loop run) copies what it changes first.
    const Map snapshot = map;
    std::unique_ptr<ScreenshotRows> rows;
    try {
        rows = std::make_unique<ScreenshotRows>(snapshot, plan.width, plan.height);
    } catch (const std::bad_alloc&) {
        return ScreenshotOutcome::kDrawFailed;
    } catch (const std::length_error&) {
        return ScreenshotOutcome::kDrawFailed;
    }
    try {
        std::unique_ptr<RowEncoder> encoder = MakeEncoder(plan.format, file, PictureName(path));
        if (!encoder->Begin(plan.width, plan.height, render::TilesetColours(map.GetTileset()), rows->Tagged()))
            return ScreenshotOutcome::kWriteFailed;
        const bool bottomUp = encoder->BottomUp();
        for (int i = 0; i < plan.height; ++i) {
            const int y = bottomUp ? plan.height - 1 - i : i;
            if (!encoder->Row(rows->Row(y))) return ScreenshotOutcome::kWriteFailed;
            if (progress && !progress(i + 1, plan.height)) return ScreenshotOutcome::kCancelled;
        }
        if (!encoder->Finish()) return ScreenshotOutcome::kWriteFailed;
    } catch (const std::bad_alloc&) {
        // The encoders report their library's errors as a false result; only
        // memory running out arrives here.
        return ScreenshotOutcome::kWriteFailed;
    } catch (const std::length_error&) {
        return ScreenshotOutcome::kWriteFailed;
    }
    return file.Commit() == io::Outcome::kSuccess ? ScreenshotOutcome::kWritten : ScreenshotOutcome::kWriteFailed;
}

std::string MessageFor(ScreenshotOutcome outcome, const ScreenshotPlan& plan) {
    return MessagePhrase(outcome, plan).English();
}

Phrase MessagePhrase(ScreenshotOutcome outcome, const ScreenshotPlan& plan) {
    switch (outcome) {
        case ScreenshotOutcome::kRefused: return plan.refusalPhrase;
        case ScreenshotOutcome::kCannotOpen: return io::kMessageCannotOpen;
        case ScreenshotOutcome::kHardLinked: return io::kMessageHardLinked;
        case ScreenshotOutcome::kUntrustedLink: return io::kMessageUntrustedLink;
        case ScreenshotOutcome::kDrawFailed: return kMessageDrawFailed;
        case ScreenshotOutcome::kWriteFailed: return io::kMessageWriteFailed;
        default: return {};
    }
}

}  // namespace image
