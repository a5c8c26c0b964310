#include "app/descriptor_room.hpp"

#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platterun {

std::optional<std::string> DescriptorShortage(int count) {
    std::vector<int> opened;
    int failure = 0;
    // An eventfd needs no file to exist, only a free descriptor.
    for (int i = 0; i < count && failure == 0; ++i) {
        const int fd = eventfd(0, EFD_CLOEXEC);
        if (fd < 0) {
            failure = errno;
        } else {
            opened.push_back(fd);
        }
    }
    for (const int fd : opened) {
        close(fd);
    }
    if (failure == EMFILE) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        return "out of file descriptors: the game may have " + std::to_string(limit.rlim_cur) +
               " open (ulimit -n)";
    }
    if (failure == ENFILE) {
        return "the system is out of file descriptors (ENFILE)";
    }
    return std::nullopt;
}

} // namespace platterun
