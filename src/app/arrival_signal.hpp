// News of a descriptor's data without a poll of it in every wait: the kernel sends the thread
// that watches it a signal (SIGIO) each time data arrives. The signal is held back everywhere
// but in the loop's sleep, so it interrupts no other call; in a sleep that watches, it ends the
// sleep at once, as a watched descriptor would. A sleep that watches costs the kernel no more
// than a plain one, where one that polls the descriptor registers and unregisters a wait on it
// every time.
#pragma once

#include <csignal>
#include <memory>

namespace platterun {

class TArrivalSignal {
  public:
    // Watches `descriptor` for the calling thread, until it goes; one at a time. Nothing when
    // the descriptor cannot signal.
    static std::unique_ptr<TArrivalSignal> Watch(int descriptor);
    ~TArrivalSignal();
    TArrivalSignal(const TArrivalSignal&) = delete;
    TArrivalSignal& operator=(const TArrivalSignal&) = delete;

    // The signal mask for a sleep that ends when data arrives.
    const sigset_t& Watching() const { return WatchingMask; }
    // Whether data arrived in a sleep that watched since the last call; takes that news.
    bool Take();
    // Drops the news held back since the last sleep that watched: what it told of is read
    // before that sleep anyway, and would otherwise end it at once.
    void Drop();

  private:
    TArrivalSignal(int descriptor, const sigset_t& held);

    int Descriptor;
    sigset_t Held{};
    sigset_t WatchingMask{};
    struct sigaction Before {};
};

} // namespace platterun
