// The score shown in the black margin of the full screen, where no title bar shows the caption:
// the sizes it may take, the room the longest score needs at each, the place that holds it, and
// its drawing, all without SDL.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "app/letterbox.hpp"
#include "render/canvas.hpp"
#include "render/text_face.hpp"

namespace platterun {

// The room the caption with the longest score the game can count takes at a size.
struct TLabelSize {
    int Points = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    bool operator==(const TLabelSize&) const = default;
};

// Where the label goes on the screen, right and bottom exclusive; no size when nothing holds it.
struct TLabelPlace {
    int Points = 0;
    TRect Box{0, 0, 0, 0};

    bool Shown() const { return Points != 0; }
    bool operator==(const TLabelPlace&) const = default;
};

// The sizes to try, largest first: the large text's size times each whole factor from the
// field's scale down to 1, so that the label grows with the field, then the small text's size.
std::vector<int> LabelSizes(std::int32_t scale);

// The room at each of the sizes, measured letter by letter as the label is drawn.
std::vector<TLabelSize> MeasureLabel(TTextFace& face, std::span<const int> sizes);

// The first size that some margin around the field holds, with a quarter of a line of black
// between the label and the screen's edges and the field; the margins are tried left, top,
// right, bottom. The box lies wholly inside the width x height screen and outside the field.
TLabelPlace PlaceLabel(std::int32_t width, std::int32_t height, const TLetterbox& layout,
                       std::span<const TLabelSize> sizes);

// The caption in white on black from the top-left corner of the canvas's raster, letter by
// letter, so that each score needs no text of its own in the face.
void DrawScoreLabel(TCanvas& canvas, std::string_view caption, int points);

} // namespace platterun
