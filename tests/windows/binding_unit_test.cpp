#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixture_program.h"
#include "support/run_process.h"
#include "support/windows_toolchain.h"

// The unit vintrel-cli build makes from zlib's binding file, with var
// streams given by the parameters' modes, compiled unchanged for both
// machines in both forms and run under both Wines: zlib reads and writes
// the caller's record through the reference as through the header's pointer,
// and zlibVersion answers under the identifier the file chose for it.

namespace vintrel {
namespace {

using test::ProcessResult;
using test::TempDir;
using test::WindowsTarget;

std::string Binding(bool loader)
{
    const std::string include = std::filesystem::path(ZLIB_HEADER).parent_path().string();
    std::string text = "output = \"zlib1.pas\"\n" + std::string(loader ? "form = \"loader\"\n" : "") +
                       "[win64]\ndll = \"" ZLIB_DLL_X86_64 "\"\n[win32]\ndll = \"" ZLIB_DLL_I686 "\"\n"
                       "[header]\nfiles = [\"" ZLIB_HEADER "\"]\ninclude = [\"" + include + "\"]\n"
                       "[exports]\nblock = [\"gz*\"]\n";
    for (const char* routine : {"deflate", "deflateEnd", "inflate", "inflateEnd"})
        text += "[routines." + std::string(routine) + ".parameters.strm]\nmode = \"var\"\n";
    return text + "[routines.zlibVersion]\nname = \"ZVersion\"\n";
}

class BindingUnitUnderWine : public testing::TestWithParam<WindowsTarget> {};

TEST_P(BindingUnitUnderWine, ZlibStreamsThroughVarRecords)
{
    const WindowsTarget target = GetParam();
    for (const bool loader : {false, true}) {
        SCOPED_TRACE(loader ? "loader" : "external");
        TempDir dir;
        test::WriteFileBytes(dir.File("zlib.vintrel"), Binding(loader));
        const ProcessResult built = test::RunProcess({test::CliPath(), "build", dir.File("zlib.vintrel")});
        ASSERT_EQ(built.exitCode, 0) << built.err;
        const std::string unit = test::ReadFileBytes(dir.File("zlib1.pas"));
        ASSERT_NE(unit.find("Function deflate(var strm: z_stream; flush: LongInt):LongInt; cdecl;"), std::string::npos);
        const ProcessResult run = test::RunFixtureProgram(target, dir.Path(), "use_zlib_var.pas",
                                                          {target == WindowsTarget::Win64 ? ZLIB_DLL_X86_64 : ZLIB_DLL_I686});
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        // zlib's own answers: a stream that ends, 63 bytes in, and the text back.
        EXPECT_EQ(run.out,
                  "deflateInit=TRUE\r\ndeflate=TRUE total_in=63 smaller=TRUE\r\ndeflateEnd=TRUE\r\n"
                  "inflateInit=TRUE\r\ninflate=TRUE\r\nvintrel vintrel vintrel vintrel vintrel vintrel vintrel vintrel\r\n"
                  "inflateEnd=TRUE\r\nversion=" ZLIB_HEADER_VERSION "\r\n");
    }
}

// Named so that the win32 run carries the win32-run label.
INSTANTIATE_TEST_SUITE_P(Zlib, BindingUnitUnderWine, testing::Values(WindowsTarget::Win64, WindowsTarget::Win32),
                         test::WineTestName);

}  // namespace
}  // namespace vintrel
