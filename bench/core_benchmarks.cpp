// The library's steps on export-heavy inputs, each beside the plain pass of
// the hardware it has to beat: a memcpy of the unit's size, a split of the
// unit's lines. Names: step/variant/count, so that bench/ratios pairs them.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_inputs.h"
#include "generator/unit_generator.h"
#include "pascal_types/unknown_types.h"
#include "reader/read_unit.h"
#include "table/load_dll.h"

namespace vintrel::bench {

namespace {

using test::PeFormat;

std::string Name(const std::string& step, const std::string& variant, std::size_t count)
{
    return step + "/" + variant + "/" + std::to_string(count);
}

void LoadDll(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        Workspace workspace;
        LoadDLL(workspace, path);
        benchmark::DoNotOptimize(workspace.ProcCount);
    }
}

void Generate(benchmark::State& state, std::size_t count, UnitMode mode)
{
    const Workspace workspace = RoutineWorkspace(count);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string unit = GenerateUnit(workspace, OptionsFor(mode));
        bytes = unit.size();
        benchmark::DoNotOptimize(unit.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}

// Build's look at the types every row's text names, which goes with each
// generation the window, the page and vintrel-cli make.
void CheckTypes(benchmark::State& state, std::size_t count, UnitMode mode)
{
    const Workspace workspace = RoutineWorkspace(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(UnknownTypes(workspace, mode == UnitMode::Loader));
}

// One memcpy of as many bytes as the generated unit holds, into a buffer
// whose pages are already in place.
void CopyUnitSize(benchmark::State& state, std::size_t count, UnitMode mode)
{
    const std::string source = GenerateUnit(RoutineWorkspace(count), OptionsFor(mode));
    std::string target(source.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(source.size() * state.iterations()));
}

// The same memcpy into pages the system has to supply first, as a new unit's
// buffer is: what page faults add on this machine.
void CopyUnitSizeToNewPages(benchmark::State& state, std::size_t count, UnitMode mode)
{
    const std::string source = GenerateUnit(RoutineWorkspace(count), OptionsFor(mode));
    for (auto _ : state) {
        void* target = mmap(nullptr, source.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        std::memcpy(target, source.data(), source.size());
        benchmark::ClobberMemory();
        munmap(target, source.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(source.size() * state.iterations()));
}

// Reads into a table fresh from the open, so the name index is built in the run.
void Read(benchmark::State& state, std::size_t count, UnitMode mode)
{
    Workspace opened;
    LoadDLL(opened, SyntheticDllPath(count, PeFormat::Pe32Plus));
    const std::string& unit = UnitPath(count, mode);
    DeclarationTable table;
    for (auto _ : state) {
        state.PauseTiming();
        table = opened.Procs;  // the last round's table goes here, untimed
        state.ResumeTiming();
        ReadUnit(table, unit, [](const std::string&) {});
        benchmark::DoNotOptimize(table.RowCount());
    }
}

// Reads the unit in the reader's chunk size and finds every line end: the
// least a line reader has to do.
void SplitLines(benchmark::State& state, std::size_t count, UnitMode mode)
{
    const std::string& unit = UnitPath(count, mode);
    std::vector<char> buffer(65536);
    for (auto _ : state) {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(unit.c_str(), "rb"), &std::fclose);
        std::size_t lines = 0;
        while (const std::size_t filled = std::fread(buffer.data(), 1, buffer.size(), file.get())) {
            const char* end = buffer.data() + filled;
            for (const char* at = buffer.data(); (at = static_cast<const char*>(std::memchr(at, '\r', end - at)));
                 ++at)
                ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
}

// Looks up every name once, each in a case other than the table's.
void FindEveryRow(benchmark::State& state, std::size_t count)
{
    Workspace workspace;
    LoadDLL(workspace, SyntheticDllPath(count, PeFormat::Pe32Plus));
    std::vector<std::string> queries;
    for (int row = 1; row <= workspace.ProcCount; ++row) {
        std::string name = workspace.Procs.Cell(NameColumn, row);
        for (char& c : name)
            c = static_cast<char>(c ^ (std::isalpha(static_cast<unsigned char>(c)) ? 0x20 : 0));
        queries.push_back(std::move(name));
    }
    workspace.Procs.FindRow(queries.front());  // builds the index outside the loop
    for (auto _ : state) {
        for (const std::string& query : queries)
            benchmark::DoNotOptimize(workspace.Procs.FindRow(query));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(queries.size() * state.iterations()));
}

void Register(const std::string& name, auto&&... arguments)
{
    benchmark::RegisterBenchmark(name.c_str(), arguments...)->Unit(benchmark::kMillisecond);
}

void RegisterAll()
{
    for (const std::size_t count : {kSmallCount, kOrdinalCount, kHugeCount}) {
        for (const PeFormat format : {PeFormat::Pe32, PeFormat::Pe32Plus}) {
            const std::string& path = SyntheticDllPath(count, format);
            Register(Name("load_dll", format == PeFormat::Pe32 ? "x86" : "x64", count), LoadDll, path);
        }
    }
    for (const std::size_t count : {kSmallCount, kOrdinalCount}) {
        for (const UnitMode mode : {UnitMode::External, UnitMode::Loader}) {
            Register(Name("generate", ModeName(mode), count), Generate, count, mode);
            Register(Name("unknown_types", ModeName(mode), count), CheckTypes, count, mode);
            Register(Name("memcpy", ModeName(mode), count), CopyUnitSize, count, mode);
            Register(Name("memcpy_new_pages", ModeName(mode), count), CopyUnitSizeToNewPages, count, mode);
            Register(Name("read_unit", ModeName(mode), count), Read, count, mode);
            Register(Name("split_lines", ModeName(mode), count), SplitLines, count, mode);
        }
        Register(Name("find_row", "every_name", count), FindEveryRow, count);
    }
}

}  // namespace

}  // namespace vintrel::bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    vintrel::bench::RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
