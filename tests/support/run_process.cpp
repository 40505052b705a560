/*
 * Runs child programs for the tests and provides the temporary folders and whole-file reads and
 * writes they need. RunProcess sends output to files in a TempDir instead of pipes, so a child
 * that prints a lot on both streams cannot block while the parent waits. The files are read back
 * once the child has ended.
 */
#include "support/run_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace vintrel::test {

namespace {

std::string ReadAndRemove(const std::string& path)
{
    std::string text = ReadFileBytes(path);
    std::filesystem::remove(path);
    return text;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& workingDir,
                         const std::string& stdoutFile)
{
    TempDir capture;
    const std::string outPath = capture.File("out");
    const std::string errPath = capture.File("err");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (stdoutFile.empty())
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    else
        posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(), O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order they were added. The folder changes after the opens, so a
    // relative stdoutFile is resolved against the caller's folder.
    if (!workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());

    std::vector<char*> args;
    // The pointers refer into argv, which outlives the spawn call. argv must hold at least the
    // program name.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    const int spawnError = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0)
        throw std::runtime_error("cannot start " + argv[0]);

    int status = 0;
    waitpid(pid, &status, 0);
    ProcessResult result;
    // A child ended by signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (stdoutFile.empty())
        result.out = ReadAndRemove(outPath);
    result.err = ReadAndRemove(errPath);
    return result;
}

std::string CliPath()
{
    const char* path = std::getenv("VINTREL_CLI");
    if (path == nullptr)
        throw std::runtime_error("VINTREL_CLI is not set: run the tests through ctest");
    return path;
}

TempDir::TempDir()
{
    // mkdtemp replaces the six X characters in place, so path_ can be set only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "vintrel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace vintrel::test
