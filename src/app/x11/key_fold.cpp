#include "app/x11/key_fold.hpp"

#include <algorithm>

namespace platterun {

void TKeyFold::Fold(std::span<const TQueuedEvent> events, std::vector<std::size_t>& kept) {
    kept.clear();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const TQueuedEvent& event = events[i];
        if (event.Kind == TQueuedKind::qkOther) {
            EndRun(kept);
            kept.push_back(i);
            continue;
        }
        TMarks& marks = Marks[event.Code];
        if (marks.First == None) {
            marks.First = i;
            Touched.push_back(event.Code);
        } else if (marks.FirstOther == None && event.Kind != events[marks.First].Kind) {
            marks.FirstOther = i;
        }
        (event.Kind == TQueuedKind::qkPress ? marks.LastPress : marks.LastRelease) = i;
    }
    EndRun(kept);
}

// A key's kept events are at most four of the run; the run's are put back in their order.
void TKeyFold::EndRun(std::vector<std::size_t>& kept) {
    RunKept.clear();
    for (const std::uint8_t code : Touched) {
        TMarks& marks = Marks[code];
        for (const std::size_t at :
             {marks.First, marks.FirstOther, marks.LastPress, marks.LastRelease}) {
            if (at != None) {
                RunKept.push_back(at);
            }
        }
        marks = TMarks{};
    }
    Touched.clear();
    std::sort(RunKept.begin(), RunKept.end());
    RunKept.erase(std::unique(RunKept.begin(), RunKept.end()), RunKept.end());
    kept.insert(kept.end(), RunKept.begin(), RunKept.end());
}

} // namespace platterun
