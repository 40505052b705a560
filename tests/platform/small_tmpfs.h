#pragma once

#include <cstddef>
#include <string>

namespace vintrel::test {

// A tmpfs of `bytes` mounted over an empty folder, in a mount namespace of
// this test process alone: nothing outside sees it, and it goes away with the
// process even when a test crashes. Only the superuser (with CAP_SYS_ADMIN)
// gets one; Failure() says why there is none.
class SmallTmpfs {
public:
    SmallTmpfs(const std::string& folder, std::size_t bytes);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return failure_.empty(); }
    const std::string& Failure() const { return failure_; }
    // Read-only even for the superuser: writes fail with EROFS.
    void MakeReadOnly();

private:
    std::string folder_;
    std::string failure_;
};

}  // namespace vintrel::test
