#include "layout/Layout.h"

#include <algorithm>

namespace layout {

FrameFit FitFrame(const FrameFitInput& in) {
    int availableW = in.displayWidth - in.canvasX - in.frameBorderWidth - in.notebookWidth - 33;
    int availableH = in.displayHeight - in.canvasY - in.frameBorderHeight - in.captionHeight - in.menuHeight -
                     in.toolbarHeight - in.statusHeight - 28;
    const int cell = in.cellPixels > 0 ? in.cellPixels : kCell;
    availableW = availableW / cell * cell;
    availableH = availableH / cell * cell;

    FrameFit fit;
    fit.virtualWidth = cell * in.mapWidth;
    fit.virtualHeight = cell * in.mapHeight;
    // On a screen too small for even one cell the view still shows one.
    fit.viewWidth = std::max(kCell, std::min(availableW, fit.virtualWidth));
    fit.viewHeight = std::max(kCell, std::min(availableH, fit.virtualHeight));
    fit.scrollX = fit.virtualWidth > fit.viewWidth;
    fit.scrollY = fit.virtualHeight > fit.viewHeight;
    const int below = fit.scrollX ? 18 : 0;   // room for a horizontal scroll bar
    const int beside = fit.scrollY ? 18 : 0;  // room for a vertical scroll bar

    fit.notebookX = in.canvasX + fit.viewWidth + beside + 10;
    if (in.toolbarBestWidth > fit.notebookX + in.notebookWidth) fit.notebookX = in.toolbarBestWidth - in.notebookWidth;
    fit.clientWidth = fit.notebookX + in.notebookWidth + 5;
    fit.clientHeight =
        in.notebookHeight > fit.viewHeight + below ? in.notebookHeight + 10 : fit.viewHeight + below + 10;
    // Panels below the palette: the window is tall enough for them, as far
    // as the screen allows.
    if (in.columnBelow > 0) {
        const int room = in.displayHeight - in.canvasY - in.frameBorderHeight - in.captionHeight - in.menuHeight -
                         in.toolbarHeight - in.statusHeight;
        fit.clientHeight = std::max(fit.clientHeight, std::min(room, in.notebookHeight + 10 + in.columnBelow));
    }
    return fit;
}

std::vector<PanelRows> StackPanels(int top, int bottom, int count, int gap) {
    std::vector<PanelRows> rows;
    if (count <= 0) return rows;
    const int room = std::max(count, bottom - top - gap * (count - 1));
    int y = top;
    for (int i = 0; i < count; ++i) {
        // The first panels take the pixels an uneven split leaves.
        const int height = std::max(1, room / count + (i < room % count ? 1 : 0));
        rows.push_back({y, height});
        y += height + gap;
    }
    return rows;
}

StretchedContent StretchContent(const FittedContent& fitted, int clientWidth, int clientHeight) {
    const int dx = clientWidth - fitted.clientWidth;
    const int dy = clientHeight - fitted.clientHeight;
    const bool asFitted = dx == 0 && dy == 0;
    constexpr int kMargin = 10;
    constexpr int kLoose = 18 + kMargin;
    const auto taken = [asFitted](int gap) { return asFitted || gap <= kLoose ? 0 : gap - kMargin; };
    const int gapRight = fitted.notebookX - fitted.canvasX - fitted.canvasWidth;
    const int gapBelow = fitted.clientHeight - fitted.canvasY - fitted.canvasHeight;
    StretchedContent out;
    out.canvasWidth = std::max(kCell, fitted.canvasWidth + dx + taken(gapRight));
    out.canvasHeight = std::max(kCell, fitted.canvasHeight + dy + taken(gapBelow));
    out.notebookX = fitted.notebookX + dx;
    return out;
}

ClientSize MinimumClient(const FittedContent& fitted, int canvasX, int notebookWidth, int notebookHeight) {
    const int room = canvasX + 4 * kCell + 10 + notebookWidth + 5;
    return {std::min(fitted.clientWidth, room), std::min(fitted.clientHeight, notebookHeight + 10)};
}

bool PaletteCellAt(int x, int y, int& column, int& row) {
    const int dx = x - 5;
    const int dy = y - 12;
    const int c = dx / 31;
    const int r = dy / 31;
    // For x = 25, dx is 20 and c is 0, so the click falls in the gap after the first tile. On
    // false, column and row keep their old values.
    if (dx - 31 * c > 15 || dy - 31 * r > 15) return false;
    if (c < 0 || c >= kPaletteColumns || r < 0 || r >= kPaletteRows) return false;
    column = c;
    row = r;
    return true;
}

std::vector<int> StatusWidths(const std::vector<int>& widths, int barWidth, int field, int least) {
    std::vector<int> fitted = widths;
    if (field < 0 || field >= static_cast<int>(widths.size()) || widths[field] >= 0) return fitted;
    int fixed = 0, shares = 0;
    for (const int width : widths) {
        if (width >= 0)
            fixed += width;
        else
            shares -= width;
    }
    const int rest = std::max(0, barWidth - fixed);
    if (rest * -widths[field] / shares < least) fitted[field] = least;
    return fitted;
}

}  // namespace layout
