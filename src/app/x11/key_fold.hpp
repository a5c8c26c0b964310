// The few key events that leave the keys as a long run of them left them: what the desktop
// shell keeps of a storm of key presses and releases, so that a tick's work stays in proportion
// to what a tick can use and the queue never grows with the storm. Plain code, without Xlib.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platterun {

enum class TQueuedKind : std::uint8_t { qkPress, qkRelease, qkOther };

// One event of the window system's queue: a key's press or release, by its code, or anything
// else.
struct TQueuedEvent {
    TQueuedKind Kind = TQueuedKind::qkOther;
    std::uint8_t Code = 0;
};

class TKeyFold {
  public:
    // Writes to `kept` the places of the events to keep, in their order. Every other event stays;
    // within a run of key events, each key keeps its first event, its first of the other kind,
    // its last press and its last release. However the run began and whichever of those it
    // lost, each key ends as the run left it, and was released or pressed anew if the run
    // released or pressed it anew.
    void Fold(std::span<const TQueuedEvent> events, std::vector<std::size_t>& kept);

  private:
    static constexpr std::size_t None = SIZE_MAX;
    struct TMarks {
        std::size_t First = None;
        std::size_t FirstOther = None;
        std::size_t LastPress = None;
        std::size_t LastRelease = None;
    };
    void EndRun(std::vector<std::size_t>& kept);

    std::array<TMarks, 256> Marks{};
    std::vector<std::uint8_t> Touched;
    std::vector<std::size_t> RunKept;
};

} // namespace platterun
