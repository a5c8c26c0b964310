/*
 * Points stderr at a memory file while the object lives and keeps a duplicate of the old
 * descriptor to put back. Take and the destructor both end the capture through Stop; after a Take,
 * the destructor finds nothing left to pass on.
 */
#include "app/stderr_capture.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdio>

namespace platterun {

namespace {

constexpr std::size_t ChunkSize = 512;

// Skips empty lines, so "a\n\nb\n" becomes "a; b" with no separator at either end.
std::string OneLine(const std::string& text) {
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            line += (line.empty() ? "" : "; ") + text.substr(start, end - start);
        }
        start = end + 1;
    }
    return line;
}

} // namespace

// An anonymous memory file, so nothing lands on disk and no writer can block on a full pipe.
TStderrCapture::TStderrCapture() {
    std::fflush(stderr);
    Buffer = memfd_create("platterun-stderr", MFD_CLOEXEC);
    Saved = Buffer < 0 ? -1 : dup(STDERR_FILENO);
    if (Saved < 0 || dup2(Buffer, STDERR_FILENO) < 0) {
        if (Saved >= 0) {
            close(Saved);
        }
        if (Buffer >= 0) {
            close(Buffer);
        }
        Saved = Buffer = -1;
    }
}

TStderrCapture::~TStderrCapture() {
    const std::string text = Stop();
    if (!text.empty()) {
        const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
        static_cast<void>(written);
    }
}

std::string TStderrCapture::Take() {
    return OneLine(Stop());
}

std::string TStderrCapture::Stop() {
    if (Saved < 0) {
        return {};
    }
    // Text still in stdio's buffer must reach the memory file before the descriptor is switched
    // back.
    std::fflush(stderr);
    dup2(Saved, STDERR_FILENO);
    close(Saved);
    std::string text;
    std::array<char, ChunkSize> chunk{};
    ssize_t got = 0;
    off_t at = 0;
    // The duplicated descriptors share one file offset, left at the end by the writes, so reading
    // names its own position from 0.
    while ((got = pread(Buffer, chunk.data(), chunk.size(), at)) > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(got));
        at += got;
    }
    close(Buffer);
    Saved = Buffer = -1;
    return text;
}

} // namespace platterun
