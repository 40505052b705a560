/*
 * Saves the soft file-size limit and the SIGXFSZ handler, changes both, and restores them on
 * destruction.
 */
#include "support/file_size_limit.h"

#include <csignal>
#include <stdexcept>

namespace vintrel::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    // The hard limit stays as it was, so the destructor can raise this again.
    limited.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limited) != 0)
        throw std::runtime_error("cannot limit the file size");
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace vintrel::test
