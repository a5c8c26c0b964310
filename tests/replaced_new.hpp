// Replaces the global operator new, plain and aligned, of the one test program whose one file
// includes this header: every allocation is counted, and one can be made to fail.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace platterun::testing {

inline std::atomic<std::size_t> Allocations{0};
// Allocations left before one throws std::bad_alloc; negative while none is to fail.
inline std::atomic<long> FailCountdown{-1};

inline void* Allocate(std::size_t size, std::size_t alignment) {
    ++Allocations;
    if (FailCountdown.load() >= 0 && FailCountdown.fetch_sub(1) == 0) {
        throw std::bad_alloc();
    }
    // aligned_alloc wants a size that is a whole, non-zero number of alignments.
    const std::size_t rounded =
        size == 0 ? alignment : (size + alignment - 1) / alignment * alignment;
    void* block = alignment <= alignof(std::max_align_t) ? std::malloc(rounded)
                                                         : std::aligned_alloc(alignment, rounded);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

} // namespace platterun::testing

void* operator new(std::size_t size) {
    return platterun::testing::Allocate(size, alignof(std::max_align_t));
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    return platterun::testing::Allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
