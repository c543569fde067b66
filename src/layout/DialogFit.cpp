#include "layout/DialogFit.h"

#include <algorithm>
#include <cstddef>
#include <map>

namespace layout {

namespace {

struct Row {
    int top = 0;  // the fixed layout's span of the row
    int bottom = 0;
    std::vector<std::size_t> members;
    int height = 0;  // grown
    bool boxed = false;
    int shift = 0;  // how far the row moves down

    int Growth() const { return height - (bottom - top); }
};

// The controls' spans, from the top: each row holds the controls whose
// fixed spans overlap. `order` lists the controls (not the frames and
// lines) by their fixed top; `rowOf` is set to each one's row.
std::vector<Row> BuildRows(const std::vector<DialogControl>& controls, const std::vector<Rect>& fixed,
                           const std::vector<std::size_t>& order, std::vector<std::size_t>& rowOf) {
    std::vector<Row> rows;
    for (std::size_t i : order) {
        const Rect& f = fixed[i];
        if (rows.empty() || f.y >= rows.back().bottom) rows.push_back(Row{f.y, f.y + f.height, {}, 0, false, 0});
        Row& row = rows.back();
        row.bottom = std::max(row.bottom, f.y + f.height);
        row.members.push_back(i);
        row.boxed = row.boxed || controls[i].boxed;
        rowOf[i] = rows.size() - 1;
    }
    return rows;
}

// Grows each row to its tallest control and moves it down by what the rows
// above grew (and by the gap two boxed rows keep), placing its controls.
void PlaceRows(std::vector<Row>& rows, const std::vector<Rect>& fixed, std::vector<Rect>& rects) {
    int shift = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        Row& row = rows[k];
        row.height = row.bottom - row.top;
        for (std::size_t i : row.members) row.height = std::max(row.height, rects[i].height);
        if (k > 0) {
            const Row& above = rows[k - 1];
            const int gap = row.top - above.bottom;
            if ((row.Growth() > 0 || above.Growth() > 0) && row.boxed && above.boxed && gap < kRowGap)
                shift += kRowGap - gap;
        }
        row.shift = shift;
        shift += row.Growth();
        for (std::size_t i : row.members) {
            Rect& r = rects[i];
            // A row that grew centres its controls on it; one that did not
            // keeps them where they were.
            r.y = row.Growth() > 0 ? row.top + row.shift + (row.height - r.height) / 2 : fixed[i].y + row.shift;
        }
    }
}

// Where a fixed height between the rows moves to: down by what the rows
// above it grew.
int ShiftedY(const std::vector<Row>& rows, int y) {
    int s = 0;
    for (const Row& row : rows) {
        if (row.bottom <= y) {
            s = row.shift + row.Growth();
        } else {
            if (row.top < y) s = row.shift;
            break;
        }
    }
    return y + s;
}

// Columns: controls at the same fixed left edge move right together, as far
// as their left neighbours on the row need. Sets `fixedRight` and
// `grownRight` to how far the controls reached before and reach now, and
// `naturalRight` to how far those of their natural width reach now.
void PlaceColumns(const std::vector<Row>& rows, const std::vector<Rect>& fixed, const std::vector<bool>& fixedWidth,
                  const std::vector<std::size_t>& order, const std::vector<std::size_t>& rowOf,
                  std::vector<Rect>& rects, int& fixedRight, int& grownRight, int& naturalRight) {
    std::map<int, int> columnShift;
    for (std::size_t i : order) columnShift[fixed[i].x] = 0;
    for (auto& [x, s] : columnShift) {
        for (std::size_t i : order) {
            if (fixed[i].x != x) continue;
            for (std::size_t j : rows[rowOf[i]].members) {
                if (fixed[j].x >= x) continue;
                const int right = fixed[j].x + columnShift[fixed[j].x] + rects[j].width + kColumnGap;
                s = std::max(s, right - x);
            }
        }
    }
    fixedRight = 0;
    grownRight = 0;
    naturalRight = 0;
    for (std::size_t i : order) {
        rects[i].x = fixed[i].x + columnShift[fixed[i].x];
        fixedRight = std::max(fixedRight, fixed[i].x + fixed[i].width);
        if (!fixedWidth[i]) naturalRight = std::max(naturalRight, rects[i].x + rects[i].width);
        grownRight = std::max(grownRight, rects[i].x + rects[i].width);
    }
}

}  // namespace

DialogFitResult FitDialog(const std::vector<DialogControl>& controls, int clientWidth, int clientHeight,
                          int leastClientWidth) {
    const std::size_t n = controls.size();
    std::vector<Rect> fixed(n);
    std::vector<bool> fixedWidth(n);
    DialogFitResult result;
    result.rects.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const DialogControl& c = controls[i];
        Rect f = c.fixed;
        fixedWidth[i] = f.width > 0;
        if (f.width <= 0) f.width = c.needWidth;
        if (f.height <= 0) f.height = c.needHeight;
        fixed[i] = f;
        result.rects[i] = f;
        if (c.kind == DialogControl::kControl) {
            result.rects[i].width = std::max(f.width, c.needWidth);
            result.rects[i].height = std::max(f.height, c.needHeight);
        }
    }

    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < n; ++i)
        if (controls[i].kind == DialogControl::kControl) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return fixed[a].y < fixed[b].y; });
    std::vector<std::size_t> rowOf(n, 0);
    std::vector<Row> rows = BuildRows(controls, fixed, order, rowOf);
    PlaceRows(rows, fixed, result.rects);
    int fixedRight = 0, grownRight = 0, naturalRight = 0;
    PlaceColumns(rows, fixed, fixedWidth, order, rowOf, result.rects, fixedRight, grownRight, naturalRight);

    // The dialog widens by what its controls reach beyond the fixed ones
    // (or beyond its edge less a margin of 5 pixels); a control of its
    // natural size (a longer label) that would be cut at the edge gets the
    // margin beyond it; and the dialog is at least the width asked for.
    result.clientWidth = clientWidth + std::max(0, grownRight - std::max(fixedRight, clientWidth - 5));
    if (naturalRight > clientWidth) result.clientWidth = std::max(result.clientWidth, naturalRight + 5);
    result.clientWidth = std::max(result.clientWidth, leastClientWidth);
    result.clientHeight = ShiftedY(rows, clientHeight);
    const int wider = result.clientWidth - clientWidth;

    // Group boxes and lines span what they spanned; those reaching to the
    // right margin grow with the dialog.
    for (std::size_t i = 0; i < n; ++i) {
        if (controls[i].kind == DialogControl::kControl) continue;
        Rect& r = result.rects[i];
        const Rect& f = fixed[i];
        r.y = ShiftedY(rows, f.y);
        if (controls[i].kind == DialogControl::kFrame) r.height = ShiftedY(rows, f.y + f.height) - r.y;
        if (f.x + f.width >= clientWidth - 15) r.width = f.width + wider;
    }
    return result;
}

}  // namespace layout
