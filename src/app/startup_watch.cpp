#include "app/startup_watch.hpp"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <mutex>
#include <string>

#include "app/build_info.hpp"
#include "app/quiet_thread.hpp"

namespace platterun {

namespace {

std::atomic<const char*> Step{"starting"};
std::atomic<bool> Shown{false};
// Where the line goes: stderr, or where stderr goes while the libraries' words are held back.
// Held while the line is written, so that the descriptor cannot close under it.
std::mutex ReportLock;
int ReportFd = STDERR_FILENO;

void* Watch(void*) {
    timespec patience{StartUpPatience.count(), 0};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &patience, &patience) == EINTR) {
    }
    if (!Shown) {
        const std::string line = std::string(AppName) + ": no window after " +
                                 std::to_string(StartUpPatience.count()) + " s, still " +
                                 Step.load() + "\n";
        const std::lock_guard<std::mutex> hold(ReportLock);
        const ssize_t written = write(ReportFd, line.data(), line.size());
        static_cast<void>(written);
    }
    return nullptr;
}

// Called by SDL on the thread that adds the event, here the one that shows the window.
int NoteShown(void*, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SHOWN) {
        Shown = true;
    }
    return 0;
}

} // namespace

int WatchStartUp() {
    // The watch takes no signal: SIGTERM and SIGINT go to the thread that starts the game.
    sigset_t all;
    sigfillset(&all);
    return StartQuietThread(Watch, all);
}

void StartUpStep(const char* step) {
    Step = step;
}

void ReportStartUpTo(int fd) {
    const std::lock_guard<std::mutex> hold(ReportLock);
    ReportFd = fd;
}

void EndStartUpWhenShown() {
    SDL_AddEventWatch(NoteShown, nullptr);
}

} // namespace platterun
