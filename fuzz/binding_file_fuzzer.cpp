// A binding file's text: it is read into a binding or refused with a message
// naming the file; a binding it gives is written back as a text that reads
// into the same binding.

#include <string>

#include "binding/binding_file.h"
#include "check.h"
#include "core/exception.h"

using vintrel::fuzz::Check;

namespace {

// The file stands in a folder of its own, so its relative paths come back
// relative to it when the binding is written at the same place.
constexpr const char* FilePath = "/fuzz/project/lib.vintrel";

// Compares routine by routine at the same index, so a changed order counts as a change too. The
// places are left out: they hold line numbers, and a text written anew may put a routine on
// another line.
bool SameRoutines(const vintrel::Binding& a, const vintrel::Binding& b)
{
    // Equal counts come first, as the loop indexes both lists with one i. The parameter counts
    // compared below guard the inner loop in the same way.
    if (a.routines.size() != b.routines.size())
        return false;
    for (std::size_t i = 0; i < a.routines.size(); ++i) {
        const vintrel::RoutineBinding& x = a.routines[i];
        const vintrel::RoutineBinding& y = b.routines[i];
        // The flags count beside the texts: a parameter text given as "" and one not given both
        // leave an empty parms, and only hasParms tells them apart.
        if (x.exportName != y.exportName || x.hasKind != y.hasKind || x.kind != y.kind || x.hasParms != y.hasParms ||
            x.parms != y.parms || x.pascalName != y.pascalName || x.parameters.size() != y.parameters.size())
            return false;
        for (std::size_t p = 0; p < x.parameters.size(); ++p)
            if (x.parameters[p].mode.name != y.parameters[p].mode.name ||
                x.parameters[p].mode.mode != y.parameters[p].mode.mode ||
                x.parameters[p].mode.type != y.parameters[p].mode.type)
                return false;
    }
    return true;
}

// headerPlace is not compared, as its line may move when the text is written anew.
bool SameMachine(const vintrel::MachineBinding& a, const vintrel::MachineBinding& b)
{
    return a.include == b.include && a.defines == b.defines && a.header == b.header;
}

// The first difference ends the run, so its message names the earliest group that changed.
// ChosenIdentifiers and options.Doc are not compared themselves: the reader fills them from
// pascalName and doc, which are.
void CheckSameBinding(const vintrel::Binding& a, const vintrel::Binding& b)
{
    Check(a.unit == b.unit && a.output == b.output, "the unit's name or file changed");
    Check(a.options.UseExternal == b.options.UseExternal && a.options.UseIndex == b.options.UseIndex &&
              a.options.UseStdCall == b.options.UseStdCall && a.options.UseFpcMode == b.options.UseFpcMode &&
              a.doc == b.doc,
          "an option changed");
    Check(a.dll == b.dll && a.other == b.other && a.first == b.first, "a DLL changed");
    Check(SameMachine(a.win32, b.win32) && SameMachine(a.win64, b.win64), "a machine's header inputs changed");
    Check(a.sources.size() == b.sources.size(), "the number of units and headers changed");
    // Compared in order, since sources are applied in their order.
    for (std::size_t i = 0; i < a.sources.size() && i < b.sources.size(); ++i)
        Check(a.sources[i].header == b.sources[i].header && a.sources[i].path == b.sources[i].path,
              "a unit or header changed");
    Check(a.include == b.include && a.defines == b.defines && a.uses == b.uses && a.decls == b.decls,
          "a header option changed");
    Check(a.allow == b.allow && a.block == b.block && a.allowHeaders == b.allowHeaders &&
              a.blockHeaders == b.blockHeaders,
          "an export list changed");
    Check(SameRoutines(a, b), "a routine's choices changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    // Built with an explicit length, so zero bytes in the input reach the reader instead of ending
    // the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    vintrel::Binding binding;
    try {
        binding = vintrel::ReadBindingText(text, FilePath);
    } catch (const vintrel::Exception& error) {
        // Only vintrel::Exception counts as a refusal. An exception of another type leaves this
        // function uncaught and ends the run as a failure.
        Check(std::string(error.what()).starts_with(std::string(FilePath) + ":"), "a refusal does not name the file");
        return 0;
    }
    std::string written;
    try {
        written = vintrel::BindingFileText(binding, FilePath);
    } catch (const vintrel::Exception&) {
        // Fail does not return, so written holds a whole text from here on.
        vintrel::fuzz::Fail("a binding read from a file cannot be written");
    }
    vintrel::Binding again;
    try {
        // Read with the path it was written for, since relative paths resolve against that path's
        // folder.
        again = vintrel::ReadBindingText(written, FilePath);
    } catch (const vintrel::Exception&) {
        vintrel::fuzz::Fail("the text written for a binding is refused");
    }
    CheckSameBinding(binding, again);
    return 0;
}
