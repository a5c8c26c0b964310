#include "app/x11/shm_target.hpp"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>
#include <xcb/shm.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include <optional>
#include <string_view>

#include "app/x11/xlib_window.hpp"
#include "common/letterbox.hpp"

namespace platterun {

namespace {

// A frame is normally read within a millisecond; a server that takes longer than this is
// stalled, and the game draws on rather than wait for it.
constexpr Uint32 CompletionPatienceMs = 100;
constexpr int PrivateSegment = 0600;
// MIT-SHM passes the memory itself, as a file descriptor, from this version on.
constexpr int FdPassingMajor = 1;
constexpr int FdPassingMinor = 2;
// The colour the server writes into a segment to show that it shares it; any colour would do
// that differs from its complement in every channel.
constexpr unsigned long ProbeColour = 0x5A3C96;
// Set in an event's type when another client sent it.
constexpr std::uint8_t SentEventBit = 0x80;
constexpr int StagedBitsPerPixel = 32;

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
    TShmTarget(SDL_Window* window, Display* connection, ::Window xWindow, bool passFd)
        : SdlWindow(window), Connection(connection), XWindow(xWindow),
          Xcb(XGetXCBConnection(connection)),
          CompletionType(XShmGetEventBase(connection) + ShmCompletion), PassFd(passFd) {
        GuardedConnection = connection;
        GuardedError = false;
        EarlierHandler = XSetErrorHandler(NoteError);
        // Xlib would read on after each event until the socket is empty, and again after each
        // write: a frame would cost two reads that find nothing. XCB reads once, when asked.
        XSetEventQueueOwner(Connection, XCBOwnsEventQueue);
        Gc = XCreateGC(Connection, XWindow, 0, nullptr);
    }

    ~TShmTarget() override {
        AwaitScreen();
        FreeImage();
        XFreeGC(Connection, Gc);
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
        // Puts that a stalled server has yet to take read the room as it is when they are taken:
        // a part packed there meanwhile would show in their places. The window's image holds
        // each place's own pixels, which any later read shows rightly.
        Buffer.Staging = StagingBusy ? nullptr : Room;
        return &Buffer;
    }

    void Send(std::span<const SDL_Rect> rects, std::span<const std::ptrdiff_t> staged) override {
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const SDL_Rect& r = rects[i];
            // A packed part is an image of its own size, which the server copies row by row
            // without a stride of the window's width.
            const std::ptrdiff_t at = i < staged.size() ? staged[i] : AtItsPlace;
            const bool packed = at != AtItsPlace;
            const std::uint8_t* from = packed ? Buffer.Staging + at : Buffer.Pixels;
            // Only the last request asks for a completion: the server takes them in order.
            const bool last = i + 1 == rects.size();
            const xcb_void_cookie_t put = xcb_shm_put_image(
                Xcb, static_cast<xcb_drawable_t>(XWindow),
                static_cast<xcb_gcontext_t>(XGContextFromGC(Gc)),
                static_cast<std::uint16_t>(packed ? r.w : Image->width),
                static_cast<std::uint16_t>(packed ? r.h : Image->height),
                static_cast<std::uint16_t>(packed ? 0 : r.x),
                static_cast<std::uint16_t>(packed ? 0 : r.y), static_cast<std::uint16_t>(r.w),
                static_cast<std::uint16_t>(r.h), static_cast<std::int16_t>(r.x),
                static_cast<std::int16_t>(r.y), static_cast<std::uint8_t>(Image->depth),
                XCB_IMAGE_FORMAT_Z_PIXMAP, last ? 1 : 0, static_cast<xcb_shm_seg_t>(Segment.shmseg),
                static_cast<std::uint32_t>(from - Buffer.Pixels));
            if (last) {
                AwaitedSequence = put.sequence;
                Awaiting = true;
            }
        }
        xcb_flush(Xcb);
    }

  private:
    // XCB holds this connection's events, the failures of requests that have no reply among
    // them; a failure is noted as the handler notes the others'.
    void Take(const xcb_generic_event_t& event) {
        if (event.response_type == 0) {
            GuardedError = true;
        } else if ((event.response_type & ~SentEventBit) == CompletionType &&
                   static_cast<std::int32_t>(event.full_sequence - AwaitedSequence) >= 0) {
            Awaiting = false;
            StagingBusy = false;
        }
    }

    // What XCB has read already, without reading more.
    void TakeQueued() {
        while (xcb_generic_event_t* event = xcb_poll_for_queued_event(Xcb)) {
            Take(*event);
            std::free(event);
        }
    }

    // Waits, a bounded time, until the server has read the segment for the last Send: one read
    // when the completion has come, as it has by the next tick.
    void AwaitScreen() {
        std::optional<Uint32> start;
        while (Awaiting && !GuardedError) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(Xcb)) {
                Take(*event);
                std::free(event);
                continue;
            }
            // The clock is read only when the completion has not come.
            const Uint32 now = SDL_GetTicks();
            start = start.value_or(now);
            const Uint32 waited = now - *start;
            if (xcb_connection_has_error(Xcb) != 0 || waited >= CompletionPatienceMs) {
                StagingBusy = true;
                break;
            }
            pollfd ready{xcb_get_file_descriptor(Xcb), POLLIN, 0};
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
        // Frames are whole colours: a visual that maps indices to colours is SDL's surface's to
        // refuse. SDL gives a DirectColor window a colour map that leaves each channel as it is.
        const bool channels = Visual->c_class == TrueColor || Visual->c_class == DirectColor;
        const auto size = static_cast<std::size_t>(Image->bytes_per_line * Image->height);
        // Rows of whole 32-bit words need no padding when packed, so a part's packed rows are its
        // width apart. The parts of a frame lie apart from each other on the field, so room for
        // the field as the window shows it holds them all.
        const bool staging = Image->bits_per_pixel == StagedBitsPerPixel;
        const TRect field = FitField(width, height).Field;
        const std::size_t room = staging ? static_cast<std::size_t>(field.Width()) *
                                               static_cast<std::size_t>(field.Height()) *
                                               (StagedBitsPerPixel / CHAR_BIT)
                                         : 0;
        const std::size_t memory = size + room;
        if (!channels || format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format) ||
            !(PassFd ? AttachFd(memory) : AttachSegment(memory))) {
            FreeImage();
            return false;
        }
        Image->data = Segment.shmaddr;
        auto* pixels = reinterpret_cast<std::uint8_t*>(Image->data);
        // The room's pages are had now, as the window takes its size, rather than by the first
        // large part, whose frame would wait for thousands of page faults.
        std::memset(pixels + size, 0, room);
        Room = staging ? pixels + size : nullptr;
        Buffer = {pixels,
                  Image->bytes_per_line,
                  width,
                  height,
                  format,
                  static_cast<std::int32_t>(SDL_BYTESPERPIXEL(format)),
                  Buffer.Generation + 1,
                  Room,
                  room};
        return true;
    }

    // The memory goes to the server as a file descriptor, which names this memory and no other
    // whatever IPC namespace either side lives in. One round trip per size, to learn whether the
    // server took it.
    bool AttachFd(std::size_t size) {
        const int fd = memfd_create("platterun-frame", MFD_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        void* memory = ftruncate(fd, static_cast<off_t>(size)) == 0
                           ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                           : MAP_FAILED;
        if (memory == MAP_FAILED) {
            close(fd);
            return false;
        }
        Mapped = size;
        Segment.shmaddr = static_cast<char*>(memory);
        xcb_connection_t* xcb = Xcb;
        Segment.shmseg = xcb_generate_id(xcb);
        // The request takes the descriptor and closes it once sent.
        xcb_generic_error_t* error = xcb_request_check(
            xcb, xcb_shm_attach_fd_checked(xcb, static_cast<xcb_shm_seg_t>(Segment.shmseg), fd, 0));
        Attached = error == nullptr && xcb_connection_has_error(xcb) == 0;
        std::free(error);
        return Attached;
    }

    // A System V segment is named by a number, which in another IPC namespace (a container that
    // shares the X socket but not the IPC namespace) names another segment, or none: the server
    // proves it shares this one by writing into it.
    bool AttachSegment(std::size_t size) {
        Segment.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | PrivateSegment);
        if (Segment.shmid < 0) {
            return false;
        }
        Segment.shmaddr = static_cast<char*>(shmat(Segment.shmid, nullptr, 0));
        if (Segment.shmaddr == reinterpret_cast<char*>(-1)) {
            Segment.shmaddr = nullptr;
            return false;
        }
        Segment.readOnly = False;
        XShmAttach(Connection, &Segment);
        // Once both sides hold the segment, marking it removed lets the system free it whatever
        // happens.
        XSync(Connection, False);
        TakeQueued();
        shmctl(Segment.shmid, IPC_RMID, nullptr);
        Segment.shmid = -1;
        Attached = !GuardedError;
        return Attached && ServerShares();
    }

    // The segment's first pixel is set to one colour here; the server is asked to write another
    // into it and the round trip tells which arrived.
    bool ServerShares() {
        const Pixmap probe = XCreatePixmap(Connection, XWindow, 1, 1, static_cast<unsigned>(Depth));
        XGCValues values{};
        values.foreground = ProbeColour;
        const GC fill = XCreateGC(Connection, probe, GCForeground, &values);
        XFillRectangle(Connection, probe, fill, 0, 0, 1, 1);
        XImage* pixel = XShmCreateImage(Connection, Visual, static_cast<unsigned>(Depth), ZPixmap,
                                        Segment.shmaddr, &Segment, 1, 1);
        bool shares = false;
        if (pixel != nullptr) {
            const unsigned long colours = pixel->red_mask | pixel->green_mask | pixel->blue_mask;
            XPutPixel(pixel, 0, 0, ~ProbeColour);
            const bool read = XShmGetImage(Connection, probe, pixel, 0, 0, AllPlanes) != 0;
            // The requests before it that failed did so before its reply came.
            TakeQueued();
            shares = read && !GuardedError &&
                     (XGetPixel(pixel, 0, 0) & colours) == (ProbeColour & colours);
            pixel->data = nullptr;
            XDestroyImage(pixel);
        }
        XFreeGC(Connection, fill);
        XFreePixmap(Connection, probe);
        return shares;
    }

    void FreeImage() {
        if (Attached) {
            XShmDetach(Connection, &Segment);
            Attached = false;
        }
        if (Mapped != 0) {
            // The server holds a mapping of its own: this one can go at once.
            munmap(Segment.shmaddr, Mapped);
            Mapped = 0;
        } else if (Segment.shmaddr != nullptr) {
            // The server detaches in order, before it could read the memory again.
            XSync(Connection, False);
            shmdt(Segment.shmaddr);
        }
        if (Segment.shmid >= 0) {
            shmctl(Segment.shmid, IPC_RMID, nullptr);
        }
        Segment = {};
        Segment.shmid = -1;
        if (Image != nullptr) {
            Image->data = nullptr;
            XDestroyImage(Image);
            Image = nullptr;
        }
        Buffer.Width = 0;
        Buffer.Height = 0;
        Buffer.Staging = nullptr;
        Buffer.StagingBytes = 0;
        Room = nullptr;
    }

    SDL_Window* SdlWindow;
    Display* Connection;
    ::Window XWindow;
    xcb_connection_t* Xcb;
    int CompletionType;
    bool PassFd;
    GC Gc = nullptr;
    ::Visual* Visual = nullptr;
    int Depth = 0;
    XShmSegmentInfo Segment{0, -1, nullptr, False};
    XImage* Image = nullptr;
    bool Attached = false;
    // The length of the memory passed as a descriptor; 0 for a System V segment.
    std::size_t Mapped = 0;
    bool Awaiting = false;
    std::uint32_t AwaitedSequence = 0;
    std::uint8_t* Room = nullptr;
    // Until the server has taken the puts it was late with, nothing is packed.
    bool StagingBusy = false;
    TScreenBuffer Buffer;
};

} // namespace

std::unique_ptr<TScreenTarget> OpenShmTarget(SDL_Window* window, TSegmentPassing passing) {
    const auto xlib = XlibWindow(window);
    if (!xlib) {
        return nullptr;
    }
    const char* name = DisplayString(xlib->Connection);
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
    int major = 0;
    int minor = 0;
    Bool pixmaps = False;
    const bool fdPassing =
        XShmQueryVersion(connection, &major, &minor, &pixmaps) != False &&
        (major > FdPassingMajor || (major == FdPassingMajor && minor >= FdPassingMinor));
    auto target = std::make_unique<TShmTarget>(window, connection, xlib->Handle,
                                               fdPassing && passing == TSegmentPassing::Best);
    if (!target->Ready()) {
        return nullptr;
    }
    return target;
}

} // namespace platterun
