// What the page's script asks of the module instead of writing it again: the field's size, the
// flags of a display frame and the key bits, the whole-multiple fit of the field on a screen
// (FitField), and the score line's size and place beside the field, laid out by the code that
// places the desktop's full-screen label (PlaceLabel), with the browser measuring the text.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/letterbox.hpp"
#include "common/score_label.hpp"
#include "game/constants.hpp"
#include "render/text_face.hpp"
#include "render/text_source.hpp"
#include "web/page_bits.hpp"

// The width and the line box's height of a text in the page's score font, its em the given
// number of pixels; the page's script hands the module measureText(text, pixels), which gives
// both, rounded up to whole pixels.
EM_JS(std::int32_t, pr_measure_width, (const char* text, std::int32_t pixels),
      { return Module.measureText(UTF8ToString(text), pixels).width; });
EM_JS(std::int32_t, pr_measure_height, (const char* text, std::int32_t pixels),
      { return Module.measureText(UTF8ToString(text), pixels).height; });

namespace platterun {

namespace {

// The texts as the browser lays them out: only their room, never their pixels.
class TPageMeasure final : public TTextSource {
  public:
    const TCoverage& Text(std::string_view text, int size) override {
        for (const TCoverage& done : Measured) {
            if (done.Size == size && done.Text == text) {
                return done;
            }
        }
        const std::string copy(text);
        const std::int32_t pixels = EmPixels(size);
        Measured.push_back({copy,
                            size,
                            pr_measure_width(copy.c_str(), pixels),
                            pr_measure_height(copy.c_str(), pixels),
                            0,
                            {}});
        return Measured.back();
    }

  private:
    // Each measure is read at once, never held while another is taken.
    std::vector<TCoverage> Measured;
};

std::string Answer;

std::string Number(std::int32_t n) {
    return std::to_string(n);
}

std::string Rect(const TRect& rect) {
    return "[" + Number(rect.Left) + "," + Number(rect.Top) + "," + Number(rect.Right) + "," +
           Number(rect.Bottom) + "]";
}

} // namespace

} // namespace platterun

using namespace platterun;

extern "C" {

// The facts, as JSON: the field's side in pixels, the flags pr_frame returns and the int32s of
// each rectangle that pr_damage holds, the key bits by
// the names the page gives the keys, and the full lean of a pad's stick as pr_pad_keys takes it.
EMSCRIPTEN_KEEPALIVE const char* pr_facts() {
    Answer = "{\"fieldSize\":" + Number(FieldSize) + ",\"ticked\":" + std::to_string(Ticked) +
             ",\"captionChanged\":" + std::to_string(CaptionChanged) +
             ",\"rectCountShift\":" + std::to_string(RectCountShift) +
             ",\"rectInts\":" + std::to_string(RectInts) + ",\"keyBits\":{" +
             "\"Space\":" + std::to_string(SpaceBit) + ",\"ArrowLeft\":" + std::to_string(LeftBit) +
             ",\"ArrowRight\":" + std::to_string(RightBit) +
             ",\"ArrowUp\":" + std::to_string(UpBit) + ",\"ArrowDown\":" + std::to_string(DownBit) +
             "},\"stickFullLean\":" + Number(std::numeric_limits<std::int16_t>::max()) + "}";
    return Answer.c_str();
}

// The field's fit on a screen of width x height pixels, as JSON: its scale and its place.
EMSCRIPTEN_KEEPALIVE const char* pr_fit(std::int32_t width, std::int32_t height) {
    const TLetterbox fit = FitField(width, height);
    Answer = "{\"scale\":" + Number(fit.Scale) + ",\"field\":" + Rect(fit.Field) + "}";
    return Answer.c_str();
}

// The score line's place on a screen of width x height pixels with the field at its scale and
// its top-left corner at left, top, as JSON: the em in pixels (0 where nothing holds it), the
// box and whether the text ends at the box's right edge.
EMSCRIPTEN_KEEPALIVE const char* pr_place_label(std::int32_t width, std::int32_t height,
                                                std::int32_t scale, std::int32_t left,
                                                std::int32_t top) {
    static TPageMeasure measure;
    const std::int32_t side = FieldSize * scale;
    const TLabelPlace place =
        PlaceLabel(width, height, {scale, {left, top, left + side, top + side}},
                   [](int points) { return MeasureLabel(measure, points); });
    Answer = "{\"pixels\":" + Number(place.Shown() ? EmPixels(place.Points) : 0) +
             ",\"box\":" + Rect(place.Box) +
             ",\"flushRight\":" + (place.FlushRight ? "true" : "false") + "}";
    return Answer.c_str();
}
}
