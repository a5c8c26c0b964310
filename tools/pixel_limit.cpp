// The least an X11 game can pay to show a given number of changed pixels 50 times a second: what
// scripts/measure-loop runs beside the game, on its own X server and the same cores, so that the
// game's CPU and its server's can be set against a floor measured under the same load.
//   pixel_limit WIDTHxHEIGHT PIXELS [RECTANGLES]
// Maps a window of that size and, every 20 ms, sleeps once to an absolute deadline, waits until
// the server has read the last frame, writes PIXELS pixels of a shared-memory image once and
// puts them with one MIT-SHM put, asking for its completion; or, to learn what a rectangle costs
// the server, with RECTANGLES requests side by side. The frame's requests and its completion go
// through the connection's XCB side, which reads once when an event is there and not after a
// write, as the game's own frames do. Runs until a signal ends it.
// Built with the measurement build only (-DPLATTERUN_MEASURE=ON).
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr long FrameNanoseconds = 20'000'000;
constexpr long NanosecondsPerSecond = 1'000'000'000;
constexpr int PrivateSegment = 0600;
constexpr int BytesPerPixel = 4;
// Set in an event's type when another client sent it.
constexpr std::uint8_t SentEventBit = 0x80;

volatile std::sig_atomic_t Stop = 0;

void OnSignal(int /*signal*/) {
    Stop = 1;
}

int Fail(const char* why) {
    std::fprintf(stderr, "pixel_limit: %s\n", why);
    return 1;
}

void Advance(timespec& t) {
    t.tv_nsec += FrameNanoseconds;
    if (t.tv_nsec >= NanosecondsPerSecond) {
        t.tv_nsec -= NanosecondsPerSecond;
        ++t.tv_sec;
    }
}

} // namespace

int main(int argc, char** argv) {
    int width = 0;
    int height = 0;
    if ((argc != 3 && argc != 4) || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 ||
        width <= 0 || height <= 0) {
        return Fail("usage: pixel_limit WIDTHxHEIGHT PIXELS [RECTANGLES]");
    }
    const int pieces = argc == 4 ? std::max(1, std::atoi(argv[3])) : 1;
    const long pixels = std::clamp(std::strtol(argv[2], nullptr, 10), 1L, long{width} * height);
    // The pixels as one block as wide as the window allows, so that one request carries them;
    // whole rows, to within half a row of the count.
    const int blockWidth = static_cast<int>(std::min<long>(pixels, width));
    const int blockHeight =
        std::clamp(static_cast<int>((pixels + blockWidth / 2) / blockWidth), 1, height);

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return Fail("cannot open the display");
    }
    if (XShmQueryExtension(display) == False) {
        return Fail("the server has no MIT-SHM");
    }
    XSetEventQueueOwner(display, XCBOwnsEventQueue);
    xcb_connection_t* xcb = XGetXCBConnection(display);
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(display, window);
    const GC gc = XCreateGC(display, window, 0, nullptr);

    XShmSegmentInfo segment{};
    XImage* image =
        XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment,
                        static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image == nullptr || image->bits_per_pixel != BytesPerPixel * 8) {
        return Fail("the screen has no 32-bit pixels");
    }
    segment.shmid = shmget(IPC_PRIVATE,
                           static_cast<std::size_t>(image->bytes_per_line) *
                               static_cast<std::size_t>(image->height),
                           IPC_CREAT | PrivateSegment);
    if (segment.shmid < 0) {
        return Fail("cannot make a shared segment");
    }
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    XShmAttach(display, &segment);
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, nullptr);
    const int completion = XShmGetEventBase(display) + ShmCompletion;

    struct sigaction stopping {};
    stopping.sa_handler = OnSignal;
    sigaction(SIGTERM, &stopping, nullptr);
    sigaction(SIGINT, &stopping, nullptr);

    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    bool awaiting = false;
    std::uint32_t colour = 0;
    long frames = 0;
    while (Stop == 0) {
        Advance(deadline);
        if (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
            continue;
        }
        // The segment is written again only once the server has read it.
        while (awaiting && Stop == 0) {
            xcb_generic_event_t* event = xcb_poll_for_event(xcb);
            if (event == nullptr) {
                event = xcb_wait_for_event(xcb);
            }
            if (event == nullptr) {
                return Fail("the connection to the server broke");
            }
            awaiting = (event->response_type & ~SentEventBit) != completion;
            std::free(event);
        }
        colour += 0x010101;
        for (int y = 0; y < blockHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(image->data + y * image->bytes_per_line);
            std::fill(row, row + blockWidth, colour);
        }
        for (int i = 0; i < pieces; ++i) {
            const int left = blockWidth * i / pieces;
            const int right = blockWidth * (i + 1) / pieces;
            xcb_shm_put_image(
                xcb, static_cast<xcb_drawable_t>(window),
                static_cast<xcb_gcontext_t>(XGContextFromGC(gc)), static_cast<std::uint16_t>(width),
                static_cast<std::uint16_t>(height), static_cast<std::uint16_t>(left), 0,
                static_cast<std::uint16_t>(right - left), static_cast<std::uint16_t>(blockHeight),
                static_cast<std::int16_t>(left), 0, static_cast<std::uint8_t>(depth),
                XCB_IMAGE_FORMAT_Z_PIXMAP, i + 1 == pieces ? 1 : 0,
                static_cast<xcb_shm_seg_t>(segment.shmseg), 0);
        }
        xcb_flush(xcb);
        awaiting = true;
        ++frames;
    }
    std::fprintf(stderr, "pixel_limit: %ld frames of %d x %d pixels\n", frames, blockWidth,
                 blockHeight);
    XShmDetach(display, &segment);
    XCloseDisplay(display);
    shmdt(segment.shmaddr);
    return 0;
}
