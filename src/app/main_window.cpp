#include "app/main_window.hpp"

#include <chrono>
#include <string>

#include "render/icon.hpp"
#include "render/sprite_sheet.hpp"

namespace platterun {

namespace {

// Large enough to stay crisp where a window manager shows icons at 32 or 48 px.
constexpr int WindowIconSize = 64;
constexpr std::int32_t BytesPerPixel = sizeof(TPixel);

std::uint16_t VirtualKey(SDL_Scancode scancode) {
    return scancode == SDL_SCANCODE_SPACE ? VkSpace : 0;
}

void SetIcon(SDL_Window* window) {
    TIcon icon = DrawIcon(WindowIconSize);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(icon.Argb.data(), icon.Size, icon.Size, 32,
                                           icon.Size * BytesPerPixel, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

std::uint64_t TimeOfDaySeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace

TfrmMain::TfrmMain(TGame& game, TTextFace& face) : Game(game), Face(face), Clock(SDL_GetTicks()) {
    Window = SDL_CreateWindow(std::string(TitleCaption).c_str(), SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, FieldSize, FieldSize, SDL_WINDOW_HIDDEN);
    if (Window == nullptr) {
        throw TStartupError(std::string("cannot open the window: ") + SDL_GetError());
    }
    SetIcon(Window);
    FormCreate();
}

TfrmMain::~TfrmMain() {
    FormClose();
    SDL_DestroyWindow(Window);
}

void TfrmMain::FormCreate() {
    Random.emplace(TimeOfDaySeed());
    BackBuffer.emplace(FieldSize, FieldSize);
    Sheet.emplace(LoadSheet());
    Game.GameState = gsTitle;
    Background.emplace(BuildBackground(*Sheet));
    Canvas.emplace(*BackBuffer, Face);
}

void TfrmMain::FormClose() {
    if (Closed) {
        return;
    }
    Closed = true;
    Canvas.reset();
    BackBuffer.reset();
    Sheet.reset();
    Background.reset();
}

void TfrmMain::Run() {
    SDL_ShowWindow(Window);
    while (!Closed) {
        AEIdle();
    }
}

void TfrmMain::AEIdle() {
    const std::uint32_t now = SDL_GetTicks();
    if (!Clock.TakeTick(now)) {
        HandleMessages();
        if (!Closed) {
            // Keys are read only at a tick, so sleeping until the next deadline loses nothing.
            SDL_Delay(Clock.UntilDue(SDL_GetTicks()));
        }
        return;
    }
    if (const auto caption = Tick(Game, ReadKeys(), *Random)) {
        SetCaption(*caption);
    }
    FormPaint();
}

void TfrmMain::HandleMessages() {
    SDL_Event event;
    while (!Closed && SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
    if (!Closed && Clock.TakeTimer(SDL_GetTicks())) {
        TimerTimer();
    }
}

void TfrmMain::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        FormClose();
        break;
    case SDL_KEYUP:
        FormKeyUp(VirtualKey(event.key.keysym.scancode));
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            FormClose();
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            FormPaint();
        }
        break;
    default:
        break;
    }
}

TKeys TfrmMain::ReadKeys() const {
    // Keys held while another window has the focus are not the player's.
    if (SDL_GetKeyboardFocus() != Window) {
        return {};
    }
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    return {state[SDL_SCANCODE_SPACE] != 0, state[SDL_SCANCODE_LEFT] != 0,
            state[SDL_SCANCODE_RIGHT] != 0, state[SDL_SCANCODE_UP] != 0,
            state[SDL_SCANCODE_DOWN] != 0};
}

void TfrmMain::SetCaption(const TCaption& caption) {
    if (caption == Caption) {
        return;
    }
    Caption = caption;
    SDL_SetWindowTitle(Window, std::string(caption.View()).c_str());
}

void TfrmMain::FormPaint() {
    if (Closed) {
        return;
    }
    ComposeFrame(Game, {*Sheet, *Background}, *Canvas);
    SDL_Surface* surface = SDL_GetWindowSurface(Window);
    if (surface == nullptr) {
        return;
    }
    SDL_ConvertPixels(FieldSize, FieldSize, SDL_PIXELFORMAT_RGB888, BackBuffer->Row(0),
                      FieldSize * BytesPerPixel, surface->format->format, surface->pixels,
                      surface->pitch);
    SDL_UpdateWindowSurface(Window);
}

void TfrmMain::FormKeyUp(std::uint16_t key) {
    platterun::FormKeyUp(Game, key);
}

void TfrmMain::TimerTimer() {
    platterun::TimerTimer(Game);
}

} // namespace platterun
