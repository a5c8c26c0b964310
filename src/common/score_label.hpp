// The score shown in the black margin of the full screen, where no title bar shows the caption:
// the room the longest score needs at a size, the place and size that hold it against the
// field's top-left corner, and its drawing, all without SDL.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "common/letterbox.hpp"
#include "render/canvas.hpp"
#include "render/text_source.hpp"

namespace platterun {

// The room the caption with the longest score the game can count takes at a size.
struct TLabelSize {
    int Points = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    bool operator==(const TLabelSize&) const = default;
};

// Where the label goes on the screen, right and bottom exclusive; no size when nothing holds it.
// Beside the field the caption ends at the box's right edge, next to the field; above it, it
// starts at the box's left edge, over the field's left edge.
struct TLabelPlace {
    int Points = 0;
    TRect Box{0, 0, 0, 0};
    bool FlushRight = false;

    bool Shown() const { return Points != 0; }
    bool operator==(const TLabelPlace&) const = default;
};

// The largest size the label takes: the large text's size times the field's scale, so that a
// larger field has a larger label wherever the margin has room.
int LargestLabelSize(std::int32_t scale);

// The room at a size, measured letter by letter as the label is drawn.
TLabelSize MeasureLabel(TTextSource& face, int points);

// The gap between the label and the field, and between the label and the screen's edges.
std::int32_t LabelInset(const TLabelSize& size);

// The label against the field's top-left corner, a gap away from it: in the margin to the left
// of the field, its top level with the field's, or in the margin above it, its left edge level
// with the field's, whichever holds the larger size. The size is the largest from the small
// text's size up to LargestLabelSize that fits; none when even the small one fits nowhere. The
// box lies wholly inside the width x height screen and outside the field.
TLabelPlace PlaceLabel(std::int32_t width, std::int32_t height, const TLetterbox& layout,
                       const std::function<TLabelSize(int)>& measure);

// The caption in white on black in the canvas's raster, letter by letter, so that each score
// needs no text of its own in the face: from the raster's top-left corner, or ending at its
// right edge.
void DrawScoreLabel(TCanvas& canvas, std::string_view caption, int points, bool flushRight);

} // namespace platterun
