#include "app/quiet_thread.hpp"

#include <pthread.h>

namespace platterun {

int StartQuietThread(void* (*run)(void*), const sigset_t& blocked) {
    // A new thread takes the mask of the one that starts it.
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    pthread_t thread{};
    const int failure = pthread_create(&thread, nullptr, run, nullptr);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (failure == 0) {
        pthread_detach(thread);
    }
    return failure;
}

} // namespace platterun
