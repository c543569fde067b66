// The dialogs' fixed layouts grown where the toolkit's controls need more
// room: rows grow and push the rows below, columns stay lined up.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "layout/DialogFit.h"

// Rectangles in failure messages.
static std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

namespace {

using layout::DialogControl;

DialogControl Control(Rect fixed, int needWidth, int needHeight, bool boxed = false) {
    DialogControl c;
    c.fixed = fixed;
    c.needWidth = needWidth;
    c.needHeight = needHeight;
    c.boxed = boxed;
    return c;
}

DialogControl Frame(Rect fixed, DialogControl::Kind kind) {
    DialogControl c;
    c.fixed = fixed;
    c.kind = kind;
    return c;
}

// A label and a field on each of two rows 25 pixels apart, a line, and two
// buttons in a 210 x 120 dialog; `field` and `button` are the heights the
// toolkit needs, `label` the labels' natural width.
std::vector<DialogControl> TwoFields(int label, int field, int button) {
    return {
        Control({10, 10, -1, -1}, label, 17),            // 0 label
        Control({70, 7, 60, 25}, 60, field, true),       // 1 field
        Control({10, 35, -1, -1}, label, 17),            // 2 label
        Control({70, 32, 60, 25}, 60, field, true),      // 3 field
        Frame({5, 65, 200, 1}, DialogControl::kLine),    // 4 line
        Control({30, 85, 70, 25}, 0, button, true),      // 5 button
        Control({110, 85, 90, 25}, 0, button, true),     // 6 button
        Frame({0, 0, 210, 120}, DialogControl::kFrame),  // 7 a box around all
    };
}

TEST(DialogFit, ALayoutThatFitsStaysAsItIs) {
    const std::vector<DialogControl> controls = TwoFields(40, 25, 25);
    const layout::DialogFitResult fit = layout::FitDialog(controls, 210, 120);
    EXPECT_EQ(210, fit.clientWidth);
    EXPECT_EQ(120, fit.clientHeight);
    const Rect want[] = {{10, 10, 40, 17}, {70, 7, 60, 25},  {10, 35, 40, 17},  {70, 32, 60, 25},
                         {5, 65, 200, 1},  {30, 85, 70, 25}, {110, 85, 90, 25}, {0, 0, 210, 120}};
    for (std::size_t i = 0; i < controls.size(); ++i) EXPECT_EQ(want[i], fit.rects[i]) << i;
}

TEST(DialogFit, TallerControlsGrowTheirRowsAndPushTheRestDown) {
    // Fields of 34 pixels: each row grows by 9, and the boxes keep 4 pixels
    // apart; buttons of 34 pixels grow the last row.
    const layout::DialogFitResult fit = layout::FitDialog(TwoFields(40, 34, 34), 210, 120);
    EXPECT_EQ((Rect{70, 7, 60, 34}), fit.rects[1]);
    EXPECT_EQ((Rect{10, 15, 40, 17}), fit.rects[0]) << "the label centred on its row";
    EXPECT_EQ((Rect{70, 45, 60, 34}), fit.rects[3]) << "9 pixels lower, and 4 apart";
    EXPECT_EQ((Rect{10, 53, 40, 17}), fit.rects[2]);
    EXPECT_EQ((Rect{5, 87, 200, 1}), fit.rects[4]) << "the line moves with the rows above it";
    EXPECT_EQ((Rect{30, 107, 70, 34}), fit.rects[5]);
    EXPECT_EQ((Rect{110, 107, 90, 34}), fit.rects[6]);
    EXPECT_EQ(151, fit.clientHeight) << "120 + 9 + 4 + 9 + 9";
    EXPECT_EQ(210, fit.clientWidth);
    EXPECT_EQ((Rect{0, 0, 210, 151}), fit.rects[7]) << "the box spans the rows inside it";
}

TEST(DialogFit, AWideLabelMovesItsWholeColumnAndWidensTheDialog) {
    // Labels of 75 pixels reach the fields' column at 70: every field moves
    // to 4 pixels beyond the widest, and the dialog grows by what they
    // reach beyond its margin; the box and the line reaching the right edge
    // grow with it.
    const layout::DialogFitResult fit = layout::FitDialog(TwoFields(75, 25, 25), 210, 120);
    EXPECT_EQ(89, fit.rects[1].x);
    EXPECT_EQ(89, fit.rects[3].x);
    EXPECT_EQ(7, fit.rects[1].y) << "no row grew";
    EXPECT_EQ(30, fit.rects[5].x) << "the buttons' row has no wide label";
    EXPECT_EQ(110, fit.rects[6].x);
    EXPECT_EQ(210, fit.clientWidth) << "89 + 60 stays within the buttons' reach";

    std::vector<DialogControl> wide = TwoFields(150, 25, 25);
    const layout::DialogFitResult wider = layout::FitDialog(wide, 210, 120);
    EXPECT_EQ(164, wider.rects[1].x);
    EXPECT_EQ(210 + (164 + 60 - 205), wider.clientWidth);
    EXPECT_EQ(200 + (164 + 60 - 205), wider.rects[4].width);
    EXPECT_EQ(wider.clientWidth, wider.rects[7].width);
}

TEST(DialogFit, AControlOfItsNaturalSizeBeyondTheEdgeWidensTheDialog) {
    // A radio button of its natural size at 110 in a 210-pixel dialog: a
    // label cut at the edge widens the dialog to hold it and the margin,
    // and the line reaching the edge grows by as much; one that fits, if
    // into the margin, changes nothing.
    struct Case {
        int need;
        int width;
    };
    const Case cases[] = {{90, 210}, {95, 210}, {100, 210}, {101, 110 + 101 + 5}, {120, 110 + 120 + 5}};
    for (const Case& c : cases) {
        const std::vector<DialogControl> controls = {
            Control({10, 10, -1, -1}, 40, 17),
            Control({110, 10, -1, 20}, c.need, 17),
            Frame({5, 40, 200, 1}, DialogControl::kLine),
        };
        const layout::DialogFitResult fit = layout::FitDialog(controls, 210, 60);
        EXPECT_EQ(c.width, fit.clientWidth) << c.need;
        EXPECT_EQ((Rect{110, 10, c.need, 20}), fit.rects[1]) << c.need;
        EXPECT_EQ(200 + c.width - 210, fit.rects[2].width) << c.need;
    }
}

TEST(DialogFit, ALeastWidthWidensTheDialogAndWhatReachesItsEdge) {
    // Room for a long title: the controls stay where they are, the line and
    // the box reaching the right edge grow; a least width the layout already
    // has changes nothing.
    const layout::DialogFitResult wide = layout::FitDialog(TwoFields(40, 25, 25), 210, 120, 260);
    EXPECT_EQ(260, wide.clientWidth);
    EXPECT_EQ(120, wide.clientHeight);
    EXPECT_EQ((Rect{70, 7, 60, 25}), wide.rects[1]);
    EXPECT_EQ((Rect{110, 85, 90, 25}), wide.rects[6]);
    EXPECT_EQ((Rect{5, 65, 250, 1}), wide.rects[4]);
    EXPECT_EQ((Rect{0, 0, 260, 120}), wide.rects[7]);

    const layout::DialogFitResult narrow = layout::FitDialog(TwoFields(40, 25, 25), 210, 120, 180);
    EXPECT_EQ(210, narrow.clientWidth);
    EXPECT_EQ((Rect{5, 65, 200, 1}), narrow.rects[4]);
}

}  // namespace
