// An allocator that starts every block on a page boundary, for the rasters' pixels.
#pragma once

#include <cstddef>
#include <new>

namespace platterun {

// Two page-aligned rasters of one width keep every row at the same offset within a page, so a
// copy between them never stores just ahead of where it loads next (which the processor would
// take for a dependency on the store, and wait), and rows start on whole cache lines.
inline constexpr std::size_t PageBytes = 4096;

template <class T> struct TPageAllocator {
    using value_type = T;

    TPageAllocator() = default;
    template <class U> constexpr TPageAllocator(const TPageAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t n) {
        return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{PageBytes}));
    }
    // The unsized form: compilers without sized deallocation do not declare the other.
    void deallocate(T* p, std::size_t /*n*/) noexcept {
        ::operator delete (p, std::align_val_t{PageBytes});
    }

    template <class U> bool operator==(const TPageAllocator<U>& /*other*/) const noexcept {
        return true;
    }
};

} // namespace platterun
