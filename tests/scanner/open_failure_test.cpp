// Files that are no PE image, or no regular file at all, and what a scanner
// leaves open after it fails or is destroyed.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

#include "scanner/dll_scanner.h"
#include "scanner/scan_helpers.h"
#include "support/run_process.h"

namespace vintrel::test {
namespace {

struct OpenCase {
    std::string name;
    // Makes the file to scan in `dir` and returns its path.
    std::function<std::string(const TempDir& dir)> make;
    // The expected message; "Couldn't open file " is followed by the path.
    std::string message;
    bool namesPath = false;
};

void PrintTo(const OpenCase& c, std::ostream* out)
{
    *out << c.name;
}

std::function<std::string(const TempDir&)> FileWith(std::string bytes)
{
    return [bytes](const TempDir& dir) {
        WriteFileBytes(dir.File("input.dll"), bytes);
        return dir.File("input.dll");
    };
}

// An MS-DOS program: a full MZ header whose e_lfanew is 0, then real-mode code.
std::string DosProgram()
{
    std::string bytes(64, '\0');
    bytes.replace(0, 2, "MZ");
    return bytes + "\xB4\x4C\xCD\x21";  // mov ah, 4Ch; int 21h
}

// A 16-bit Windows program: its e_lfanew leads to an "NE" header.
std::string NewExecutable()
{
    std::string bytes = DosProgram();
    bytes[pe::kPeHeaderPosition] = 0x44;
    return bytes + std::string("NE\x05\x0A", 4) + std::string(60, '\0');
}

const OpenCase kOpenCases[] = {
    {"MissingFile", [](const TempDir& dir) { return dir.File("missing.dll"); }, "Couldn't open file ", true},
    {"PathWithBlank", [](const TempDir& dir) { return dir.File("no such.dll"); }, "Couldn't open file ", true},
    {"Directory", [](const TempDir& dir) { return dir.Path(); }, "Couldn't open file ", true},
    {"Fifo",
     [](const TempDir& dir) {
         const std::string path = dir.File("pipe.dll");
         if (::mkfifo(path.c_str(), 0600) != 0)
             throw std::runtime_error("cannot make a FIFO");
         return path;
     },
     "Couldn't open file ", true},
    {"CharacterDevice", [](const TempDir&) { return std::string("/dev/null"); }, "Couldn't open file ", true},
    {"EmptyFile", FileWith(""), "The file is empty"},
    {"TextFile", FileWith("This is no library.\n"), "Not a MZ file"},
    {"MzOnly", FileWith("MZ"), "Not a PE file"},
    {"DosProgram", FileWith(DosProgram()), "Not a PE file"},
    {"NewExecutable", FileWith(NewExecutable()), "Not a PE file"},
};

class ScannerOpenFailure : public testing::TestWithParam<OpenCase> {};

TEST_P(ScannerOpenFailure, FailsWithItsMessageAndKeepsNothingOpen)
{
    const TempDir dir;
    const std::string path = GetParam().make(dir);
    const std::string expected = GetParam().message + (GetParam().namesPath ? path : "");
    const int openBefore = OpenDescriptorCount();
    EXPECT_EQ(ScanFailure(path), expected);
    EXPECT_EQ(OpenDescriptorCount(), openBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScannerOpenFailure, testing::ValuesIn(kOpenCases),
                         [](const testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

// Bytes in memory have no open or mapping step to fail: what is no PE image
// fails at the signatures, and no bytes at all are said to be empty as an
// empty file is.
TEST(ScannerOpenFailure, BytesInMemoryFailAtTheSignatures)
{
    for (const OpenCase& c : kOpenCases) {
        if (c.namesPath)
            continue;
        const TempDir dir;
        const std::string bytes = ReadFileBytes(c.make(dir));
        EXPECT_EQ(ScanBytesFailure(bytes), c.message) << c.name;
    }
}

// Failures at each stage after the open: the mapping, the signatures, and
// inside the export directory.
class ScannerReleaseAfterFailure : public testing::TestWithParam<std::string> {};

TEST_P(ScannerReleaseAfterFailure, LeavesNothingOpenAndTheFileWritable)
{
    const TempDir dir;
    const std::string path = dir.File("input.dll");
    WriteFileBytes(path, GetParam());
    ASSERT_NE(ScanFailure(path), "no failure");

    EXPECT_EQ(OpenReferences(path), 0);
    std::ofstream writer(path, std::ios::binary | std::ios::trunc);
    EXPECT_TRUE(writer << "rewritten");
}

std::string UnterminatedNameImage()
{
    PeImage image = StandardImage();
    image.bytes.resize(image.sections[0].exports->namesEnd - 1);
    return image.bytes;
}

INSTANTIATE_TEST_SUITE_P(Stages, ScannerReleaseAfterFailure,
                         testing::Values(std::string(), std::string("text"), DosProgram(), UnterminatedNameImage()));

// The scanner reads a mapping of the file, held until it is destroyed.
TEST(ScannerLifetime, HoldsTheMappedFileUntilDestroyed)
{
    const TempDir dir;
    const std::string path = dir.File("input.dll");
    StandardImage().WriteTo(path);
    {
        const TDLLScanner scanner(path);
        EXPECT_EQ(scanner.NameCount(), StandardListing().size());
        EXPECT_EQ(OpenReferences(path), 2);  // the descriptor and the view
    }
    EXPECT_EQ(OpenReferences(path), 0);
}

}  // namespace
}  // namespace vintrel::test
