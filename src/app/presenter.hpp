// Puts the back buffer on the window: only the rectangles that changed, scaled by a whole factor
// and letterboxed when the window is larger than the field (full screen), with the caption shown
// in the margin, where no title bar is visible. Frames go through the X server's shared memory
// where it can, else through SDL's window surface.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/letterbox.hpp"
#include "app/score_label.hpp"
#include "app/screen_target.hpp"
#include "render/canvas.hpp"
#include "render/text_face.hpp"

namespace platterun {

class TPresenter {
  public:
    TPresenter(SDL_Window* window, TTextFace& face);

    // The next present repaints the whole window, margins included.
    void Invalidate() { Stale = true; }
    void SetCaption(std::string_view caption);
    // Whether the screen lags behind even where the frame did not change.
    bool Pending() const { return Stale || LabelStale; }
    void Present(const TRaster& frame, std::span<const TRect> damage, bool wholeWindow);

  private:
    const TScreenBuffer* Begin();
    void Relayout(const TScreenBuffer& screen);
    void Copy(const TScreenBuffer& screen, const TRaster& frame, const TRect& r);
    void DrawLabel(const TScreenBuffer& screen);

    SDL_Window* Window;
    TTextFace& Face;
    std::unique_ptr<TScreenTarget> Target;
    bool Shared = false;
    std::uint64_t LaidOut = 0;
    bool Stale = true;
    TLetterbox Layout;
    std::vector<TPixel> ScaledRow;
    std::vector<SDL_Rect> Rects;
    TRaster Label;
    TCanvas LabelCanvas;
    TLabelPlace LabelPlace;
    std::string Caption;
    bool LabelStale = true;
};

} // namespace platterun
