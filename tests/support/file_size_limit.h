#pragma once

#include <sys/resource.h>

namespace vintrel::test {

// While it lives, a file can grow to `bytes` only: a write beyond fails with
// EFBIG, even for the superuser. SIGXFSZ, which would end the process at that
// write, is ignored meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace vintrel::test
