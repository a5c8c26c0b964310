#include "app/presenter.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/score_label.hpp"
#include "app/shell_error.hpp"
#include "render/frame_composer.hpp"

namespace platterun {

namespace {

constexpr std::int32_t BytesPerPixel = sizeof(TPixel);
// Room for the changed rectangles, the whole screen and the caption.
constexpr std::size_t MaxRects = MaxDamageRects + 2;

// The window's surface, where the frame can be drawn; never a silent black window.
SDL_Surface* DrawableSurface(SDL_Window* window) {
    SDL_ClearError();
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    const TPixel black = Black;
    if (surface != nullptr &&
        SDL_ConvertPixels(1, 1, SDL_PIXELFORMAT_RGB888, &black, BytesPerPixel,
                          surface->format->format, surface->pixels, surface->pitch) == 0) {
        return surface;
    }
    const std::string reason = SDL_GetError();
    throw TWindowError("cannot draw in the window: " +
                       (reason.empty() ? std::string("SDL gave no reason") : reason));
}

SDL_Rect ToSdl(const TRect& r) {
    return {r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top};
}

} // namespace

TPresenter::TPresenter(SDL_Window* window, TTextFace& face)
    : Window(window), Face(face), Label(1, 1), LabelCanvas(Label, face) {
    Rects.reserve(MaxRects);
    DrawableSurface(window);
}

void TPresenter::SetCaption(std::string_view caption) {
    Caption = caption;
    LabelStale = true;
}

void TPresenter::Relayout(SDL_Surface* surface) {
    Surface = surface;
    LaidOutWidth = surface->w;
    LaidOutHeight = surface->h;
    Layout = FitField(surface->w, surface->h);
    ScaledRow.assign(static_cast<std::size_t>(FieldSize * Layout.Scale), Black);
    LabelPlace =
        PlaceLabel(surface->w, surface->h, Layout, MeasureLabel(Face, LabelSizes(Layout.Scale)));
    if (LabelPlace.Shown()) {
        Label = TRaster(LabelPlace.Box.Right - LabelPlace.Box.Left,
                        LabelPlace.Box.Bottom - LabelPlace.Box.Top);
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    Stale = false;
    LabelStale = true;
}

// One rectangle of the field, each pixel repeated Scale times across and down: each row is
// widened and converted once, then copied to the screen rows below it.
void TPresenter::Copy(SDL_Surface* surface, const TRaster& frame, const TRect& r) {
    const std::int32_t s = Layout.Scale;
    const std::int32_t width = (r.Right - r.Left) * s;
    Rects.push_back(ToSdl({Layout.Field.Left + r.Left * s, Layout.Field.Top + r.Top * s,
                           Layout.Field.Left + r.Right * s, Layout.Field.Top + r.Bottom * s}));
    const auto target = [&](std::int32_t y) {
        return static_cast<std::uint8_t*>(surface->pixels) +
               static_cast<std::ptrdiff_t>(Layout.Field.Top + y) * surface->pitch +
               static_cast<std::ptrdiff_t>(Layout.Field.Left + r.Left * s) *
                   surface->format->BytesPerPixel;
    };
    if (s == 1) {
        SDL_ConvertPixels(width, r.Bottom - r.Top, SDL_PIXELFORMAT_RGB888,
                          frame.Row(r.Top) + r.Left, FieldSize * BytesPerPixel,
                          surface->format->format, target(r.Top), surface->pitch);
        return;
    }
    const auto rowBytes = static_cast<std::size_t>(width) * surface->format->BytesPerPixel;
    for (std::int32_t y = r.Top; y < r.Bottom; ++y) {
        TPixel* wide = ScaledRow.data();
        for (const TPixel* in = frame.Row(y) + r.Left; in != frame.Row(y) + r.Right; ++in) {
            wide = std::fill_n(wide, s, *in);
        }
        std::uint8_t* first = target(y * s);
        SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_RGB888, ScaledRow.data(), width * BytesPerPixel,
                          surface->format->format, first, surface->pitch);
        for (std::int32_t k = 1; k < s; ++k) {
            std::memcpy(target(y * s + k), first, rowBytes);
        }
    }
}

// The caption in the margin that holds it, if any; the place lies inside the surface.
void TPresenter::DrawLabel(SDL_Surface* surface) {
    LabelStale = false;
    if (!LabelPlace.Shown()) {
        return;
    }
    DrawScoreLabel(LabelCanvas, Caption, LabelPlace.Points);
    const TRect& box = LabelPlace.Box;
    auto* out = static_cast<std::uint8_t*>(surface->pixels) +
                static_cast<std::ptrdiff_t>(box.Top) * surface->pitch +
                static_cast<std::ptrdiff_t>(box.Left) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(Label.Width(), Label.Height(), SDL_PIXELFORMAT_RGB888, Label.Row(0),
                      Label.Width() * BytesPerPixel, surface->format->format, out, surface->pitch);
    Rects.push_back(ToSdl(box));
}

void TPresenter::Present(const TRaster& frame, std::span<const TRect> damage, bool wholeWindow) {
    SDL_Surface* surface = SDL_GetWindowSurface(Window);
    if (surface != Surface) {
        surface = DrawableSurface(Window);
    }
    Rects.clear();
    // A surface of another size can come back at the same address.
    const bool relayout =
        Stale || surface != Surface || surface->w != LaidOutWidth || surface->h != LaidOutHeight;
    if (relayout) {
        Relayout(surface);
    }
    // A surface smaller than the field (a tiny screen, a window manager's squeeze) stays black
    // rather than have the field written past its edges.
    const bool fits = Layout.Field.Left >= 0 && Layout.Field.Top >= 0;
    const TRect field{0, 0, FieldSize, FieldSize};
    for (const TRect& r : !fits                     ? std::span<const TRect>()
                          : relayout || wholeWindow ? std::span<const TRect>(&field, 1)
                                                    : damage) {
        Copy(surface, frame, r);
    }
    if (LabelStale) {
        DrawLabel(surface);
    }
    // The margins live only on the surface; a window that lost its contents needs them too.
    if (relayout || wholeWindow) {
        Rects.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
    }
    if (!Rects.empty()) {
        SDL_UpdateWindowSurfaceRects(Window, Rects.data(), static_cast<int>(Rects.size()));
    }
}

} // namespace platterun
