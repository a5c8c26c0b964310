#include "app/main_window.hpp"

#include <chrono>
#include <string>

#include "app/display_loss.hpp"
#include "app/key_map.hpp"
#include "app/quit_signal.hpp"
#include "app/x11/full_screen_support.hpp"
#include "render/icon.hpp"

namespace platterun {

namespace {

// How often the window is put back to its size after full screen, if the manager differs.
constexpr int MaxRestoreTries = 3;
// Large enough to stay crisp where a window manager shows icons at 32 or 48 px.
constexpr int WindowIconSize = 64;
// Room for the timer events and Space releases of one tick gap, so that recording them does not
// allocate; a long stall that queues more only grows the list once.
constexpr std::size_t InputEventsReserved = 16;

void SetIcon(SDL_Window* window) {
    TIcon icon = DrawIcon(WindowIconSize);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.Argb.data(), icon.Size, icon.Size, 32, icon.Pitch(), SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

std::uint64_t TimeOfDaySeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// Test builds play the game that PLATTERUN_SEED names, where it names one.
std::uint64_t GameSeed() {
    return FixedSeed().value_or(TimeOfDaySeed());
}

} // namespace

TfrmMain::TfrmMain(TGame& game, TTextFace& face, std::int32_t scale)
    : Game(game), Face(face), WindowedSize(FieldSize * scale), Clock(Milliseconds.Now()) {
    Window.reset(SDL_CreateWindow(std::string(TitleCaption).c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, WindowedSize, WindowedSize,
                                  SDL_WINDOW_HIDDEN));
    if (Window == nullptr) {
        throw TWindowError(std::string("cannot open the window: ") + SDL_GetError());
    }
    SetIcon(Window.get());
    Events.emplace(Window.get(), Milliseconds.Now());
    Watch = WatchLoop();
    FormCreate();
}

TfrmMain::~TfrmMain() {
    FormClose();
}

void TfrmMain::FormCreate() {
    const std::uint64_t seed = GameSeed();
    Random.emplace(seed);
    Watch->Seeded(seed);
    Game.GameState = gsTitle;
    Input.Events.reserve(InputEventsReserved);
    Form.emplace(Window.get(), Face);
    Form->Presenter.SetCaption(Caption.View());
}

void TfrmMain::FormClose() {
    if (FormClosed) {
        return;
    }
    FormClosed = true;
    Form.reset();
}

void TfrmMain::Run() {
    SDL_ShowWindow(Window.get());
    while (!FormClosed) {
        AEIdle();
    }
    Watch->Closed(Ticks);
}

void TfrmMain::AEIdle() {
    LoopPass(Clock, *this);
}

std::uint32_t TfrmMain::Now() {
    return Milliseconds.Now();
}

void TfrmMain::TickAndPaint() {
    Watch->Ticking();
    const TGameState before = Game.GameState;
    Input.Keys = ReadKeys();
    const auto caption = Advance(Game, Input, *Random);
    Watch->Ticked(Ticks, Input, Game);
    ++Ticks;
    Input.Events.clear();
    if (caption) {
        SetCaption(*caption);
    }
    // A release of Space and a new press can both come before one tick: game over to playing.
    if (before != gsPlaying && Game.GameState == gsPlaying) {
        Watch->Started(Game, *Random);
    }
    FormPaint();
}

// Keys are read only at a tick, so sleeping until the next deadline loses nothing.
void TfrmMain::SleepUntil(std::uint32_t reading) {
    Events->SleepUntil(Milliseconds, reading);
}

void TfrmMain::HandleEvents() {
    if (QuitRequested()) {
        FormClose();
    }
    if (FormClosed) {
        return;
    }
    Events->Pump(Milliseconds.Now(), Pads.AnyOpen());
    SDL_Event event;
    while (!FormClosed && Events->Next(event)) {
        HandleEvent(event);
    }
}

void TfrmMain::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        if (WaylandDisplayLost(Window.get())) {
            throw TWindowError(std::string(LostDisplayMessage));
        }
        FormClose();
        break;
    case SDL_KEYDOWN:
        if (event.key.repeat == 0 && (event.key.keysym.scancode == SDL_SCANCODE_F11 ||
                                      (event.key.keysym.scancode == SDL_SCANCODE_RETURN &&
                                       (event.key.keysym.mod & KMOD_ALT) != 0))) {
            ToggleFullscreen();
        } else if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE && IsFullscreen()) {
            ToggleFullscreen();
        }
        break;
    // When the focus leaves, SDL lets go of every key held, after it has already taken the
    // focus away: those releases are the window system's, not the player's.
    case SDL_KEYUP:
        if (HasFocus()) {
            FormKeyUp(VirtualKey(event.key.keysym.scancode));
        }
        break;
    case SDL_CONTROLLERBUTTONUP:
        if (HasFocus() && IsSpaceButton(event.cbutton.button)) {
            FormKeyUp(VkSpace);
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        Pads.HandleEvent(event);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            FormClose();
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            FormPaint(true);
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            KeepWindowedSize(event.window.data1, event.window.data2);
            Form->Presenter.Invalidate();
            FormPaint(true);
        }
        break;
    default:
        break;
    }
}

bool TfrmMain::HasFocus() const {
    return SDL_GetKeyboardFocus() == Window.get();
}

TKeys TfrmMain::ReadKeys() const {
    // Keys and buttons held while another window has the focus are not the player's.
    if (!HasFocus()) {
        return {};
    }
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    const TKeys keyboard = KeyboardKeys(state, SDL_GetModState());
    return Either(keyboard, Pads.Held());
}

void TfrmMain::SetCaption(const TCaption& caption) {
    if (caption == Caption) {
        return;
    }
    Caption = caption;
    SDL_SetWindowTitle(Window.get(), std::string(caption.View()).c_str());
    Events->Expect();
    Form->Presenter.SetCaption(caption.View());
}

void TfrmMain::FormPaint(bool wholeWindow) {
    if (FormClosed) {
        return;
    }
    // Waiting for the screen to take the last frame is part of presenting, though it comes first.
    Watch->Preparing();
    if (Form->Presenter.Prepare()) {
        Form->Composer.Forget();
    }
    Watch->Composing();
    const std::span<const TRect> damage = Form->Composer.Compose(Game);
    Watch->Composed(!damage.empty());
    if (wholeWindow || !damage.empty() || Form->Presenter.Pending()) {
        const std::span<const SDL_Rect> sent = Form->Presenter.Present(damage, wholeWindow);
        Watch->Presented(sent);
    }
}

bool TfrmMain::IsFullscreen() const {
    return (SDL_GetWindowFlags(Window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Where nothing can make the window full screen, asking would only make SDL lay the picture
// out for a screen the window never fills.
void TfrmMain::ToggleFullscreen() {
    const bool full = IsFullscreen();
    if (!full && !CanGoFullScreen(Window.get())) {
        return;
    }
    SDL_SetWindowFullscreen(Window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    RestoreTries = full ? MaxRestoreTries : 0;
    Form->Presenter.Invalidate();
}

// Some window managers give a window back from full screen a few pixels larger each time
// (fluxbox: 3 px taller), so it is put back to its own size then. Only then, and only a few
// times: a manager that sizes windows itself (a tiling one, a squeeze) is not fought.
void TfrmMain::KeepWindowedSize(std::int32_t width, std::int32_t height) {
    if (RestoreTries == 0 || IsFullscreen()) {
        return;
    }
    if (width == WindowedSize && height == WindowedSize) {
        RestoreTries = 0;
        return;
    }
    --RestoreTries;
    SDL_SetWindowSize(Window.get(), WindowedSize, WindowedSize);
}

// Releases and timer events reach the rules with the next tick, in the order they came.
void TfrmMain::FormKeyUp(std::uint16_t key) {
    Input.KeyUp(key);
}

void TfrmMain::TimerTimer() {
    Input.Timer();
}

} // namespace platterun
