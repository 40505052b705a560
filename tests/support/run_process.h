#pragma once

#include <string>
#include <vector>

namespace vintrel::test {

struct ProcessResult {
    int exitCode = -1;  // the exit status, or 128 + signal number
    std::string out;
    std::string err;
};

// Runs a program (looked up on PATH) with no standard input and returns what
// it printed. `workingDir` empty keeps the test's own folder. `stdoutFile`, an
// existing file or device such as /dev/full, takes the standard output
// instead of the returned `out`.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& workingDir = {},
                         const std::string& stdoutFile = {});

// The vintrel-cli built with the tests (ctest passes its path in VINTREL_CLI).
std::string CliPath();

// A fresh empty folder below the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Whole-file helpers for fixtures and outputs.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace vintrel::test
