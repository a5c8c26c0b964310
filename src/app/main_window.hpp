// The game's one window: creates its rasters, wires SDL's events to the rules and the composer,
// and runs the frame clock that ticks the game every 20 ms.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "app/event_pump.hpp"
#include "app/gamepad.hpp"
#include "app/loop_pass.hpp"
#include "app/millisecond_clock.hpp"
#include "app/present/presenter.hpp"
#include "app/shell_error.hpp"
#include "app/watch/loop_watch.hpp"
#include "app/x11/shm_target.hpp"
#include "common/frame_clock.hpp"
#include "game/input.hpp"
#include "game/rules.hpp"
#include "render/art_set.hpp"
#include "render/frame_composer.hpp"
#include "render/text_face.hpp"

namespace platterun {

class TfrmMain : private TLoopHost {
  public:
    // Creates the window, still hidden, showing each pixel of the field as scale x scale pixels,
    // and runs FormCreate.
    TfrmMain(TGame& game, TTextFace& face, std::int32_t scale);
    ~TfrmMain() override;
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    // Shows the window centred and runs until it is closed.
    void Run();

  private:
    void FormCreate();
    void FormClose();
    // Composes the frame; the whole window is copied when the window system asks for a repaint.
    void FormPaint(bool wholeWindow = false);
    bool IsFullscreen() const;
    void ToggleFullscreen();
    void KeepWindowedSize(std::int32_t width, std::int32_t height);
    void FormKeyUp(std::uint16_t key);
    void TimerTimer() override;
    void AEIdle();

    std::uint32_t Now() override;
    void HandleEvents() override;
    bool Closed() const override { return FormClosed; }
    void TickAndPaint() override;
    void SleepUntil(std::uint32_t reading) override;
    void HandleEvent(const SDL_Event& event);
    bool HasFocus() const;
    TKeys ReadKeys() const;
    void SetCaption(const TCaption& caption);

    TGame& Game;
    TTextFace& Face;
    // The window's size out of full screen, on both axes.
    std::int32_t WindowedSize;
    // Corrections of the window's size left since it came back from full screen.
    int RestoreTries = 0;
    // Owned from its making, so that a start that fails half-way leaves no window behind.
    struct TDestroyWindow {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    std::unique_ptr<SDL_Window, TDestroyWindow> Window;
    TMillisecondClock Milliseconds;
    std::optional<TEventPump> Events;
    TFrameClock Clock;
    TGamepads Pads;
    std::optional<TRandomGenerator> Random;
    // What FormCreate makes and FormClose lets go, each part made from the ones before it; the
    // frame is composed where the presenter keeps it.
    struct TForm {
        TForm(SDL_Window* window, TTextFace& face)
            : Presenter(window, face, OpenShmTarget(window)), Canvas(Presenter.Frame(), face),
              Composer(Sprites.Art, Canvas) {}

        TSpriteArt Sprites;
        TPresenter Presenter;
        TCanvas Canvas;
        TFrameComposer Composer;
    };
    std::optional<TForm> Form;
    TCaption Caption = TCaption::Title();
    TInput Input;
    std::uint64_t Ticks = 0;
    // What a test or measurement build hooks into the loop; nothing in a players' build.
    std::unique_ptr<TLoopWatch> Watch;
    bool FormClosed = false;
};

} // namespace platterun
