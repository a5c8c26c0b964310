// Puts the frame on the window: only the rectangles that changed, scaled by a whole factor and
// letterboxed when the window is larger than the field (full screen), with the caption shown in
// the margin, where no title bar is visible. Frames go through the target the shell prefers (the
// X server's shared memory) while it works, else through SDL's window surface. At scale 1, on a
// screen that takes the frame's pixels as they are, the frame is composed in the window's buffer
// itself and never copied; else each changed part is laid packed in the target's staging room,
// where it has one, so that the screen reads it in one piece.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/present/screen_target.hpp"
#include "common/letterbox.hpp"
#include "common/score_label.hpp"
#include "render/canvas.hpp"
#include "render/text_face.hpp"

namespace platterun {

class TPresenter {
  public:
    // No preferred target, or one that stops working, leaves SDL's window surface.
    TPresenter(SDL_Window* window, TTextFace& face, std::unique_ptr<TScreenTarget> preferred);

    // The next present repaints the whole window, margins included.
    void Invalidate() { Stale = true; }
    void SetCaption(std::string_view caption);
    // Whether the screen lags behind even where the frame did not change.
    bool Pending() const { return Stale || LabelStale; }
    // Where the frame is composed; the same raster for the presenter's life, wherever its pixels
    // lie.
    TRaster& Frame() { return FrameRaster; }
    // Waits until the screen has taken the last frame, so that the frame can be composed; true
    // when the frame's pixels are no longer the last frame's and it must be drawn whole.
    bool Prepare();
    // Puts what changed since the last present on the screen, after Prepare and the compose;
    // returns the rectangles of the window it sent.
    std::span<const SDL_Rect> Present(std::span<const TRect> damage, bool wholeWindow);

  private:
    const TScreenBuffer* Begin();
    void Relayout(const TScreenBuffer& screen);
    bool PlaceFrame(const TScreenBuffer* screen);
    void Copy(const TScreenBuffer& screen, const TRect& r, bool stage);
    void DrawLabel(const TScreenBuffer& screen);

    SDL_Window* Window;
    TTextFace& Face;
    std::unique_ptr<TScreenTarget> Target;
    bool Preferred = false;
    // What Prepare found: the buffer to present in, and whether it laid the window out anew.
    const TScreenBuffer* Screen = nullptr;
    bool Relaid = false;
    std::uint64_t LaidOut = 0;
    bool Stale = true;
    TRaster FrameRaster;
    // The frame lies in the screen's buffer.
    bool InScreen = false;
    TLetterbox Layout;
    std::vector<TPixel> ScaledRow;
    std::vector<SDL_Rect> Rects;
    // Where each of Rects lies, and how much of the staging room this present has taken.
    std::vector<std::ptrdiff_t> Staged;
    std::size_t StagedBytes = 0;
    TRaster Label;
    TCanvas LabelCanvas;
    TLabelPlace LabelPlace;
    std::string Caption;
    bool LabelStale = true;
};

} // namespace platterun
