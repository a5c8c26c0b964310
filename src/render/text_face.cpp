/*
 * Turns UTF-8 text into one 8-bit coverage cell per text and size, using FreeType. The constructor
 * opens the face and calls Text for each pair of size and text, so later calls for those pairs end
 * in the search through Rendered. A new pair sets the face's size, looks up all glyphs, measures
 * them to size the cell, and then renders each into it. The face's current size and its single
 * glyph slot are shared state, so both are set again before they are read.
 */
#include "render/text_face.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

namespace platterun {

namespace {

// FreeType's 26.6 fixed point: 64 units to the pixel.
constexpr FT_Pos SubPixels = 64;
// An OS/2 table of this version is FreeType's sign that the face has none.
constexpr FT_UShort MissingTable = 0xFFFF;

// FT_Error_String gives null when FreeType was built without its error texts; the number then
// stands in for the words.
std::string FreeTypeError(std::string_view what, FT_Error error) {
    const char* words = FT_Error_String(error);
    return std::string(what) + " (FreeType: " +
           (words != nullptr ? std::string(words) : "error " + std::to_string(error)) + ")";
}

// Half a pixel is added before the division: 95 units give 127 / 64 = 1, 96 give 128 / 64 = 2.
std::int32_t RoundedPixels(FT_Pos subPixels) {
    return static_cast<std::int32_t>((subPixels + SubPixels / 2) / SubPixels);
}

// A design-unit distance at an em of em pixels, rounded to the nearest pixel.
std::int32_t Scaled(std::int32_t units, std::int32_t em, std::int32_t unitsPerEm) {
    // Numerator and denominator are doubled so that half a pixel stays a whole number. With 1901
    // units, an em of 32 and 2048 units per em: (121664 + 2048) / 4096 = 30, for an exact 29.7.
    // The product is 64-bit to keep large metrics from overflowing.
    const std::int64_t product = std::int64_t{units} * em * 2;
    return static_cast<std::int32_t>((product + unitsPerEm) / (std::int64_t{unitsPerEm} * 2));
}

struct TLineBox {
    std::int32_t Ascent = 0;
    std::int32_t Descent = 0;
};

// The line box is the face's Windows ascent and descent: the cell a text is placed by, which
// includes the internal leading and holds every glyph of the face's own scripts. A face without
// those metrics falls back on its horizontal header.
TLineBox LineBox(FT_Face face, std::int32_t em) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != MissingTable && face->units_per_EM != 0 &&
        os2->usWinAscent + os2->usWinDescent > 0) {
        return {Scaled(os2->usWinAscent, em, face->units_per_EM),
                Scaled(os2->usWinDescent, em, face->units_per_EM)};
    }
    // FreeType counts the descender as negative below the baseline, so it is negated to a height.
    // These metrics belong to the size set last, so FT_Set_Pixel_Sizes must have run for this em.
    return {RoundedPixels(face->size->metrics.ascender),
            RoundedPixels(-face->size->metrics.descender)};
}

} // namespace

// Owns the library and the face opened from it. Copying is deleted because two owners would
// release the same handles twice.
struct TTextFace::TFreeType {
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;

    explicit TFreeType(const TFontFile& file) {
        if (const FT_Error error = FT_Init_FreeType(&Library); error != 0) {
            throw TFontError(FreeTypeError("cannot start the font renderer", error));
        }
        if (const FT_Error error = FT_New_Face(Library, file.Path.c_str(), file.Index, &Face);
            error != 0) {
            // A constructor that throws gets no destructor call, so the library is released here
            // by hand.
            FT_Done_FreeType(Library);
            throw TFontError(FreeTypeError("cannot open the font " + file.Path, error));
        }
    }
    ~TFreeType() {
        // The face goes before the library it belongs to.
        FT_Done_Face(Face);
        FT_Done_FreeType(Library);
    }
    TFreeType(const TFreeType&) = delete;
    TFreeType& operator=(const TFreeType&) = delete;
};

TTextFace::TTextFace(const TFontFile& file, std::span<const int> sizes,
                     std::span<const std::string_view> texts)
    : Path(file.Path), Library(std::make_unique<TFreeType>(file)) {
    for (const int size : sizes) {
        for (const std::string_view text : texts) {
            Text(text, size);
        }
    }
}

TTextFace::~TTextFace() = default;

const TCoverage& TTextFace::Text(std::string_view text, int size) {
    // The reference returned stays valid for the life of this object, since nothing is removed
    // from Rendered and a deque does not move its elements when one is added at the end.
    for (const TCoverage& done : Rendered) {
        if (done.Size == size && done.Text == text) {
            return done;
        }
    }
    FT_Face face = Library->Face;
    const std::int32_t em = EmPixels(size);
    // A width of 0 tells FreeType to use the height for both.
    if (const FT_Error error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)); error != 0) {
        throw TFontError(FreeTypeError(
            "the font " + Path + " cannot be set to " + std::to_string(size) + " pt", error));
    }
    std::vector<FT_UInt> glyphs;
    for (const char32_t point : DecodeUtf8(text)) {
        const FT_UInt glyph = FT_Get_Char_Index(face, point);
        // Index 0 is FreeType's answer for a character the face does not map; drawing it would
        // show the missing-glyph box.
        if (glyph == 0) {
            throw TFontError("the font " + Path + " lacks characters of the game; " +
                             "install the package " + std::string(FontPackage));
        }
        glyphs.push_back(glyph);
    }

    // The advance widths alone, without kerning, as the platform's text drawing sets a string.
    std::vector<FT_Pos> pens;
    // This first pass only measures, because the cell's width must be known before Alpha can be
    // allocated. Pens stay in 26.6 units, so rounding errors do not add up along the text.
    FT_Pos pen = 0;
    for (const FT_UInt glyph : glyphs) {
        if (const FT_Error error = FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP); error != 0) {
            throw TFontError(FreeTypeError("cannot load a glyph of " + Path, error));
        }
        pens.push_back(pen);
        pen += face->glyph->advance.x;
    }
    const TLineBox box = LineBox(face, em);
    TCoverage coverage{std::string(text),        size,       RoundedPixels(pen),
                       box.Ascent + box.Descent, box.Ascent, {}};
    coverage.Alpha.assign(static_cast<std::size_t>(coverage.Width * coverage.Height), 0);

    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (const FT_Error error =
                FT_Load_Glyph(face, glyphs[i], FT_LOAD_NO_BITMAP | FT_LOAD_RENDER);
            error != 0) {
            throw TFontError(FreeTypeError("cannot draw a glyph of " + Path, error));
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // bitmap_left runs from the pen to the bitmap's left edge and bitmap_top upwards from the
        // baseline to its top row: with a baseline at 29 and a bitmap_top of 23 the first row
        // lands on 6.
        const std::int32_t left = RoundedPixels(pens[i]) + slot->bitmap_left;
        const std::int32_t top = coverage.Baseline - slot->bitmap_top;
        for (std::int32_t row = 0; row < static_cast<std::int32_t>(bitmap.rows); ++row) {
            // Rows are pitch bytes apart, which need not equal the width.
            const unsigned char* in =
                bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            const std::int32_t y = top + row;
            for (std::int32_t col = 0; col < static_cast<std::int32_t>(bitmap.width); ++col) {
                const std::uint8_t alpha = in[col];
                if (alpha == 0) {
                    continue;
                }
                const std::int32_t x = left + col;
                // A glyph may reach past its advance or the line box; without this test such a
                // pixel would land in a neighbouring row or outside Alpha.
                if (x < 0 || x >= coverage.Width || y < 0 || y >= coverage.Height) {
                    continue;
                }
                std::uint8_t& out =
                    coverage.Alpha[static_cast<std::size_t>(y * coverage.Width + x)];
                // Neighbouring glyphs that touch keep the darker coverage of the two.
                out = std::max(out, alpha);
            }
        }
    }
    // Stored only when complete, so a text that throws on the way leaves no half-drawn entry to be
    // found later.
    Rendered.push_back(std::move(coverage));
    return Rendered.back();
}

} // namespace platterun
