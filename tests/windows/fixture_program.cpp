/*
 * Builds and runs one fixture program in a folder that the caller has already filled with units;
 * when compiling fails, the build's result goes back in place of the run's.
 */
#include "fixture_program.h"

#include <filesystem>

namespace vintrel::test {

ProcessResult RunFixtureProgram(WindowsTarget target, const std::string& folder, const std::string& program,
                                const std::vector<std::string>& dlls)
{
    const std::filesystem::path into(folder);
    // copy_file throws when the destination exists, so a folder takes the same program only once.
    std::filesystem::copy_file(std::filesystem::path(WINDOWS_FIXTURES) / program, into / program);
    for (const std::string& dll : dlls)
        std::filesystem::copy_file(dll, into / std::filesystem::path(dll).filename());
    const std::string programPath = (into / program).string();
    const ProcessResult build = CompileForWindows(target, programPath);
    if (build.exitCode != 0)
        return build;
    return RunUnderWine(target, ExeOf(programPath));
}

std::string WineTestName(const testing::TestParamInfo<WindowsTarget>& info)
{
    return info.param == WindowsTarget::Win64 ? "Win64" : "Win32Wine";
}

}  // namespace vintrel::test
