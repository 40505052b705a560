/*
 * Drives Free Pascal, Wine and objdump through RunProcess. The public compile functions differ
 * only in the switches they pass to Compile, and both they and RunUnderWine return the
 * ProcessResult, so a caller must check the exit code itself. ImportsOf and ExportsOf instead
 * parse objdump's printed headers line by line and throw when objdump fails.
 */
#include "support/windows_toolchain.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>

namespace vintrel::test {

namespace {

std::string Objdump(WindowsTarget target)
{
    return target == WindowsTarget::Win64 ? "x86_64-w64-mingw32-objdump" : "i686-w64-mingw32-objdump";
}

std::string ObjdumpHeaders(WindowsTarget target, const std::string& path)
{
    const ProcessResult dump = RunProcess({Objdump(target), "-p", path});
    if (dump.exitCode != 0)
        throw std::runtime_error("objdump cannot read " + path + ": " + dump.err);
    return dump.out;
}

ProcessResult Compile(WindowsTarget target, const std::string& programPath, const std::vector<std::string>& switches)
{
    const std::string toolchain = FPC_WINDOWS_DIR;
    const bool win64 = target == WindowsTarget::Win64;
    // The 64-bit compiler is looked up on PATH, while the 32-bit one is taken from the toolchain
    // folder.
    const std::string compiler = win64 ? "ppcx64" : toolchain + "/ppc386";
    const std::string units = toolchain + "/units/" + (win64 ? "x86_64-win64" : "i386-win32");
    // -n: no fpc.cfg, whose unit paths are the Linux ones.
    const std::filesystem::path program(programPath);
    std::vector<std::string> command = {compiler, "-n", "-T" + TargetName(target), "-Fu" + units};
    command.insert(command.end(), switches.begin(), switches.end());
    // The bare file name is enough, because the compiler runs in the program's own folder.
    command.push_back(program.filename().string());
    return RunProcess(command, program.parent_path().string());
}

}  // namespace

std::string TargetName(WindowsTarget target)
{
    return target == WindowsTarget::Win64 ? "win64" : "win32";
}

ProcessResult CompileForWindows(WindowsTarget target, const std::string& programPath, const std::string& mode)
{
    return Compile(target, programPath, {"-M" + mode});
}

ProcessResult CompileWithDelphiDefaults(WindowsTarget target, const std::string& programPath)
{
    // -Sj- is {$J-}, -Sh is {$H+}; -B: units compiled before in another mode are compiled again.
    return Compile(target, programPath, {"-Mdelphiunicode", "-Sj-", "-Sh", "-B"});
}

ProcessResult CompileWithRangeChecks(WindowsTarget target, const std::string& programPath)
{
    return Compile(target, programPath, {"-Mdelphi", "-Cr", "-Co", "-B"});
}

std::string ExeOf(const std::string& programPath)
{
    // Only the last extension is replaced: dir/app.pas becomes dir/app.exe.
    return std::filesystem::path(programPath).replace_extension(".exe").string();
}

ProcessResult RunUnderWine(WindowsTarget target, const std::string& exePath, const std::string& wineDebug)
{
    const std::filesystem::path exe(exePath);
    const std::string folder = exe.parent_path().string();
    const bool win64 = target == WindowsTarget::Win64;
    const std::string prefix = win64 ? WINE_PREFIX : WINE32_PREFIX;
    // env sets these variables for the child alone and leaves the test process unchanged. The
    // empty override turns off mscoree and mshtml, so Wine does not offer to install its .NET and
    // HTML packages.
    std::vector<std::string> command = {"env", "WINEPREFIX=" + prefix, "WINEDEBUG=" + wineDebug,
                                        "WINEDLLOVERRIDES=mscoree,mshtml="};
    if (!win64) {
        const std::string temp = std::filesystem::temp_directory_path().string();
        // rfind from position 0 matches at the start only. The added slash keeps a sibling such as
        // /tmp2 from passing for /tmp, and it also rejects the temporary folder itself.
        if (folder.rfind(temp + "/", 0) != 0)
            throw std::runtime_error("the 32-bit Wine runs programs below " + temp + " only, not " + exePath);
        // The runner goes between env and wine, and what follows the -- is the command to run
        // inside the root. The prefix lies outside that root and is therefore bound into it.
        command.insert(command.end(), {WINE32_RUNNER, "run", std::string(WINE32_DIR) + "/root", "--bind", prefix,
                                       "--cd", folder, "--"});
    }
    command.insert(command.end(), {"wine", exe.filename().string()});
    return RunProcess(command, folder);
}

ProcessResult RunUnderWine(const std::string& exePath, const std::string& wineDebug)
{
    return RunUnderWine(WindowsTarget::Win64, exePath, wineDebug);
}

std::string Wine32DllDir()
{
    return std::string(WINE32_DIR) + "/root/usr/lib/i386-linux-gnu/wine/i386-windows";
}

// objdump -p lists each imported DLL as "DLL Name: NAME", then one line a
// routine: "vma hint name" for a name, "vma ordinal <none>" for an ordinal.
std::vector<ImportedRoutine> ImportsOf(WindowsTarget target, const std::string& path)
{
    std::istringstream lines(ObjdumpHeaders(target, path));
    std::vector<ImportedRoutine> imports;
    std::string line;
    // Holds the DLL whose routines are being read and is empty outside such a list, so other
    // header lines are skipped. A blank line ends the list.
    std::string dll;
    while (std::getline(lines, line)) {
        const std::string dllTag = "\tDLL Name: ";
        if (line.rfind(dllTag, 0) == 0) {
            dll = line.substr(dllTag.size());
            continue;
        }
        if (dll.empty())
            continue;
        std::istringstream fields(line);
        std::string vma;
        std::string hintOrOrdinal;
        std::string name;
        if (line.empty()) {
            dll.clear();
        } else if (fields >> vma >> hintOrOrdinal >> name && vma != "vma:") {
            // For an import by name the second field is only a hint and is dropped, leaving
            // ordinal 0. For an import by ordinal that field is the ordinal, and the name stays
            // empty.
            if (name == "<none>")
                imports.push_back({dll, "", static_cast<std::uint32_t>(std::stoul(hintOrOrdinal))});
            else
                imports.push_back({dll, name, 0});
        }
    }
    return imports;
}

// The export address table's lines "[ENTRY] +base[ORDINAL] RVA ..." give each
// entry's ordinal as objdump works it out; the names follow as "[ENTRY] NAME"
// after the "[Ordinal/Name Pointer] Table" heading.
std::vector<ExportedName> ExportsOf(WindowsTarget target, const std::string& dllPath)
{
    std::istringstream lines(ObjdumpHeaders(target, dllPath));
    // Filled from the address table, which objdump prints first, and looked up when the names
    // follow.
    std::map<std::uint32_t, std::uint32_t> ordinalOfEntry;
    std::vector<ExportedName> exports;
    bool inNames = false;
    std::string line;
    // Reads the number between the bracket at `open` and the next closing one; stoul skips the
    // padding spaces. In "[   3] +base[   4]" the first bracket gives 3, and base + 5, the
    // position of the second bracket, gives 4.
    const auto numberAfter = [&line](std::size_t open) {
        return static_cast<std::uint32_t>(std::stoul(line.substr(open + 1, line.find(']', open) - open - 1)));
    };
    while (std::getline(lines, line)) {
        const std::size_t open = line.find('[');
        const std::size_t base = line.find("+base[");
        if (line == "[Ordinal/Name Pointer] Table")
            inNames = true;
        else if (inNames && line.empty())
            break;
        else if (base != std::string::npos)
            ordinalOfEntry[numberAfter(open)] = numberAfter(base + 5);
        else if (inNames)
            exports.push_back({line.substr(line.find(']') + 2), ordinalOfEntry.at(numberAfter(open))});
    }
    return exports;
}

}  // namespace vintrel::test
