#include "app/arrival_signal.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <ctime>

namespace platterun {

namespace {

volatile std::sig_atomic_t Arrived = 0;

void OnArrival(int) {
    Arrived = 1;
}

sigset_t JustArrivals() {
    sigset_t arrivals;
    sigemptyset(&arrivals);
    sigaddset(&arrivals, SIGIO);
    return arrivals;
}

} // namespace

std::unique_ptr<TArrivalSignal> TArrivalSignal::Watch(int descriptor) {
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0) {
        return nullptr;
    }
    const sigset_t arrivals = JustArrivals();
    sigset_t held;
    if (pthread_sigmask(SIG_BLOCK, &arrivals, &held) != 0) {
        return nullptr;
    }
    std::unique_ptr<TArrivalSignal> watch(new TArrivalSignal(descriptor, held));
    const f_owner_ex owner{F_OWNER_TID, gettid()};
    if (fcntl(descriptor, F_SETOWN_EX, &owner) != 0 ||
        fcntl(descriptor, F_SETFL, flags | O_ASYNC) != 0) {
        return nullptr;
    }
    return watch;
}

// The handler is in place before the first signal can come, and the signal held back from the
// moment the thread watches.
TArrivalSignal::TArrivalSignal(int descriptor, const sigset_t& held)
    : Descriptor(descriptor), Held(held), WatchingMask(held) {
    sigdelset(&WatchingMask, SIGIO);
    struct sigaction arrival {};
    arrival.sa_handler = OnArrival;
    sigemptyset(&arrival.sa_mask);
    arrival.sa_flags = SA_RESTART;
    sigaction(SIGIO, &arrival, &Before);
    Arrived = 0;
}

TArrivalSignal::~TArrivalSignal() {
    const int flags = fcntl(Descriptor, F_GETFL);
    if (flags >= 0) {
        fcntl(Descriptor, F_SETFL, flags & ~O_ASYNC);
    }
    Drop();
    sigaction(SIGIO, &Before, nullptr);
    pthread_sigmask(SIG_SETMASK, &Held, nullptr);
}

bool TArrivalSignal::Take() {
    const bool arrived = Arrived != 0;
    Arrived = 0;
    return arrived;
}

// One call takes it: a signal like this one is held back once, however often it is raised.
void TArrivalSignal::Drop() {
    const sigset_t arrivals = JustArrivals();
    const timespec now{};
    sigtimedwait(&arrivals, nullptr, &now);
}

} // namespace platterun
