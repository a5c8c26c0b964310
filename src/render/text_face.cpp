#include "render/text_face.hpp"

#include <SDL_ttf.h>

#include <algorithm>

namespace platterun {

namespace {

std::string TtfError(std::string_view what) {
    return std::string(what) + ": " + TTF_GetError();
}

} // namespace

struct TTextFace::TSized {
    int Size = 0;
    TTF_Font* Font = nullptr;

    TSized(const TFontFile& file, int size)
        : Size(size),
          Font(TTF_OpenFontIndexDPI(file.Path.c_str(), size, file.Index, TextDpi, TextDpi)) {
        if (Font == nullptr) {
            throw TFontError(TtfError("cannot open the font " + file.Path));
        }
    }
    ~TSized() { TTF_CloseFont(Font); }
    TSized(const TSized&) = delete;
    TSized& operator=(const TSized&) = delete;
};

TTextFace::TLibrary::TLibrary() {
    if (TTF_Init() != 0) {
        throw TFontError(TtfError("cannot start the font renderer"));
    }
}

TTextFace::TLibrary::~TLibrary() {
    TTF_Quit();
}

TTextFace::TTextFace(const TFontFile& file, std::span<const int> sizes,
                     std::span<const std::string_view> texts) {
    for (const int size : sizes) {
        auto sized = std::make_unique<TSized>(file, size);
        for (const std::string_view text : texts) {
            for (const char32_t point : DecodeUtf8(text)) {
                if (TTF_GlyphIsProvided32(sized->Font, point) == 0) {
                    throw TFontError("the font " + file.Path + " lacks characters of the game; " +
                                     "install the package " + std::string(FontPackage));
                }
            }
        }
        Sizes.push_back(std::move(sized));
    }
    for (const int size : sizes) {
        for (const std::string_view text : texts) {
            Text(text, size);
        }
    }
}

TTextFace::~TTextFace() = default;

const TCoverage& TTextFace::Text(std::string_view text, int size) {
    for (const TCoverage& done : Rendered) {
        if (done.Size == size && done.Text == text) {
            return done;
        }
    }
    const auto sized =
        std::find_if(Sizes.begin(), Sizes.end(), [size](const auto& s) { return s->Size == size; });
    if (sized == Sizes.end()) {
        throw TFontError("the font was not opened at " + std::to_string(size) + " pt");
    }
    TTF_Font* font = (*sized)->Font;
    const std::string owned(text);
    int width = 0;
    TTF_SizeUTF8(font, owned.c_str(), &width, nullptr);

    TCoverage coverage{owned, size, width, TTF_FontHeight(font), {}};
    coverage.Alpha.assign(static_cast<std::size_t>(coverage.Width * coverage.Height), 0);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, owned.c_str(), SDL_Color{0, 0, 0, 255});
    if (glyphs == nullptr) {
        throw TFontError(TtfError("cannot draw text"));
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    if (argb == nullptr) {
        throw TFontError(TtfError("cannot convert drawn text"));
    }
    const std::int32_t w = std::min(coverage.Width, argb->w);
    const std::int32_t h = std::min(coverage.Height, argb->h);
    for (std::int32_t y = 0; y < h; ++y) {
        const auto* row = static_cast<const std::uint32_t*>(argb->pixels) +
                          static_cast<std::ptrdiff_t>(y) * (argb->pitch / 4);
        for (std::int32_t x = 0; x < w; ++x) {
            coverage.Alpha[static_cast<std::size_t>(y * coverage.Width + x)] =
                static_cast<std::uint8_t>(row[x] >> 24U);
        }
    }
    SDL_FreeSurface(argb);
    Rendered.push_back(std::move(coverage));
    return Rendered.back();
}

} // namespace platterun
