// DLLs and programs built by mingw-w64 during the build, for both
// architectures; the x86_64 ones are PE32+ images. The expected names and
// indexes are those the fixtures' sources and .def file give.

#include <gtest/gtest.h>

#include <string>

#include "scanner/scan_helpers.h"
#include "support/run_process.h"

namespace vintrel::test {
namespace {

struct RealCase {
    std::string file;
    Listing expected;
};

void PrintTo(const RealCase& c, std::ostream* out)
{
    *out << c.file;
}

const Listing kOrdinals = {{"Alpha", 2}, {"Beta", 1}, {"Gamma", 4}};

const RealCase kRealCases[] = {
    {"calc_i686.dll", {{"Add@8", 0}, {"Counter", 1}, {"Negate", 2}}},
    {"calc_x86_64.dll", {{"Add", 0}, {"Counter", 1}, {"Negate", 2}}},
    {"ordinals_i686.dll", kOrdinals},
    {"ordinals_x86_64.dll", kOrdinals},
    {"program_i686.exe", {{"Version", 0}}},
    {"program_x86_64.exe", {{"Version", 0}}},
};

class ScannerRealBinary : public testing::TestWithParam<RealCase> {};

TEST_P(ScannerRealBinary, ListsTheNamesItsSourceExports)
{
    EXPECT_EQ(ScanFile(std::string(SCANNER_FIXTURES) + "/" + GetParam().file), GetParam().expected);
}

TEST_P(ScannerRealBinary, ListsTheSameFromItsBytesInMemory)
{
    EXPECT_EQ(ScanBytes(ReadFileBytes(std::string(SCANNER_FIXTURES) + "/" + GetParam().file)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ScannerRealBinary, testing::ValuesIn(kRealCases),
                         [](const testing::TestParamInfo<RealCase>& info) {
                             std::string name = info.param.file;
                             for (char& c : name) {
                                 if (c == '.')
                                     c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace vintrel::test
