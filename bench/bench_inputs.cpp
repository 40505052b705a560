/*
 * Makes the benchmarks' input files on demand and keeps their paths in static maps, so that later
 * callers with the same key get the file already written. Asking for a unit runs the whole chain:
 * the 64-bit DLL is written if needed, loaded into a workspace, its rows filled in, and the
 * generated text stored in the same temporary folder.
 */
#include "bench_inputs.h"

#include <map>
#include <tuple>

#include "generator/unit_generator.h"
#include "support/run_process.h"
#include "synthetic_dll.h"
#include "table/load_dll.h"

namespace vintrel::bench {

namespace {

const test::TempDir& Folder()
{
    static const test::TempDir folder;
    return folder;
}

}  // namespace

const char* ModeName(UnitMode mode)
{
    return mode == UnitMode::External ? "external" : "loader";
}

UnitOptions OptionsFor(UnitMode mode)
{
    UnitOptions options;
    options.UseExternal = mode == UnitMode::External;
    options.UseStdCall = true;
    return options;
}

const std::string& SyntheticDllPath(std::size_t count, test::PeFormat format)
{
    static std::map<std::tuple<std::size_t, test::PeFormat>, std::string> paths;
    // The lookup and the insertion are one step; a map's nodes stay put, so references returned
    // earlier survive later insertions.
    auto [entry, added] = paths.try_emplace({count, format});
    if (added) {
        entry->second = Folder().File(SyntheticDllFileName(count, format));
        SyntheticDll(SyntheticNames(count), format).WriteTo(entry->second);
    }
    return entry->second;
}

Workspace RoutineWorkspace(std::size_t count)
{
    Workspace workspace;
    LoadDLL(workspace, SyntheticDllPath(count, test::PeFormat::Pe32Plus));
    // Rows count from 1, so the last one is ProcCount itself.
    for (int row = 1; row <= workspace.ProcCount; ++row) {
        workspace.Procs.SetCell(KindColumn, row, "Function");
        workspace.Procs.SetCell(ParmsColumn, row, kTenParameters);
    }
    return workspace;
}

const std::string& UnitPath(std::size_t count, UnitMode mode)
{
    static std::map<std::tuple<std::size_t, UnitMode>, std::string> paths;
    auto [entry, added] = paths.try_emplace({count, mode});
    if (added) {
        entry->second = Folder().File("names" + std::to_string(count) + "-" + ModeName(mode) + ".pas");
        test::WriteFileBytes(entry->second, GenerateUnit(RoutineWorkspace(count), OptionsFor(mode)));
    }
    return entry->second;
}

}  // namespace vintrel::bench
