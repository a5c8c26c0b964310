#include "app/quit_signal.hpp"

#include <semaphore.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

#include "app/quiet_thread.hpp"

namespace platterun {

namespace {

volatile std::sig_atomic_t Requested = 0;
// Posted by the handler (sem_post is safe in a signal handler), awaited by the watchdog.
sem_t Asked;

void Request(int) {
    Requested = 1;
    sem_post(&Asked);
}

// The game ends with 0 on a signal, cleanly or, past the grace, here: whatever blocks the clean
// end (a round trip to a server that does not answer) cannot be waited out.
void* Watch(void*) {
    while (sem_wait(&Asked) != 0 && errno == EINTR) {
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(QuitGrace);
    timespec grace{static_cast<std::time_t>(seconds.count()),
                   static_cast<long>(std::chrono::nanoseconds(QuitGrace - seconds).count())};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &grace, &grace) == EINTR) {
    }
    _exit(EXIT_SUCCESS);
}

// The watchdog takes neither signal, so that both interrupt the thread that runs the game.
// Returns 0 or why it could not start.
int StartWatchdog() {
    if (sem_init(&Asked, 0, 0) != 0) {
        return errno;
    }
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGTERM);
    sigaddset(&quit, SIGINT);
    return StartQuietThread(Watch, quit);
}

} // namespace

int CatchQuitSignals() {
    bool watched = false;
    for (const int signal : {SIGTERM, SIGINT}) {
        struct sigaction now {};
        if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) {
            continue;
        }
        // Without a watchdog a signal keeps its default action, which ends the process at once.
        if (!watched) {
            if (const int failure = StartWatchdog(); failure != 0) {
                return failure;
            }
            watched = true;
        }
        struct sigaction catching {};
        catching.sa_handler = Request;
        sigemptyset(&catching.sa_mask);
        catching.sa_flags = SA_RESTART;
        sigaction(signal, &catching, nullptr);
    }
    return 0;
}

bool QuitRequested() {
    return Requested != 0;
}

} // namespace platterun
