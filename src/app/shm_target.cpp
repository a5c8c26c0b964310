#include "app/shm_target.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <string_view>

namespace platterun {

namespace {

// A frame is normally read within a millisecond; a server that takes longer than this is
// stalled, and the game draws on rather than wait for it.
constexpr Uint32 CompletionPatienceMs = 100;
constexpr int PrivateSegment = 0600;

// Errors on the presenter's connection (a window destroyed under it, a segment the server cannot
// attach) are noted here instead of ending the process; errors on any other connection go to the
// handler that was there before. Xlib keeps one handler for the whole process.
Display* GuardedConnection = nullptr;
bool GuardedError = false;
XErrorHandler EarlierHandler = nullptr;

int NoteError(Display* display, XErrorEvent* error) {
    if (display == GuardedConnection) {
        GuardedError = true;
        return 0;
    }
    return EarlierHandler != nullptr ? EarlierHandler(display, error) : 0;
}

bool IsLocal(std::string_view name) {
    return name.starts_with(':') || name.starts_with("unix:");
}

class TShmTarget : public TScreenTarget {
  public:
    TShmTarget(SDL_Window* window, Display* connection, ::Window xWindow)
        : SdlWindow(window), Connection(connection), XWindow(xWindow),
          CompletionType(XShmGetEventBase(connection) + ShmCompletion) {
        GuardedConnection = connection;
        GuardedError = false;
        EarlierHandler = XSetErrorHandler(NoteError);
        Gc = XCreateGC(Connection, XWindow, 0, nullptr);
    }

    ~TShmTarget() override {
        AwaitScreen();
        FreeImage();
        XFreeGC(Connection, Gc);
        // Every error of this connection arrives while it is still guarded.
        XSync(Connection, False);
        const XErrorHandler current = XSetErrorHandler(EarlierHandler);
        if (current != NoteError) {
            // A handler set after ours stays; it calls ours, which now passes everything on.
            XSetErrorHandler(current);
        }
        GuardedConnection = nullptr;
        XCloseDisplay(Connection);
    }
    TShmTarget(const TShmTarget&) = delete;
    TShmTarget& operator=(const TShmTarget&) = delete;

    // Learns the window's visual, and whether the server can attach a segment at all.
    bool Ready() {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(Connection, XWindow, &attributes) == 0) {
            return false;
        }
        Visual = attributes.visual;
        Depth = attributes.depth;
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(SdlWindow, &width, &height);
        return MakeImage(width, height);
    }

    const TScreenBuffer* Begin() override {
        AwaitScreen();
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(SdlWindow, &width, &height);
        if (GuardedError ||
            ((width != Buffer.Width || height != Buffer.Height) && !MakeImage(width, height))) {
            return nullptr;
        }
        return &Buffer;
    }

    void Send(std::span<const SDL_Rect> rects) override {
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const SDL_Rect& r = rects[i];
            // Only the last request asks for a completion: the server takes them in order.
            const bool last = i + 1 == rects.size();
            if (last) {
                AwaitedSerial = NextRequest(Connection);
            }
            XShmPutImage(Connection, XWindow, Gc, Image, r.x, r.y, r.x, r.y,
                         static_cast<unsigned>(r.w), static_cast<unsigned>(r.h),
                         last ? True : False);
            Awaiting = Awaiting || last;
        }
        XFlush(Connection);
    }

  private:
    // Waits, a bounded time, until the server has read the segment for the last Send.
    void AwaitScreen() {
        const Uint32 start = SDL_GetTicks();
        XEvent event;
        while (Awaiting && !GuardedError) {
            if (XCheckTypedEvent(Connection, CompletionType, &event) != 0) {
                Awaiting = event.xany.serial < AwaitedSerial;
                continue;
            }
            const Uint32 waited = SDL_GetTicks() - start;
            if (waited >= CompletionPatienceMs) {
                break;
            }
            pollfd ready{ConnectionNumber(Connection), POLLIN, 0};
            poll(&ready, 1, static_cast<int>(CompletionPatienceMs - waited));
        }
        Awaiting = false;
    }

    bool MakeImage(int width, int height) {
        FreeImage();
        if (width <= 0 || height <= 0) {
            return false;
        }
        Image =
            XShmCreateImage(Connection, Visual, static_cast<unsigned>(Depth), ZPixmap, nullptr,
                            &Segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (Image == nullptr) {
            return false;
        }
        const auto format = SDL_MasksToPixelFormatEnum(
            Image->bits_per_pixel, static_cast<Uint32>(Image->red_mask),
            static_cast<Uint32>(Image->green_mask), static_cast<Uint32>(Image->blue_mask), 0);
        Segment.shmid =
            shmget(IPC_PRIVATE, static_cast<std::size_t>(Image->bytes_per_line * Image->height),
                   IPC_CREAT | PrivateSegment);
        // Frames are whole colours: a visual that maps indices to colours is SDL's surface's to
        // refuse. SDL gives a DirectColor window a colour map that leaves each channel as it is.
        const bool channels = Visual->c_class == TrueColor || Visual->c_class == DirectColor;
        if (!channels || format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format) ||
            Segment.shmid < 0) {
            FreeImage();
            return false;
        }
        Segment.shmaddr = static_cast<char*>(shmat(Segment.shmid, nullptr, 0));
        if (Segment.shmaddr == reinterpret_cast<char*>(-1)) {
            shmctl(Segment.shmid, IPC_RMID, nullptr);
            Segment.shmid = -1;
            FreeImage();
            return false;
        }
        Image->data = Segment.shmaddr;
        Segment.readOnly = False;
        XShmAttach(Connection, &Segment);
        // One round trip per size, to learn whether the server could attach the segment; once
        // both sides hold it, marking it removed lets the system free it whatever happens.
        XSync(Connection, False);
        shmctl(Segment.shmid, IPC_RMID, nullptr);
        Attached = !GuardedError;
        if (!Attached) {
            FreeImage();
            return false;
        }
        Buffer = {reinterpret_cast<std::uint8_t*>(Image->data),
                  Image->bytes_per_line,
                  width,
                  height,
                  format,
                  SDL_BYTESPERPIXEL(format),
                  Buffer.Generation + 1};
        return true;
    }

    void FreeImage() {
        if (Attached) {
            XShmDetach(Connection, &Segment);
            Attached = false;
        }
        if (Segment.shmaddr != nullptr && Segment.shmaddr != reinterpret_cast<char*>(-1)) {
            // The server detaches in order, before it could read the memory again.
            XSync(Connection, False);
            shmdt(Segment.shmaddr);
        } else if (Segment.shmid >= 0) {
            shmctl(Segment.shmid, IPC_RMID, nullptr);
        }
        Segment = {};
        Segment.shmid = -1;
        if (Image != nullptr) {
            XDestroyImage(Image);
            Image = nullptr;
        }
        Buffer.Width = 0;
        Buffer.Height = 0;
    }

    SDL_Window* SdlWindow;
    Display* Connection;
    ::Window XWindow;
    int CompletionType;
    GC Gc = nullptr;
    ::Visual* Visual = nullptr;
    int Depth = 0;
    XShmSegmentInfo Segment{0, -1, nullptr, False};
    XImage* Image = nullptr;
    bool Attached = false;
    bool Awaiting = false;
    unsigned long AwaitedSerial = 0;
    TScreenBuffer Buffer;
};

} // namespace

std::unique_ptr<TScreenTarget> OpenShmTarget(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    const char* name = DisplayString(info.info.x11.display);
    if (name == nullptr || !IsLocal(name)) {
        return nullptr;
    }
    Display* connection = XOpenDisplay(name);
    if (connection == nullptr) {
        return nullptr;
    }
    if (XShmQueryExtension(connection) == False) {
        XCloseDisplay(connection);
        return nullptr;
    }
    auto target = std::make_unique<TShmTarget>(window, connection, info.info.x11.window);
    if (!target->Ready()) {
        return nullptr;
    }
    return target;
}

} // namespace platterun
