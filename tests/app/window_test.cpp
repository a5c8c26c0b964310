#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <new>

#include "app/main_window.hpp"
#include "render/composer.hpp"
#include "render/font_lookup.hpp"
#include "replaced_new.hpp"

namespace platterun {
namespace {

// Whether any window SDL made before this call still exists: window ids only ever grow.
bool AnyWindowLeft() {
    SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    const Uint32 next = SDL_GetWindowID(probe);
    SDL_DestroyWindow(probe);
    for (Uint32 id = 1; id < next; ++id) {
        if (SDL_GetWindowFromID(id) != nullptr) {
            return true;
        }
    }
    return false;
}

// Start-up fails at each allocation in turn, from the first to the last one it makes: each
// failure leaves no window behind, and so does the start that finally succeeds.
TEST(MainWindow, AStartThatFailsAnywhereLeavesNoWindow) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    TTextFace face(FindJapaneseFont(GameTexts), TextSizes, GameTexts);
    long failures = 0;
    for (bool started = false; !started; ++failures) {
        testing::FailCountdown = failures;
        try {
            TfrmMain frmMain(face, 1);
            started = true;
        } catch (const std::bad_alloc&) {
        }
        testing::FailCountdown = -1;
        ASSERT_FALSE(AnyWindowLeft()) << "after allocation " << failures << " failed";
    }
    EXPECT_GT(failures, 1);
    SDL_Quit();
}

} // namespace
} // namespace platterun
