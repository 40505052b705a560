#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vintrel::web {

// The page's files kept by path: a page has no paths to give, but a binding
// file names its DLLs and units by path, and the binding module opens them so.
// The folder is the session's own, below the temporary folder (the module's
// memory in the browser), and goes with it.
class PageFiles {
public:
    PageFiles();
    ~PageFiles();
    PageFiles(const PageFiles&) = delete;
    PageFiles& operator=(const PageFiles&) = delete;

    // A new folder of its own for one binding file and what it names.
    std::filesystem::path NewFolder();
    // Where the DLLs and units opened without a binding file are kept.
    const std::filesystem::path& Loose() const { return loose_; }

    // Writes `bytes` at `path` in one write, making its folders.
    static void Write(const std::filesystem::path& path, std::string_view bytes);

private:
    std::filesystem::path root_;
    std::filesystem::path loose_;
    int folders_ = 0;
};

}  // namespace vintrel::web
