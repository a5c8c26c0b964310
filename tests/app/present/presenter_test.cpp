// The presenter against a screen target of the test's own: at scales 1 to 4, with the field at
// odd and at no offsets, in the frame's own pixel format and in another, with staging room for
// every part, for some or for none, damage along every edge and at every corner reaches the
// screen scaled, each row repeated, and nothing else does; nothing is written outside the field
// or past a row's end or the staging room's. The target puts each part on a screen of its own as
// an X server would, from its place in the buffer or packed from the staging room. The oracle
// reads each screen pixel's source in the frame by division, apart from the presenter's widening
// and row copies.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/present/presenter.hpp"
#include "render/composer.hpp"
#include "render/font_lookup.hpp"

namespace platterun {
namespace {

// What the test writes over the whole buffer and screen before a present: what is left of it was
// not touched.
constexpr std::uint8_t Untouched = 0x5A;
// Bytes past each row's end and past the staging room's, which nothing may write.
constexpr std::int32_t RowPadding = 12;
constexpr std::uint32_t ColourBits = 0x00FFFFFFU;

// How much staging room the target has: none, half the window's pixels (the whole field does not
// fit, some bands do), or the whole window's, as the X server's target has.
enum class TRoom { None, Half, Window };

class TFakeTarget final : public TScreenTarget {
  public:
    TFakeTarget(std::int32_t width, std::int32_t height, std::uint32_t format, TRoom room)
        : Pixels(static_cast<std::size_t>((width * BytesPerPixel + RowPadding) * height)),
          Screen(static_cast<std::size_t>(width * height)) {
        const auto windowBytes = static_cast<std::size_t>(width * height * BytesPerPixel);
        const std::size_t roomBytes = room == TRoom::None   ? 0
                                      : room == TRoom::Half ? windowBytes / 2
                                                            : windowBytes;
        Staging.resize(roomBytes + RowPadding);
        Buffer = {Pixels.data(),
                  width * BytesPerPixel + RowPadding,
                  width,
                  height,
                  format,
                  BytesPerPixel,
                  1,
                  room == TRoom::None ? nullptr : Staging.data(),
                  roomBytes};
    }

    const TScreenBuffer* Begin() override { return &Buffer; }
    void Send(std::span<const SDL_Rect> rects, std::span<const std::ptrdiff_t> staged) override {
        Sent.assign(rects.begin(), rects.end());
        OutsideRoom = OutsideRoom || (!staged.empty() && staged.size() != rects.size());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const SDL_Rect& r = rects[i];
            const std::ptrdiff_t at = staged.empty() ? AtItsPlace : staged[i];
            const auto bytes = static_cast<std::size_t>(r.w * r.h * BytesPerPixel);
            if (at != AtItsPlace && (Buffer.Staging == nullptr || at < 0 ||
                                     static_cast<std::size_t>(at) + bytes > Buffer.StagingBytes)) {
                OutsideRoom = true;
                continue;
            }
            for (std::int32_t y = 0; y < r.h; ++y) {
                const std::uint8_t* from =
                    at == AtItsPlace
                        ? Pixels.data() + (r.y + y) * Buffer.Pitch + r.x * BytesPerPixel
                        : Staging.data() + at +
                              static_cast<std::ptrdiff_t>(y * r.w * BytesPerPixel);
                std::memcpy(&Screen[static_cast<std::size_t>((r.y + y) * Buffer.Width + r.x)], from,
                            static_cast<std::size_t>(r.w * BytesPerPixel));
            }
        }
    }

    std::uint32_t Word(std::int32_t x, std::int32_t y) const {
        std::uint32_t word = 0;
        std::memcpy(&word, Pixels.data() + y * Buffer.Pitch + x * BytesPerPixel, sizeof(word));
        return word;
    }

    std::vector<std::uint8_t> Pixels;
    std::vector<std::uint8_t> Staging;
    // What the screen shows.
    std::vector<std::uint32_t> Screen;
    TScreenBuffer Buffer;
    std::vector<SDL_Rect> Sent;
    // A part said to be staged lay outside the staging room, or the parts and places disagreed.
    bool OutsideRoom = false;
};

// A colour of its own for each pixel of the field and each round, never the untouched bytes'.
TPixel Pattern(std::int32_t x, std::int32_t y, std::int32_t round) {
    const auto r = static_cast<std::uint32_t>((x + round * 37) & 0xFF);
    const auto g = static_cast<std::uint32_t>((y + round * 11) & 0xFF);
    const auto b = 0x80U | static_cast<std::uint32_t>(((x >> 8) & 7) | (((y >> 8) & 7) << 3));
    return Rgb(r, g, b);
}

// The pixel as the screen's format holds it, in the low 24 bits of its word.
std::uint32_t OnScreen(TPixel p, std::uint32_t format) {
    if (format == SDL_PIXELFORMAT_BGR888) {
        return (Blue(p) << 16U) | (Green(p) << 8U) | Red(p);
    }
    return (Red(p) << 16U) | (Green(p) << 8U) | Blue(p);
}

bool Inside(const TRect& r, std::int32_t x, std::int32_t y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

struct TCase {
    std::int32_t Scale;
    // The field's place in the window: the margins left of and above it.
    std::int32_t Left;
    std::int32_t Top;
    std::uint32_t Format;
    TRoom Room;
};

TEST(Presenter, DamageReachesTheScreenScaledAndNothingElseDoes) {
    const std::vector<std::vector<TRect>> damages = {
        // The four corner pixels and an odd rectangle inside.
        {{0, 0, 1, 1},
         {FieldSize - 1, 0, FieldSize, 1},
         {0, FieldSize - 1, 1, FieldSize},
         {FieldSize - 1, FieldSize - 1, FieldSize, FieldSize},
         {33, 17, 70, 50}},
        // A band along each edge.
        {{32, 0, 448, 32},
         {32, 448, 448, FieldSize},
         {0, 0, 32, FieldSize},
         {448, 0, FieldSize, FieldSize}},
        {FieldRect},
    };
    std::vector<TCase> cases;
    for (const std::uint32_t format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888}) {
        for (std::int32_t scale = 1; scale <= 4; ++scale) {
            for (const TRoom room : {TRoom::None, TRoom::Half, TRoom::Window}) {
                cases.push_back({scale, 3, 5, format, room});
                cases.push_back({scale, 0, 0, format, room});
                cases.push_back({scale, 1, 4, format, room});
            }
        }
    }
    TTextFace face(FindJapaneseFont(GameTexts), TextSizes, GameTexts);
    for (const TCase& c : cases) {
        const std::int32_t side = FieldSize * c.Scale;
        // A margin one pixel wider on the far side than on the near one: the field sits at the
        // offset rounded down.
        auto owned = std::make_unique<TFakeTarget>(side + 2 * c.Left + 1, side + 2 * c.Top + 1,
                                                   c.Format, c.Room);
        TFakeTarget& target = *owned;
        TPresenter presenter(nullptr, face, std::move(owned));
        presenter.Prepare();
        presenter.Present({}, false);
        const TRect field{c.Left, c.Top, c.Left + side, c.Top + side};
        const std::string name = "scale " + std::to_string(c.Scale) + " at " +
                                 std::to_string(c.Left) + ", " + std::to_string(c.Top) +
                                 (c.Format == SDL_PIXELFORMAT_BGR888 ? " BGR" : " RGB") +
                                 (c.Room == TRoom::None   ? ", no staging"
                                  : c.Room == TRoom::Half ? ", half staging"
                                                          : ", staging");
        for (std::size_t round = 0; round < damages.size(); ++round) {
            std::memset(target.Pixels.data(), Untouched, target.Pixels.size());
            std::memset(target.Staging.data(), Untouched, target.Staging.size());
            std::memset(target.Screen.data(), Untouched, target.Screen.size() * BytesPerPixel);
            TRaster& frame = presenter.Frame();
            for (std::int32_t y = 0; y < FieldSize; ++y) {
                for (std::int32_t x = 0; x < FieldSize; ++x) {
                    frame.Row(y)[x] = Pattern(x, y, static_cast<std::int32_t>(round));
                }
            }
            ASSERT_FALSE(presenter.Prepare()) << name;
            const std::vector<TRect>& damage = damages[round];
            const std::span<const SDL_Rect> sent = presenter.Present(damage, false);

            std::vector<TRect> scaled;
            for (const TRect& r : damage) {
                scaled.push_back({c.Left + r.Left * c.Scale, c.Top + r.Top * c.Scale,
                                  c.Left + r.Right * c.Scale, c.Top + r.Bottom * c.Scale});
            }
            ASSERT_EQ(sent.size(), scaled.size()) << name << ", round " << round;
            for (std::size_t i = 0; i < scaled.size(); ++i) {
                const TRect& r = scaled[i];
                EXPECT_TRUE(sent[i].x == r.Left && sent[i].y == r.Top &&
                            sent[i].w == r.Right - r.Left && sent[i].h == r.Bottom - r.Top)
                    << name << ", round " << round << ", rectangle " << i;
            }

            ASSERT_FALSE(target.OutsideRoom) << name << ", round " << round;
            const std::uint32_t untouched = Untouched * 0x01010101U & ColourBits;
            std::int32_t wrong = 0;
            for (std::int32_t y = 0; y < target.Buffer.Height && wrong == 0; ++y) {
                for (std::int32_t x = 0; x < target.Buffer.Width; ++x) {
                    bool damaged = false;
                    for (const TRect& r : scaled) {
                        damaged = damaged || Inside(r, x, y);
                    }
                    const std::uint32_t shown =
                        damaged ? OnScreen(Pattern((x - c.Left) / c.Scale, (y - c.Top) / c.Scale,
                                                   static_cast<std::int32_t>(round)),
                                           c.Format)
                                : untouched;
                    const std::uint32_t got =
                        target.Screen[static_cast<std::size_t>(y * target.Buffer.Width + x)] &
                        ColourBits;
                    const std::uint32_t kept = target.Word(x, y) & ColourBits;
                    if (got != shown || (!Inside(field, x, y) && kept != untouched)) {
                        ADD_FAILURE() << name << ", round " << round << ": pixel " << x << ", " << y
                                      << " shows " << std::hex << got << ", not " << shown
                                      << "; the buffer holds " << kept;
                        ++wrong;
                        break;
                    }
                }
                const std::uint8_t* padding = target.Pixels.data() + y * target.Buffer.Pitch +
                                              target.Buffer.Width * BytesPerPixel;
                for (std::int32_t i = 0; i < RowPadding; ++i) {
                    ASSERT_EQ(padding[i], Untouched) << name << ": past the end of row " << y;
                }
            }
            for (std::int32_t i = 0; i < RowPadding; ++i) {
                ASSERT_EQ(target.Staging[target.Buffer.StagingBytes + static_cast<std::size_t>(i)],
                          Untouched)
                    << name << ": past the end of the staging room";
            }
        }
    }
}

} // namespace
} // namespace platterun
