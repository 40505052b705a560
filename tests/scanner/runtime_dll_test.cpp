// Every DLL of the installed mingw-w64 runtime, checked against the export
// listing of the toolchain's own objdump. Skipped where none is installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "scanner/scan_helpers.h"
#include "support/run_process.h"

namespace vintrel::test {
namespace {

namespace fs = std::filesystem;

// Debian puts the runtime DLLs in /usr/lib/gcc/<triplet>/<version>/.
std::vector<std::string> RuntimeDlls(const std::string& triplet)
{
    std::vector<std::string> dlls;
    std::error_code missing;
    for (const fs::directory_entry& version : fs::directory_iterator("/usr/lib/gcc/" + triplet, missing)) {
        for (const fs::directory_entry& file : fs::directory_iterator(version.path(), missing)) {
            if (file.is_regular_file() && file.path().extension() == ".dll")
                dlls.push_back(file.path().string());
        }
    }
    std::sort(dlls.begin(), dlls.end());
    return dlls;
}

// objdump -p prints the name pointer table as lines "\t[%4ld] name" under the
// heading "[Ordinal/Name Pointer] Table", up to an empty line. The number is
// the name-ordinal array's entry as stored, without the Base.
Listing ObjdumpListing(const std::string& objdumpOutput)
{
    std::istringstream lines(objdumpOutput);
    std::string line;
    while (std::getline(lines, line) && line != "[Ordinal/Name Pointer] Table") {
    }
    Listing listing;
    while (std::getline(lines, line) && !line.empty()) {
        const std::size_t open = line.find('[');
        const std::size_t close = line.find("] ", open);
        const int index = std::stoi(line.substr(open + 1, close - open - 1));
        listing.emplace_back(line.substr(close + 2), static_cast<std::uint16_t>(index));
    }
    return listing;
}

class ScannerRuntimeDll : public testing::TestWithParam<std::string> {};

TEST_P(ScannerRuntimeDll, ListsWhatObjdumpLists)
{
    const std::string triplet = GetParam();
    const std::vector<std::string> dlls = RuntimeDlls(triplet);
    if (dlls.empty())
        GTEST_SKIP() << "no " << triplet << " runtime DLLs installed";

    for (const std::string& dll : dlls) {
        SCOPED_TRACE(dll);
        ProcessResult objdump;
        try {
            objdump = RunProcess({triplet + "-objdump", "-p", dll});
        } catch (const std::runtime_error&) {
            GTEST_SKIP() << triplet << "-objdump is not installed";
        }
        ASSERT_EQ(objdump.exitCode, 0) << objdump.err;
        const Listing expected = ObjdumpListing(objdump.out);
        ASSERT_FALSE(expected.empty()) << "objdump lists no exported names";
        EXPECT_EQ(ScanFile(dll), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Triplets, ScannerRuntimeDll, testing::Values("x86_64-w64-mingw32", "i686-w64-mingw32"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param.substr(0, info.param.find('-'));
                         });

}  // namespace
}  // namespace vintrel::test
