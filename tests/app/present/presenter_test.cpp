// The presenter against a screen target of the test's own: at scales 1 to 4, with the field at
// odd and at no offsets, in the frame's own pixel format and in another, damage along every edge
// and at every corner goes to the screen scaled, each row repeated, and nothing else is touched.
// The oracle reads each screen pixel's source in the frame by division, apart from the
// presenter's widening and row copies.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/present/presenter.hpp"
#include "render/composer.hpp"
#include "render/font_lookup.hpp"

namespace platterun {
namespace {

// What the test writes over the whole buffer before a present: what is left of it was not touched.
constexpr std::uint8_t Untouched = 0x5A;
// Bytes past each row's end, which nothing may write.
constexpr std::int32_t RowPadding = 12;
constexpr std::uint32_t ColourBits = 0x00FFFFFFU;

class TFakeTarget final : public TScreenTarget {
  public:
    TFakeTarget(std::int32_t width, std::int32_t height, std::uint32_t format)
        : Pixels(static_cast<std::size_t>((width * BytesPerPixel + RowPadding) * height)) {
        Buffer = {Pixels.data(),
                  width * BytesPerPixel + RowPadding,
                  width,
                  height,
                  format,
                  BytesPerPixel,
                  1};
    }

    const TScreenBuffer* Begin() override { return &Buffer; }
    void Send(std::span<const SDL_Rect> rects) override { Sent.assign(rects.begin(), rects.end()); }

    std::uint32_t Word(std::int32_t x, std::int32_t y) const {
        std::uint32_t word = 0;
        std::memcpy(&word, Pixels.data() + y * Buffer.Pitch + x * BytesPerPixel, sizeof(word));
        return word;
    }

    std::vector<std::uint8_t> Pixels;
    TScreenBuffer Buffer;
    std::vector<SDL_Rect> Sent;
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
            cases.push_back({scale, 3, 5, format});
            cases.push_back({scale, 0, 0, format});
            cases.push_back({scale, 1, 4, format});
        }
    }
    TTextFace face(FindJapaneseFont(GameTexts), TextSizes, GameTexts);
    for (const TCase& c : cases) {
        const std::int32_t side = FieldSize * c.Scale;
        // A margin one pixel wider on the far side than on the near one: the field sits at the
        // offset rounded down.
        auto owned =
            std::make_unique<TFakeTarget>(side + 2 * c.Left + 1, side + 2 * c.Top + 1, c.Format);
        TFakeTarget& target = *owned;
        TPresenter presenter(nullptr, face, std::move(owned));
        presenter.Prepare();
        presenter.Present({}, false);
        const TRect field{c.Left, c.Top, c.Left + side, c.Top + side};
        const bool inScreen = c.Scale == 1 && c.Format == SDL_PIXELFORMAT_RGB888;
        const std::string name = "scale " + std::to_string(c.Scale) + " at " +
                                 std::to_string(c.Left) + ", " + std::to_string(c.Top) +
                                 (c.Format == SDL_PIXELFORMAT_BGR888 ? " BGR" : " RGB");
        for (std::size_t round = 0; round < damages.size(); ++round) {
            std::memset(target.Pixels.data(), Untouched, target.Pixels.size());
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

            const std::uint32_t untouched = Untouched * 0x01010101U & ColourBits;
            std::int32_t wrong = 0;
            for (std::int32_t y = 0; y < target.Buffer.Height && wrong == 0; ++y) {
                for (std::int32_t x = 0; x < target.Buffer.Width; ++x) {
                    bool damaged = false;
                    for (const TRect& r : scaled) {
                        damaged = damaged || Inside(r, x, y);
                    }
                    const std::uint32_t expected =
                        Inside(field, x, y) && (damaged || inScreen)
                            ? OnScreen(Pattern((x - c.Left) / c.Scale, (y - c.Top) / c.Scale,
                                               static_cast<std::int32_t>(round)),
                                       c.Format)
                            : untouched;
                    const std::uint32_t got = target.Word(x, y) & ColourBits;
                    if (got != expected) {
                        ADD_FAILURE() << name << ", round " << round << ": pixel " << x << ", " << y
                                      << " is " << std::hex << got << ", not " << expected;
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
        }
    }
}

} // namespace
} // namespace platterun
