#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixture_program.h"
#include "support/run_process.h"
#include "support/windows_toolchain.h"

// Debian's GnuPG family for mingw-w64 (libgpg-error, libgcrypt, libassuan,
// libksba, libnpth), unpacked by the gnupg_sdk fixture as an SDK ships it:
// each machine's headers and DLLs in a folder of their own. One unit per
// library for both machines, each parse given its machine's folder, and
// libgpg-error's own header per machine (its gpgrt_ssize_t is long on i686,
// int64_t on x86_64). The libraries built on libgpg-error use its unit. A
// program through all five runs under both Wines.

namespace vintrel {
namespace {

using test::ProcessResult;
using test::RunProcess;
using test::TempDir;
using test::WindowsTarget;

const std::string Sdk = GNUPG_SDK;

struct Library {
    const char* dll;      // in each machine's bin folder
    const char* header;   // in each machine's include folder
    const char* unit;     // the unit's identifier, which vintrel-cli takes from the DLL's name
    bool usesGpgError;    // its header includes gpg-error.h
};

const Library Libraries[] = {
    {"libgpg-error-0.dll", "gpg-error.h", "libgpg_error_0", false},
    {"libgcrypt-20.dll", "gcrypt.h", "libgcrypt_20", true},
    {"libassuan-0.dll", "assuan.h", "libassuan_0", true},
    {"libksba-8.dll", "ksba.h", "libksba_8", true},
    {"libnpth-0.dll", "npth.h", "libnpth_0", false},
};

// vintrel-cli unit for both machines' DLLs: libgpg-error's header is each
// machine's own, the others' are alike and find libgpg-error's header in
// their machine's folder.
std::vector<std::string> UnitArguments(const Library& library, const std::string& folder)
{
    std::vector<std::string> args = {test::CliPath(), "unit", Sdk + "/win32/bin/" + library.dll,
                                     "--other", Sdk + "/win64/bin/" + library.dll,
                                     "--win32-I", Sdk + "/win32/include", "--win64-I", Sdk + "/win64/include",
                                     "-o", folder + "/" + library.unit + ".pas"};
    if (std::string(library.header) == "gpg-error.h") {
        args.insert(args.end(), {"--win32-header", Sdk + "/win32/include/gpg-error.h",
                                 "--win64-header", Sdk + "/win64/include/gpg-error.h"});
    } else {
        args.insert(args.end(), {"--header", Sdk + "/win64/include/" + library.header});
    }
    if (library.usesGpgError)
        args.insert(args.end(), {"--uses", folder + "/libgpg_error_0.pas"});
    return args;
}

// Every unit in `folder`, libgpg-error's first; each report on its own.
std::vector<ProcessResult> MakeUnits(const std::string& folder)
{
    std::vector<ProcessResult> reports;
    for (const Library& library : Libraries) {
        reports.push_back(RunProcess(UnitArguments(library, folder)));
        EXPECT_EQ(reports.back().exitCode, 0) << library.unit << ": " << reports.back().err;
    }
    return reports;
}

class GnupgUnits : public testing::TestWithParam<WindowsTarget> {};

TEST_P(GnupgUnits, ProgramThroughTheFamilysUnits)
{
    const WindowsTarget target = GetParam();
    const TempDir dir;
    MakeUnits(dir.Path());
    const std::string bin = Sdk + (target == WindowsTarget::Win64 ? "/win64/bin/" : "/win32/bin/");
    std::vector<std::string> dlls;
    for (const Library& library : Libraries)
        dlls.push_back(bin + library.dll);
    const ProcessResult run = test::RunFixtureProgram(target, dir.Path(), "use_gnupg.pas", dlls);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // SHA-256("abc") is FIPS 180-2's value; gpgrt_getline counts "hello" and
    // its LF; assuan_new and npth_init answer 0, no error, and assuan_get_pid
    // ASSUAN_INVALID_PID, (pid_t) -1.
    EXPECT_EQ(run.out,
              "gcrypt=TRUE\r\n"
              "sha256=ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\r\n"
              "getline=6 ho\r\n"
              "assuan_new=0\r\n"
              "pid=-1\r\n"
              "ksba=TRUE npth=0\r\n");
}

// Named so that the win32 run carries the win32-run label.
INSTANTIATE_TEST_SUITE_P(Debian, GnupgUnits, testing::Values(WindowsTarget::Win64, WindowsTarget::Win32),
                         test::WineTestName);

// libgcrypt's unit leaves libgpg-error's error codes and types to its unit:
// gpg-error.h's constants are declared once, in libgpg-error's unit.
TEST(GnupgUnitsUsingGpgError, ErrorCodesAreDeclaredInLibgpgErrorsUnitOnly)
{
    const TempDir dir;
    const std::vector<ProcessResult> reports = MakeUnits(dir.Path());
    const std::string gpgError = test::ReadFileBytes(dir.File("libgpg_error_0.pas"));
    EXPECT_NE(gpgError.find("\r\n GPG_ERR_NO_ERROR = 0;\r\n"), std::string::npos);
    for (std::size_t i = 1; i < std::size(Libraries); ++i) {
        if (!Libraries[i].usesGpgError)
            continue;
        const std::string unit = test::ReadFileBytes(dir.File(std::string(Libraries[i].unit) + ".pas"));
        EXPECT_EQ(unit.find(" GPG_ERR_NO_ERROR ="), std::string::npos) << Libraries[i].unit;
        EXPECT_NE(unit.find("Uses libgpg_error_0;"), std::string::npos) << Libraries[i].unit;
        EXPECT_NE(reports[i].err.find("Constants of the used units, not declared again: "), std::string::npos)
            << reports[i].err;
    }
}

}  // namespace
}  // namespace vintrel
