#include "render/font_lookup.hpp"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace platterun {

namespace {

struct TPatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct TFontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct TCharSetDeleter {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};

const FcChar8* Bytes(const char* text) {
    return reinterpret_cast<const FcChar8*>(text);
}

} // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80U ? 1 : lead < 0xE0U ? 2 : lead < 0xF0U ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x7FU >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            point = (point << 6U) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
        }
        out.push_back(point);
        i += length;
    }
    return out;
}

TFontFile FindJapaneseFont(std::span<const std::string_view> texts) {
    if (FcInit() == FcFalse) {
        throw TFontError("fontconfig could not be initialised");
    }
    std::unique_ptr<FcCharSet, TCharSetDeleter> needed(FcCharSetCreate());
    for (const std::string_view text : texts) {
        for (const char32_t point : DecodeUtf8(text)) {
            FcCharSetAddChar(needed.get(), point);
        }
    }

    std::unique_ptr<FcPattern, TPatternDeleter> pattern(FcPatternCreate());
    const std::string family(PreferredFamily);
    FcPatternAddString(pattern.get(), FC_FAMILY, Bytes(family.c_str()));
    FcPatternAddString(pattern.get(), FC_LANG, Bytes("ja"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, TFontSetDeleter> fonts(
        FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    // A sorted list always has something in it; only a face that covers every character serves.
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcCharSet* charset = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch ||
            FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
            FcCharSetIsSubset(needed.get(), charset) == FcFalse) {
            continue;
        }
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        return {reinterpret_cast<const char*>(file), index};
    }
    throw TFontError("no installed font can show Japanese text; install the package " +
                     std::string(FontPackage));
}

} // namespace platterun
