// Drives each way of putting frames on the window in a real window, then reads the window back
// from the X server and compares it, pixel for pixel, with what was drawn:
//   present_check shm       through shared memory, which this server must offer; each band after
//                           the first goes in two parts, the left one packed in the staging room
//   present_check surface   through SDL's window surface
//   present_check no-shm    a server without MIT-SHM: the shared-memory way must refuse to open
//   present_check window-gone  another client destroys the window under the shared-memory way:
//                              it must stop drawing, without the X error ending the process
//   present_check shm-sysv  through a System V segment, which the server must share
//   present_check sysv-refused  a System V segment the server does not share (another IPC
//                               namespace) must be refused
//   present_check squat BYTES  makes a System V segment of BYTES filled with one colour, prints
//                              its id and leaves it behind, for the server to find by that id
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/present/surface_target.hpp"
#include "app/x11/shm_target.hpp"

namespace platterun {
namespace {

constexpr int Side = 480;
constexpr int Frames = 40;
// Each frame repaints one band of the window and sends only that band.
constexpr int Bands = 8;
constexpr int BandHeight = Side / Bands;

struct TVideo {
    TVideo() {
        // As the game does: SDL's surface straight on the window, which is never made anew.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ok = SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    ~TVideo() { SDL_Quit(); }
    bool ok;
};

// A colour that differs between neighbouring pixels, bands and frames.
std::uint32_t Colour(int frame, int x, int y) {
    return static_cast<std::uint32_t>((x * 7 + frame * 31) & 0xFF) << 16U |
           static_cast<std::uint32_t>((y * 5 + frame * 17) & 0xFF) << 8U |
           static_cast<std::uint32_t>((x ^ y ^ frame) & 0xFF);
}

// The pixels from left to right of rows top to bottom, into rows pitch bytes apart from out on.
void Paint(std::uint8_t* out, int pitch, const TScreenBuffer& screen, int frame, SDL_Rect part,
           SDL_PixelFormat* format) {
    for (int y = part.y; y < part.y + part.h; ++y) {
        for (int x = part.x; x < part.x + part.w; ++x) {
            const std::uint32_t c = Colour(frame, x, y);
            const Uint32 pixel = SDL_MapRGB(format, static_cast<Uint8>(c >> 16U),
                                            static_cast<Uint8>(c >> 8U), static_cast<Uint8>(c));
            SDL_memcpy(out + (y - part.y) * pitch + (x - part.x) * screen.BytesPerPixel, &pixel,
                       static_cast<std::size_t>(screen.BytesPerPixel));
        }
    }
}

int LoseWindow(std::unique_ptr<TScreenTarget> target, Window window) {
    if (!target) {
        std::cerr << "present_check: shared memory did not open\n";
        return 1;
    }
    Display* other = XOpenDisplay(nullptr);
    XDestroyWindow(other, window);
    XCloseDisplay(other);
    const SDL_Rect all{0, 0, Side, Side};
    bool stopped = false;
    for (int frame = 0; frame < Frames && !stopped; ++frame) {
        if (target->Begin() == nullptr) {
            stopped = true;
        } else {
            target->Send({&all, 1}, {});
        }
    }
    target.reset();
    std::cout << (stopped ? "drawing stopped when the window went\n"
                          : "drawing went on into a window that is gone\n");
    std::cout.flush();
    // SDL's own connection would now fail on the window as it tears it down: leave without it.
    std::_Exit(stopped ? EXIT_SUCCESS : EXIT_FAILURE);
}

// What another program of the server's IPC namespace keeps in its segment: the colour that a
// window showing it would show.
constexpr int SquatByte = 0x5A;

int Squat(const std::string& bytes) {
    const auto size = static_cast<std::size_t>(std::stoul(bytes));
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    void* memory = id < 0 ? reinterpret_cast<void*>(-1) : shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        std::cerr << "present_check: cannot make a segment of " << size << " bytes\n";
        return 1;
    }
    std::memset(memory, SquatByte, size);
    shmdt(memory);
    std::cout << id << '\n';
    return 0;
}

int Run(const std::string& mode) {
    TVideo video;
    if (!video.ok) {
        std::cerr << "present_check: cannot start SDL: " << SDL_GetError() << '\n';
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("present_check", 0, 0, Side, Side, SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        std::cerr << "present_check: no window: " << SDL_GetError() << '\n';
        return 1;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_GetWindowWMInfo(window, &info);
    Display* display = info.info.x11.display;
    XSync(display, False);
    SDL_PumpEvents();

    const bool systemV = mode == "shm-sysv" || mode == "sysv-refused";
    std::unique_ptr<TScreenTarget> target =
        OpenShmTarget(window, systemV ? TSegmentPassing::SystemV : TSegmentPassing::Best);
    if (mode == "no-shm" || mode == "sysv-refused") {
        std::cout << (target ? "shared memory opened where the server cannot share it\n"
                             : "shared memory refused\n");
        SDL_DestroyWindow(window);
        return target ? 1 : 0;
    }
    if (mode == "window-gone") {
        return LoseWindow(std::move(target), info.info.x11.window);
    }
    if (mode == "surface") {
        target = std::make_unique<TSurfaceTarget>(window);
    } else if (!target) {
        std::cerr << "present_check: shared memory did not open\n";
        return 1;
    }

    // The first frame fills the window; each later one repaints and sends one band.
    const TScreenBuffer* screen = target->Begin();
    if (screen == nullptr || screen->Width != Side || screen->Height != Side) {
        std::cerr << "present_check: no buffer of the window's size\n";
        return 1;
    }
    SDL_PixelFormat* format = SDL_AllocFormat(screen->Format);
    std::vector<int> bandFrame(Bands, 0);
    for (int frame = 0; frame < Frames; ++frame) {
        screen = target->Begin();
        const int band = frame % Bands;
        const int top = frame == 0 ? 0 : band * BandHeight;
        const int bottom = frame == 0 ? Side : top + BandHeight;
        // Where the target has staging room, the band's left part (a width that differs from
        // frame to frame) lies packed there, and what the buffer holds in its place is stale.
        const int split =
            screen->Staging != nullptr && frame > 0 ? 1 + (frame * 97) % (Side - 1) : 0;
        const SDL_Rect parts[] = {{0, top, split, bottom - top},
                                  {split, top, Side - split, bottom - top}};
        const std::ptrdiff_t staged[] = {0, AtItsPlace};
        Paint(screen->Staging, split * screen->BytesPerPixel, *screen, frame, parts[0], format);
        Paint(screen->Pixels + top * screen->Pitch + split * screen->BytesPerPixel, screen->Pitch,
              *screen, frame, parts[1], format);
        if (split > 0) {
            target->Send(parts, staged);
        } else {
            target->Send({&parts[1], 1}, {});
        }
        for (int b = top / BandHeight; b < bottom / BandHeight; ++b) {
            bandFrame[static_cast<std::size_t>(b)] = frame;
        }
    }
    // Waits until the screen has taken the last frame.
    target->Begin();
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, Side, Side, AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::cerr << "present_check: cannot read the window back\n";
        return 1;
    }
    const unsigned long colours = image->red_mask | image->green_mask | image->blue_mask;
    long wrong = 0;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const std::uint32_t c =
                Colour(bandFrame[static_cast<std::size_t>(y / BandHeight)], x, y);
            const Uint32 expected = SDL_MapRGB(format, static_cast<Uint8>(c >> 16U),
                                               static_cast<Uint8>(c >> 8U), static_cast<Uint8>(c));
            wrong += (XGetPixel(image, x, y) & colours) != (expected & colours) ? 1 : 0;
        }
    }
    XDestroyImage(image);
    SDL_FreeFormat(format);
    target.reset();
    SDL_DestroyWindow(window);
    std::cout << wrong << " pixels differ from what was drawn (" << mode << ")\n";
    return wrong == 0 ? 0 : 1;
}

} // namespace
} // namespace platterun

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "squat") {
        return platterun::Squat(argv[2]);
    }
    if (argc != 2) {
        std::cerr << "usage: present_check shm|surface|no-shm|window-gone|shm-sysv|sysv-refused\n"
                     "       present_check squat BYTES\n";
        return 2;
    }
    return platterun::Run(argv[1]);
}
