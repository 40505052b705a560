#include "web/page_files.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "core/exception.h"

namespace vintrel::web {

namespace {

// Sessions side by side (the native tests') each get a folder of their own.
std::filesystem::path SessionFolder()
{
    static std::atomic<int> sessions{0};
    return std::filesystem::temp_directory_path() /
           ("vintrel-page-" + std::to_string(::getpid()) + "-" + std::to_string(sessions++));
}

}  // namespace

PageFiles::PageFiles() : root_(SessionFolder()), loose_(root_ / "opened") {}

PageFiles::~PageFiles()
{
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path PageFiles::NewFolder()
{
    return root_ / ("binding" + std::to_string(++folders_));
}

void PageFiles::Write(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::create_directories(path.parent_path());
    // One write: emscripten's memory file grows its storage by an eighth at
    // each of a file stream's buffer-sized writes, copying it every time.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.string().c_str(), "wb"), &std::fclose);
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() ||
        std::fclose(out.release()) != 0)
        throw Exception("Couldn't write file " + path.string());
}

}  // namespace vintrel::web
