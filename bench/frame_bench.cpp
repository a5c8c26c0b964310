// The cost of a frame: the memcpy limit, the game's composer, and the same scene through SDL.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <stdexcept>

#include "bench_errors.hpp"
#include "render/art_set.hpp"
#include "render/frame_composer.hpp"
#include "render/sprite_sheet.hpp"
#include "scene.hpp"

namespace platterun::bench {
namespace {

constexpr std::size_t FrameBytes = sizeof(TPixel) * FieldSize * FieldSize;

TArtSet& Art() {
    static TArtSet art;
    return art;
}

void BM_FrameCopy(benchmark::State& state) {
    const TRaster source = Art().Background;
    TRaster target(FieldSize, FieldSize);
    for (auto _ : state) {
        std::memcpy(target.Row(0), source.Row(0), FrameBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(FrameBytes));
}
BENCHMARK(BM_FrameCopy);

void BM_Compose(benchmark::State& state) {
    const TGame game = PlayingScene(state.range(0));
    TRaster frame(FieldSize, FieldSize);
    TCanvas canvas(frame, Art().Face);
    for (auto _ : state) {
        ComposeFrame(game, Art().Art, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Compose)->Arg(0)->Arg(10)->Arg(100)->Arg(1000);

// What the game's loop pays per playing frame: every plate and the waiter moved by a pixel.
void BM_ComposeChanged(benchmark::State& state) {
    TGame even = PlayingScene(state.range(0));
    TGame odd = even;
    odd.PlayerX += 1;
    for (TDish& dish : odd.Dishes) {
        dish.X += 1;
        dish.Y += 1;
    }
    TRaster frame(FieldSize, FieldSize);
    TCanvas canvas(frame, Art().Face);
    TFrameComposer composer(Art().Art, canvas);
    bool flip = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(composer.Compose(flip ? odd : even).size());
        flip = !flip;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeChanged)->Arg(0)->Arg(10)->Arg(100)->Arg(1000);

// SDL's own way: an opaque background blit, then each sprite with a white colour key, RLE.
class TSdlScene {
  public:
    // The frame and the floor lie in rasters, allocated as the game's are, so that the background
    // copy is measured alike on both sides.
    TSdlScene() : FramePixels(FieldSize, FieldSize), BackgroundPixels(Art().Background) {
        Frame = Over(FramePixels);
        Background = Over(BackgroundPixels);
        for (std::int32_t kind = 0; kind <= DishKinds; ++kind) {
            SDL_Surface* sprite = Surface(SpriteSize, SpriteSize);
            const std::int32_t row = kind == DishKinds ? PlayerRow : DishRow(kind);
            Fill(sprite, Art().Sheet, PictureColumn, row);
            SDL_SetColorKey(sprite, SDL_TRUE | SDL_RLEACCEL,
                            SDL_MapRGB(sprite->format, 255, 255, 255));
            Sprites[kind] = sprite;
        }
    }
    ~TSdlScene() {
        for (SDL_Surface* sprite : Sprites) {
            SDL_FreeSurface(sprite);
        }
        SDL_FreeSurface(Background);
        SDL_FreeSurface(Frame);
    }
    TSdlScene(const TSdlScene&) = delete;
    TSdlScene& operator=(const TSdlScene&) = delete;

    void Compose(const TGame& game) {
        SDL_BlitSurface(Background, nullptr, Frame, nullptr);
        Blit(Sprites[DishKinds], game.PlayerX, game.PlayerY);
        for (const TDish& dish : game.Dishes) {
            Blit(Sprites[dish.Kind], dish.X, dish.Y);
        }
    }

    bool Equals(const TRaster& raster) const { return FramePixels == raster; }

  private:
    static SDL_Surface* Surface(int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        if (s == nullptr) {
            throw std::runtime_error(SDL_GetError());
        }
        return s;
    }
    static SDL_Surface* Over(TRaster& raster) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
            raster.Row(0), raster.Width(), raster.Height(), 32,
            raster.Width() * static_cast<int>(sizeof(TPixel)), SDL_PIXELFORMAT_RGB888);
        if (s == nullptr) {
            throw std::runtime_error(SDL_GetError());
        }
        return s;
    }
    static void Fill(SDL_Surface* s, const TRaster& from, std::int32_t x0, std::int32_t y0) {
        for (std::int32_t y = 0; y < s->h; ++y) {
            std::memcpy(static_cast<TPixel*>(s->pixels) + y * (s->pitch / 4), from.Row(y0 + y) + x0,
                        sizeof(TPixel) * static_cast<std::size_t>(s->w));
        }
    }
    void Blit(SDL_Surface* sprite, std::int32_t x, std::int32_t y) {
        SDL_Rect at{x, y, SpriteSize, SpriteSize};
        SDL_BlitSurface(sprite, nullptr, Frame, &at);
    }

    TRaster FramePixels;
    TRaster BackgroundPixels;
    SDL_Surface* Frame = nullptr;
    SDL_Surface* Background = nullptr;
    SDL_Surface* Sprites[DishKinds + 1] = {};
};

void BM_SdlBlitCompose(benchmark::State& state) {
    const TGame game = PlayingScene(state.range(0));
    TSdlScene sdl;
    TRaster frame(FieldSize, FieldSize);
    TCanvas canvas(frame, Art().Face);
    ComposeFrame(game, Art().Art, canvas);
    sdl.Compose(game);
    if (!sdl.Equals(frame)) {
        StopWithError(state, "SDL's frame differs from the game's");
        return;
    }
    for (auto _ : state) {
        sdl.Compose(game);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SdlBlitCompose)->Arg(0)->Arg(10)->Arg(100)->Arg(1000);

} // namespace
} // namespace platterun::bench
