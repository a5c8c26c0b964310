#include "app/present/presenter.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/present/surface_target.hpp"
#include "common/score_label.hpp"
#include "render/frame_composer.hpp"

namespace platterun {

namespace {

// Room for the changed rectangles, the whole screen and the caption.
constexpr std::size_t MaxRects = MaxDamageRects + 2;

// Each pixel Scale times over; the common scales get loops the compiler can vectorise.
template <std::int32_t Scale> void WidenBy(const TPixel* from, const TPixel* to, TPixel* out) {
    for (; from != to; ++from, out += Scale) {
        for (std::int32_t k = 0; k < Scale; ++k) {
            out[k] = *from;
        }
    }
}

void Widen(const TPixel* from, const TPixel* to, TPixel* out, std::int32_t scale) {
    switch (scale) {
    case 2:
        WidenBy<2>(from, to, out);
        break;
    case 3:
        WidenBy<3>(from, to, out);
        break;
    case 4:
        WidenBy<4>(from, to, out);
        break;
    default:
        for (; from != to; ++from) {
            out = std::fill_n(out, scale, *from);
        }
        break;
    }
}

// A scaled part is written once and read next by the X server, never by the game: stores that go
// past the cache write its lines whole, where ordinary ones would first read each line from
// memory, which after the loop's sleep is where they are. Twice and four times the field (full
// screen at 1920 x 1080 and at 3840 x 2160) go so, four pixels at a time.
#if defined(__SSE2__)
constexpr std::uintptr_t StreamBlock = sizeof(__m128i);
constexpr std::ptrdiff_t StreamPixels = StreamBlock / sizeof(TPixel);

// Rows of pixels a whole number of four-pixel blocks long, onto rows that start on blocks.
bool Streams(std::int32_t scale, std::int32_t pixels, const std::uint8_t* origin,
             std::int32_t pitch) {
    return (scale == 2 || scale == 4) && pixels % StreamPixels == 0 &&
           (reinterpret_cast<std::uintptr_t>(origin) | static_cast<std::uintptr_t>(pitch)) %
                   StreamBlock ==
               0;
}

// The row from..to, each pixel Scale times across, onto Scale rows from first on, pitch apart.
template <std::int32_t Scale>
void StreamWidened(const TPixel* from, const TPixel* to, std::uint8_t* first, std::int32_t pitch) {
    static_assert(Scale == 2 || Scale == 4, "four pixels widen into whole blocks");
    for (std::ptrdiff_t block = 0; from < to; from += StreamPixels, block += Scale) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        for (std::int32_t row = 0; row < Scale; ++row) {
            auto* out =
                reinterpret_cast<__m128i*>(first + static_cast<std::ptrdiff_t>(row) * pitch) +
                block;
            if constexpr (Scale == 2) {
                _mm_stream_si128(out, _mm_unpacklo_epi32(four, four));
                _mm_stream_si128(out + 1, _mm_unpackhi_epi32(four, four));
            } else {
                _mm_stream_si128(out, _mm_shuffle_epi32(four, 0x00));
                _mm_stream_si128(out + 1, _mm_shuffle_epi32(four, 0x55));
                _mm_stream_si128(out + 2, _mm_shuffle_epi32(four, 0xAA));
                _mm_stream_si128(out + 3, _mm_shuffle_epi32(four, 0xFF));
            }
        }
    }
}

void StreamRow(const TPixel* from, const TPixel* to, std::uint8_t* first, std::int32_t pitch,
               std::int32_t scale) {
    if (scale == 2) {
        StreamWidened<2>(from, to, first, pitch);
    } else {
        StreamWidened<4>(from, to, first, pitch);
    }
}

// The streamed stores reach the memory the server reads only after this.
void EndStreams() {
    _mm_sfence();
}
#else
bool Streams(std::int32_t /*scale*/, std::int32_t /*pixels*/, const std::uint8_t* /*origin*/,
             std::int32_t /*pitch*/) {
    return false;
}

void StreamRow(const TPixel* /*from*/, const TPixel* /*to*/, std::uint8_t* /*first*/,
               std::int32_t /*pitch*/, std::int32_t /*scale*/) {}

void EndStreams() {}
#endif

SDL_Rect ToSdl(const TRect& r) {
    return {r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top};
}

} // namespace

TPresenter::TPresenter(SDL_Window* window, TTextFace& face,
                       std::unique_ptr<TScreenTarget> preferred)
    : Window(window), Face(face), Target(std::move(preferred)), Preferred(Target != nullptr),
      FrameRaster(FieldSize, FieldSize), Label(1, 1), LabelCanvas(Label, face) {
    if (!Target) {
        Target = std::make_unique<TSurfaceTarget>(window);
    }
    Rects.reserve(MaxRects);
    Staged.reserve(MaxRects);
}

// The buffer to draw in; a preferred target that stops working gives way to SDL's surface for
// good.
const TScreenBuffer* TPresenter::Begin() {
    const TScreenBuffer* screen = Target->Begin();
    if (screen == nullptr && Preferred) {
        Preferred = false;
        // The new buffer's generation counts on its own; its pixels are undefined all the same.
        Stale = true;
        Target = std::make_unique<TSurfaceTarget>(Window);
        screen = Target->Begin();
    }
    return screen;
}

void TPresenter::SetCaption(std::string_view caption) {
    Caption = caption;
    LabelStale = true;
}

void TPresenter::Relayout(const TScreenBuffer& screen) {
    LaidOut = screen.Generation;
    Layout = FitField(screen.Width, screen.Height);
    ScaledRow.assign(static_cast<std::size_t>(FieldSize * Layout.Scale), Black);
    LabelPlace = PlaceLabel(screen.Width, screen.Height, Layout,
                            [this](int points) { return MeasureLabel(Face, points); });
    if (LabelPlace.Shown()) {
        Label = TRaster(LabelPlace.Box.Right - LabelPlace.Box.Left,
                        LabelPlace.Box.Bottom - LabelPlace.Box.Top);
    }
    // Black is zero in every format the targets give.
    for (std::int32_t y = 0; y < screen.Height; ++y) {
        std::memset(screen.Pixels + static_cast<std::ptrdiff_t>(y) * screen.Pitch, 0,
                    static_cast<std::size_t>(screen.Width * screen.BytesPerPixel));
    }
    Stale = false;
    LabelStale = true;
}

// The frame goes in the screen's own buffer, where the field lies, when presenting it would
// otherwise be a plain copy: scale 1, the frame's own pixel format, the whole field inside the
// window. Returns whether the frame's pixels are no longer the last frame's.
bool TPresenter::PlaceFrame(const TScreenBuffer* screen) {
    const bool inScreen =
        screen != nullptr && Layout.Scale == 1 && screen->Format == SDL_PIXELFORMAT_RGB888 &&
        screen->BytesPerPixel == BytesPerPixel && screen->Pitch % BytesPerPixel == 0 &&
        Layout.Field.Left >= 0 && Layout.Field.Top >= 0 && Layout.Field.Right <= screen->Width &&
        Layout.Field.Bottom <= screen->Height;
    if (inScreen) {
        // Relayout has just cleared the buffer, the field with it.
        FrameRaster = TRaster::Over(
            reinterpret_cast<TPixel*>(
                screen->Pixels + static_cast<std::ptrdiff_t>(Layout.Field.Top) * screen->Pitch) +
                Layout.Field.Left,
            FieldSize, FieldSize, screen->Pitch / BytesPerPixel);
        InScreen = true;
        return true;
    }
    if (InScreen) {
        FrameRaster = TRaster(FieldSize, FieldSize);
        InScreen = false;
        return true;
    }
    return false;
}

bool TPresenter::Prepare() {
    Screen = Begin();
    const bool relayout = Screen != nullptr && (Stale || Screen->Generation != LaidOut);
    if (relayout) {
        Relayout(*Screen);
    }
    // Sent whole by the next present, however many prepares come first.
    Relaid = Relaid || relayout;
    return (relayout || Screen == nullptr) && PlaceFrame(Screen);
}

// One rectangle of the field, each pixel repeated Scale times across and down: each row is
// widened and converted once, then copied to the screen rows below it. Packed in the staging room
// when asked and the room holds it, else at its place in the buffer.
void TPresenter::Copy(const TScreenBuffer& screen, const TRect& r, bool stage) {
    const TRaster& frame = FrameRaster;
    const std::int32_t s = Layout.Scale;
    const std::int32_t width = (r.Right - r.Left) * s;
    const std::int32_t rows = (r.Bottom - r.Top) * s;
    const auto rowBytes = static_cast<std::size_t>(width * screen.BytesPerPixel);
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(rows);
    const bool packed =
        stage && screen.Staging != nullptr && StagedBytes + bytes <= screen.StagingBytes;
    Rects.push_back(ToSdl({Layout.Field.Left + r.Left * s, Layout.Field.Top + r.Top * s,
                           Layout.Field.Left + r.Right * s, Layout.Field.Top + r.Bottom * s}));
    Staged.push_back(packed ? static_cast<std::ptrdiff_t>(StagedBytes) : AtItsPlace);
    std::uint8_t* const origin =
        packed ? screen.Staging + StagedBytes
               : screen.Pixels +
                     static_cast<std::ptrdiff_t>(Layout.Field.Top + r.Top * s) * screen.Pitch +
                     static_cast<std::ptrdiff_t>(Layout.Field.Left + r.Left * s) *
                         screen.BytesPerPixel;
    const std::int32_t pitch = packed ? static_cast<std::int32_t>(rowBytes) : screen.Pitch;
    if (packed) {
        StagedBytes += bytes;
    }
    // The screen row this many rows below the rectangle's first.
    const auto target = [&](std::int32_t row) {
        return origin + static_cast<std::ptrdiff_t>(row) * pitch;
    };
    if (s == 1) {
        SDL_ConvertPixels(width, rows, SDL_PIXELFORMAT_RGB888, frame.Row(r.Top) + r.Left,
                          frame.Pitch() * BytesPerPixel, screen.Format, origin, pitch);
        return;
    }
    // The usual screen takes the frame's own pixels: rows are widened straight onto it, streamed
    // where they can be.
    const bool sameFormat = screen.Format == SDL_PIXELFORMAT_RGB888;
    const bool stream = sameFormat && Streams(s, r.Right - r.Left, origin, pitch);
    for (std::int32_t y = 0; y < r.Bottom - r.Top; ++y) {
        std::uint8_t* first = target(y * s);
        if (stream) {
            StreamRow(frame.Row(r.Top + y) + r.Left, frame.Row(r.Top + y) + r.Right, first, pitch,
                      s);
            continue;
        }
        TPixel* wide = sameFormat ? reinterpret_cast<TPixel*>(first) : ScaledRow.data();
        Widen(frame.Row(r.Top + y) + r.Left, frame.Row(r.Top + y) + r.Right, wide, s);
        if (!sameFormat) {
            SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_RGB888, ScaledRow.data(),
                              width * BytesPerPixel, screen.Format, first, pitch);
        }
        for (std::int32_t k = 1; k < s; ++k) {
            std::memcpy(target(y * s + k), first, rowBytes);
        }
    }
}

// The caption in the margin that holds it, if any; the place lies inside the buffer.
void TPresenter::DrawLabel(const TScreenBuffer& screen) {
    LabelStale = false;
    if (!LabelPlace.Shown()) {
        return;
    }
    DrawScoreLabel(LabelCanvas, Caption, LabelPlace.Points, LabelPlace.FlushRight);
    const TRect& box = LabelPlace.Box;
    std::uint8_t* out = screen.Pixels + static_cast<std::ptrdiff_t>(box.Top) * screen.Pitch +
                        static_cast<std::ptrdiff_t>(box.Left) * screen.BytesPerPixel;
    SDL_ConvertPixels(Label.Width(), Label.Height(), SDL_PIXELFORMAT_RGB888, Label.Row(0),
                      Label.Width() * BytesPerPixel, screen.Format, out, screen.Pitch);
    Rects.push_back(ToSdl(box));
    Staged.push_back(AtItsPlace);
}

std::span<const SDL_Rect> TPresenter::Present(std::span<const TRect> damage, bool wholeWindow) {
    Rects.clear();
    Staged.clear();
    StagedBytes = 0;
    const TScreenBuffer* screen = Screen;
    if (screen == nullptr) {
        return {};
    }
    const bool relayout = Relaid;
    Relaid = false;
    // A window smaller than the field (a tiny screen, a window manager's squeeze) stays black
    // rather than have the field written past its edges.
    const bool fits = Layout.Field.Left >= 0 && Layout.Field.Top >= 0 &&
                      Layout.Field.Right <= screen->Width && Layout.Field.Bottom <= screen->Height;
    // The whole window goes from the buffer, which must then hold the field too.
    const bool whole = relayout || wholeWindow;
    if (fits && !whole && !InScreen && screen->Staging != nullptr) {
        std::size_t bytes = 0;
        for (const TRect& r : damage) {
            bytes += static_cast<std::size_t>(r.Width() * Layout.Scale * screen->BytesPerPixel) *
                     static_cast<std::size_t>(r.Height() * Layout.Scale);
        }
        // The room's pages, which the parts are about to be packed on.
        AskForPages(screen->Staging, std::min(bytes, screen->StagingBytes));
    }
    for (const TRect& r : !fits   ? std::span<const TRect>()
                          : whole ? std::span<const TRect>(&FieldRect, 1)
                                  : damage) {
        if (InScreen) {
            Rects.push_back(ToSdl(Offset(r, Layout.Field.Left, Layout.Field.Top)));
            Staged.push_back(AtItsPlace);
        } else {
            Copy(*screen, r, !whole);
        }
    }
    EndStreams();
    if (LabelStale) {
        DrawLabel(*screen);
    }
    // The margins live only in the buffer; a window that lost its contents needs them too.
    if (whole) {
        Rects.assign(1, SDL_Rect{0, 0, screen->Width, screen->Height});
        Staged.assign(1, AtItsPlace);
    }
    if (!Rects.empty()) {
        Target->Send(Rects, Staged);
    }
    return Rects;
}

} // namespace platterun
