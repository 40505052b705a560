#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/run_process.h"

// Free Pascal for Windows and Wine, for tests that prove a unit where it is
// used: the toolchain that scripts/setup-fpc-windows builds, and the test
// run's own Wine prefix, which the windows_session fixture of tests/windows
// makes and keeps one wineserver alive for.

namespace vintrel::test {

enum class WindowsTarget { Win64, Win32 };

std::string TargetName(WindowsTarget target);  // "win64" or "win32"

// Compiles a program in Delphi mode (or the Free Pascal `mode` given, such as
// "objfpc", Lazarus' default) against the real Windows and SysUtils units; its
// own units are looked up beside it, and the .exe is written there.
ProcessResult CompileForWindows(WindowsTarget target, const std::string& programPath,
                                const std::string& mode = "delphi");

// Compiles a program as near to Delphi's default switches as Free Pascal
// comes: delphiunicode mode (String is UnicodeString), {$J-} (typed
// constants read-only) and {$H+}, every unit of its folder compiled anew
// with them.
ProcessResult CompileWithDelphiDefaults(WindowsTarget target, const std::string& programPath);

// The same in delphi mode with range and overflow checks on (-Cr -Co), for
// every unit of its folder compiled anew.
ProcessResult CompileWithRangeChecks(WindowsTarget target, const std::string& programPath);

// The .exe that CompileForWindows makes of a program.
std::string ExeOf(const std::string& programPath);

// Runs a Windows program under Wine from its own folder, the first place
// Windows looks for the DLLs it loads. A DLL that Wine has as a builtin of its
// own (zlib1.dll) is taken from Wine, whatever lies in the folder. `wineDebug`
// is WINEDEBUG's value ("+loaddll" traces each DLL loaded and unloaded on
// standard error). Programs print CR LF line ends.
// A 64-bit program runs under this machine's Wine; a 32-bit one under the
// 32-bit Wine of scripts/setup-wine32, in its chroot, with the prefix that the
// wine32_session fixture of tests/windows makes: its folder must lie below
// the system's temporary folder, which that Wine shares.
ProcessResult RunUnderWine(WindowsTarget target, const std::string& exePath, const std::string& wineDebug = "-all");
ProcessResult RunUnderWine(const std::string& exePath, const std::string& wineDebug = "-all");  // 64-bit

// Wine's own 32-bit DLLs, as in 32-bit Windows' system folder: the folder in
// the 32-bit Wine's chroot.
std::string Wine32DllDir();

// One entry of a PE file's import table: by name, or by ordinal when `name` is empty.
struct ImportedRoutine {
    std::string dll;
    std::string name;
    std::uint32_t ordinal = 0;
};

// A program's or DLL's import table as the matching mingw-w64 objdump reads it.
std::vector<ImportedRoutine> ImportsOf(WindowsTarget target, const std::string& path);

// A DLL's exported names with their ordinals (the entry plus the export
// directory's Base), as objdump reads them.
struct ExportedName {
    std::string name;
    std::uint32_t ordinal = 0;
};
std::vector<ExportedName> ExportsOf(WindowsTarget target, const std::string& dllPath);

}  // namespace vintrel::test
