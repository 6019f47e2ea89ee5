// While the object lives, no file this process writes may grow past `bytes` (RLIMIT_FSIZE): a
// write beyond fails with EFBIG, as on a disk with only that much room left. The signal such a
// write raises is ignored meanwhile.
#pragma once

#include <csignal>
#include <cstddef>
#include <sys/resource.h>

struct FileSizeLimit {
    explicit FileSizeLimit(size_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit small = old;
        small.rlim_cur = bytes;
        oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        ok = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool ok = false;
    struct rlimit old {};
    void (*oldSignal)(int) = SIG_DFL;
};
