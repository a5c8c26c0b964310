#include "app/quit_signal.hpp"

#include <csignal>
#include <initializer_list>

namespace platterun {

namespace {

volatile std::sig_atomic_t Requested = 0;

void Request(int) {
    Requested = 1;
}

} // namespace

void CatchQuitSignals() {
    for (const int signal : {SIGTERM, SIGINT}) {
        struct sigaction now {};
        if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction catching {};
        catching.sa_handler = Request;
        sigemptyset(&catching.sa_mask);
        catching.sa_flags = SA_RESTART;
        sigaction(signal, &catching, nullptr);
    }
}

bool QuitRequested() {
    return Requested != 0;
}

} // namespace platterun
