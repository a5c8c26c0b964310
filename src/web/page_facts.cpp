// What the page's script asks of the module instead of writing it again: the field's size, the
// flags of a display frame and the key bits, the whole-multiple fit of the field on a screen
// (FitField), and the score line's size and place beside the field, laid out by the code that
// places the desktop's full-screen label (PlaceLabel), with the browser measuring the text. Each
// answer is an object the module leaves in its `answer`, with the names the page reads.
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

// The field's side in pixels, the flags pr_frame returns and the int32s of each rectangle that
// pr_damage holds, the key bits by the names the page gives the keys, and the full lean of a
// pad's stick as pr_pad_keys takes it.
EM_JS(void, pr_answer_facts,
      (std::int32_t fieldSize, std::uint32_t ticked, std::uint32_t captionChanged,
       std::uint32_t rectCountShift, std::uint32_t rectInts, std::uint32_t space,
       std::uint32_t left, std::uint32_t right, std::uint32_t up, std::uint32_t down,
       std::int32_t stickFullLean),
      {
          Module.answer = {
              fieldSize : fieldSize,
              ticked : ticked,
              captionChanged : captionChanged,
              rectCountShift : rectCountShift,
              rectInts : rectInts,
              keyBits : {
                  Space : space,
                  ArrowLeft : left,
                  ArrowRight : right,
                  ArrowUp : up,
                  ArrowDown : down
              },
              stickFullLean : stickFullLean
          };
      });

// A fit: the scale, and the field's place, right and bottom exclusive.
EM_JS(void, pr_answer_fit,
      (std::int32_t scale, std::int32_t left, std::int32_t top, std::int32_t right,
       std::int32_t bottom),
      {
          Module.answer = {scale : scale, field : [ left, top, right, bottom ]};
      });

// A place of the score line: its em in pixels (0 where nothing holds it), its box, and whether
// the text ends at the box's right edge.
EM_JS(void, pr_answer_label,
      (std::int32_t pixels, std::int32_t left, std::int32_t top, std::int32_t right,
       std::int32_t bottom, bool flushRight),
      {
          Module.answer = {
              pixels : pixels,
              box : [ left, top, right, bottom ],
              flushRight : flushRight
          };
      });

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

} // namespace

} // namespace platterun

using namespace platterun;

extern "C" {

EMSCRIPTEN_KEEPALIVE void pr_facts() {
    pr_answer_facts(FieldSize, Ticked, CaptionChanged, RectCountShift,
                    static_cast<std::uint32_t>(RectInts), SpaceBit, LeftBit, RightBit, UpBit,
                    DownBit, std::numeric_limits<std::int16_t>::max());
}

// The field's fit on a screen of width x height pixels.
EMSCRIPTEN_KEEPALIVE void pr_fit(std::int32_t width, std::int32_t height) {
    const TLetterbox fit = FitField(width, height);
    pr_answer_fit(fit.Scale, fit.Field.Left, fit.Field.Top, fit.Field.Right, fit.Field.Bottom);
}

// The score line's place on a screen of width x height pixels with the field at its scale and
// its top-left corner at left, top.
EMSCRIPTEN_KEEPALIVE void pr_place_label(std::int32_t width, std::int32_t height,
                                         std::int32_t scale, std::int32_t left, std::int32_t top) {
    static TPageMeasure measure;
    const std::int32_t side = FieldSize * scale;
    const TLabelPlace place =
        PlaceLabel(width, height, {scale, {left, top, left + side, top + side}},
                   [](int points) { return MeasureLabel(measure, points); });
    pr_answer_label(place.Shown() ? EmPixels(place.Points) : 0, place.Box.Left, place.Box.Top,
                    place.Box.Right, place.Box.Bottom, place.FlushRight);
}
}
