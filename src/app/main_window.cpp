#include "app/main_window.hpp"

#include <chrono>
#include <iostream>
#include <string>

#include "app/build_info.hpp"
#include "app/descriptor_room.hpp"
#include "app/display_loss.hpp"
#include "app/key_map.hpp"
#include "app/quit_signal.hpp"
#include "app/x11/full_screen_support.hpp"
#include "app/x11/window_system.hpp"
#include "render/icon.hpp"

namespace platterun {

namespace {

// How often the window is put back to its size after full screen, if the manager differs.
constexpr int MaxRestoreTries = 3;
// Large enough to stay crisp where a window manager shows icons at 32 or 48 px.
constexpr int WindowIconSize = 64;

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

std::unique_ptr<TScreenTarget> OpenFrameTarget(SDL_Window* window) {
    // A connection of the target's own and the memory's descriptor.
    constexpr int ShmDescriptors = 2;
    auto target = OpenShmTarget(window);
    if (target == nullptr && OnX11()) {
        if (const auto shortage = DescriptorShortage(ShmDescriptors)) {
            std::cerr << AppName << ": drawing without the X server's shared memory: " << *shortage
                      << '\n';
        }
    }
    return target;
}

TfrmMain::TfrmMain(TTextFace& face, std::int32_t scale)
    : Face(face), WindowedSize(FieldSize * scale), StartUp(Milliseconds.Now()) {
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

// A window closed by a failure leaves the record incomplete, as it is.
TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate() {
    const std::uint64_t seed = GameSeed();
    Watch->Seeded(seed);
    Form.emplace(Window.get(), Face, seed, StartUp);
    Form->Session.UseLevers(Watch->Levers());
    Form->Presenter.SetCaption(Form->Session.Caption().View());
}

// The record of a test build is complete once the window has closed; the window's rasters and
// the session over them go with it.
void TfrmMain::FormClose() {
    if (FormClosed) {
        return;
    }
    FormClosed = true;
    Watch->Closed(Form->Session.Ticks());
    Form.reset();
}

void TfrmMain::Run() {
    SDL_ShowWindow(Window.get());
    while (!FormClosed) {
        AEIdle();
    }
}

void TfrmMain::AEIdle() {
    LoopPass(*this);
}

std::uint32_t TfrmMain::Now() {
    return Milliseconds.Now();
}

std::uint32_t TfrmMain::UntilDue(std::uint32_t now) const {
    return Form->Session.UntilDue(now);
}

// The frame clock's handler: the session takes the two-second timer and the tick from the
// reading, and a tick's caption and frame go to the screen. Keys are read only when a tick is
// due.
void TfrmMain::TimerTimer(std::uint32_t now) {
    TSession& session = Form->Session;
    const bool tick = session.TickDue(now);
    if (tick) {
        Watch->Ticking();
    }
    const TStep step = session.Tick(now, tick ? ReadKeys() : TKeys{});
    if (!step.Ticked) {
        return;
    }
    Watch->Ticked(session.Ticks() - 1, session.LastInput(), session.Game());
    if (step.Started) {
        Watch->Started(session.Game());
    }
    if (step.CaptionChanged) {
        ShowCaption();
    }
    Prepare();
    Present(session.Compose(), false);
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
    const std::uint32_t now = Milliseconds.Now();
    Events->Pump(now, PadsDue(Pads.AnyOpen(), UntilDue(now)));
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
            FormPaint();
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            KeepWindowedSize(event.window.data1, event.window.data2);
            Form->Presenter.Invalidate();
            FormPaint();
        }
        break;
    default:
        break;
    }
}

bool TfrmMain::HasFocus() const {
    return SDL_GetKeyboardFocus() == Window.get();
}

TKeys TfrmMain::ReadKeys() {
    if (KeysRead == Events->Changes()) {
        return Keys;
    }
    KeysRead = Events->Changes();
    // Keys and buttons held while another window has the focus are not the player's.
    if (!HasFocus()) {
        Keys = {};
        return Keys;
    }
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    const TKeys keyboard = KeyboardKeys(state, SDL_GetModState());
    Keys = Either(keyboard, Pads.Held());
    return Keys;
}

void TfrmMain::ShowCaption() {
    const std::string_view caption = Form->Session.Caption().View();
    SDL_SetWindowTitle(Window.get(), std::string(caption).c_str());
    Events->Expect();
    Form->Presenter.SetCaption(caption);
}

void TfrmMain::FormPaint() {
    if (FormClosed) {
        return;
    }
    Prepare();
    Present(Form->Session.Compose(), true);
}

// Waiting for the screen to take the last frame is part of presenting, though it comes first.
void TfrmMain::Prepare() {
    Watch->Preparing();
    if (Form->Presenter.Prepare()) {
        Form->Session.Forget();
    }
    Watch->Composing();
}

void TfrmMain::Present(std::span<const TRect> damage, bool wholeWindow) {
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

// Releases reach the rules with the next tick, in the order they came.
void TfrmMain::FormKeyUp(std::uint16_t key) {
    Form->Session.KeyUp(key);
}

} // namespace platterun
