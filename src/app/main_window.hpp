// The game's one window: creates its rasters and the game's session over them, and hands the
// session SDL's key releases, the clock's readings and the keys held; puts its frames on the
// screen.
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
#include "common/session.hpp"
#include "render/art_set.hpp"
#include "render/text_face.hpp"

namespace platterun {

// The X server's shared memory where it can be had, else nothing (SDL's window surface then).
// Where it cannot be had for want of descriptors the game plays on, and says why.
std::unique_ptr<TScreenTarget> OpenFrameTarget(SDL_Window* window);

class TfrmMain : private TLoopHost {
  public:
    // Creates the window, still hidden, showing each pixel of the field as scale x scale pixels,
    // and runs FormCreate.
    TfrmMain(TTextFace& face, std::int32_t scale);
    ~TfrmMain() override;
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    // Shows the window centred and runs until it is closed.
    void Run();

  private:
    void FormCreate();
    void FormClose();
    // Composes the game as it stands and copies the whole window: the window system's repaint.
    void FormPaint();
    bool IsFullscreen() const;
    void ToggleFullscreen();
    void KeepWindowedSize(std::int32_t width, std::int32_t height);
    void FormKeyUp(std::uint16_t key);
    void TimerTimer(std::uint32_t now) override;
    void AEIdle();

    std::uint32_t Now() override;
    void HandleEvents() override;
    bool Closed() const override { return FormClosed; }
    std::uint32_t UntilDue(std::uint32_t now) const override;
    void SleepUntil(std::uint32_t reading) override;
    // Waits until the screen has taken the last frame, before the next is composed.
    void Prepare();
    // Puts the changed rectangles on the screen, or the whole window.
    void Present(std::span<const TRect> damage, bool wholeWindow);
    void HandleEvent(const SDL_Event& event);
    bool HasFocus() const;
    // What the keyboard and the pads hold, read again only when SDL may have changed it.
    TKeys ReadKeys();
    void ShowCaption();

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
    // The reading when the window was made: the two-second timer counts from it.
    std::uint32_t StartUp;
    std::optional<TEventPump> Events;
    TGamepads Pads;
    TKeys Keys;
    // The pump's count of changes when Keys was read; nothing before the first reading.
    std::optional<std::uint64_t> KeysRead;
    // What FormCreate makes and FormClose lets go, each part made from the ones before it; the
    // frame is composed where the presenter keeps it.
    struct TForm {
        TForm(SDL_Window* window, TTextFace& face, std::uint64_t seed, std::uint32_t startUp)
            : Presenter(window, face, OpenFrameTarget(window)), Canvas(Presenter.Frame(), face),
              Session(seed, startUp, Sprites.Art, Canvas) {}

        TSpriteArt Sprites;
        TPresenter Presenter;
        TCanvas Canvas;
        TSession Session;
    };
    std::optional<TForm> Form;
    // What a test or measurement build hooks into the loop; nothing in a players' build.
    std::unique_ptr<TLoopWatch> Watch;
    bool FormClosed = false;
};

} // namespace platterun
