// The window's Open and Build on the 65,535-name DLL, each beside the same
// library step without the window. The window runs headless, answers its
// dialogs through the tests' prompts and paints after each command, as it
// would before the user sees the result.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <memory>

#include "bench_inputs.h"
#include "fake_prompts.h"
#include "generator/unit_generator.h"
#include "table/load_dll.h"
#include "ui/form1.h"
#include "ui/unit_pane.h"

namespace vintrel::bench {

namespace {

const std::string& DllPath()
{
    return SyntheticDllPath(kOrdinalCount, test::PeFormat::Pe32Plus);
}

// A shown window and the prompts that answer it.
struct Window {
    Window() : prompts(new test::FakePrompts), form(std::unique_ptr<ui::UserPrompts>(prompts))
    {
        form.show();
        QApplication::processEvents();
    }

    void Open()
    {
        prompts->dllToOpen = QString::fromStdString(DllPath());
        form.FileOpenClick();
        QApplication::processEvents();
    }

    test::FakePrompts* prompts;
    ui::TForm1 form;
};

void WindowOpen(benchmark::State& state)
{
    Window window;
    for (auto _ : state)
        window.Open();
    if (window.form.CurrentWorkspace().ProcCount != static_cast<int>(kOrdinalCount))
        state.SkipWithError("the window did not open the DLL");
}

void LibraryOpen(benchmark::State& state)
{
    for (auto _ : state) {
        Workspace workspace;
        LoadDLL(workspace, DllPath());
        benchmark::DoNotOptimize(workspace.ProcCount);
    }
}

// Every row a function with ten parameters (read from a unit), loader mode, stdcall.
void PrepareBuild(Window& window)
{
    window.Open();
    window.prompts->unitToRead = QString::fromStdString(UnitPath(kOrdinalCount, UnitMode::Loader));
    window.form.GetSourceClick();
    window.form.UseExternal->setChecked(false);
    window.form.UseStdCall->setChecked(true);
    QApplication::processEvents();
}

void WindowBuild(benchmark::State& state)
{
    Window window;
    PrepareBuild(window);
    for (auto _ : state) {
        window.form.SetSourceClick();
        QApplication::processEvents();
    }
    if (!window.prompts->errors.isEmpty() || window.form.Source->lines() < static_cast<int>(kOrdinalCount))
        state.SkipWithError("the window did not build the unit");
}

void LibraryBuild(benchmark::State& state)
{
    Window window;
    PrepareBuild(window);
    for (auto _ : state)
        benchmark::DoNotOptimize(GenerateUnit(window.form.CurrentWorkspace(), window.form.CheckedOptions()));
}

void RegisterAll()
{
    struct Case {
        const char* step;
        void (*run)(benchmark::State&);
    };
    const std::string count = "/" + std::to_string(kOrdinalCount);
    for (const Case& c : {Case{"window_open", WindowOpen}, Case{"library_open", LibraryOpen},
                          Case{"window_build", WindowBuild}, Case{"library_build", LibraryBuild}})
        benchmark::RegisterBenchmark((c.step + count).c_str(), c.run)->Unit(benchmark::kMillisecond);
}

}  // namespace

}  // namespace vintrel::bench

int main(int argc, char** argv)
{
    // Headless wherever it runs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    vintrel::bench::RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
