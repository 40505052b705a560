#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generator/unit_generator.h"
#include "header/import_header.h"
#include "support/run_process.h"
#include "table/kinds.h"

// Function-like macros that call an exported routine become routines of the
// unit, and casts of numbers to procedural types constants, for small headers
// of our own; tests/windows runs them under Wine.

namespace vintrel {
namespace {

constexpr std::uint16_t MachineAmd64 = 0x8664;

// The functions the macros below call, all exported but `unexported`.
const std::string Declarations =
    "typedef struct rec { int a; void *p; } rec;\n"
    "typedef void (*cb)(void *);\n"
    "#define VERSION \"1.0\"\n#define LIMIT 10\nenum { E_ONE = 1 };\n"
    "int f(rec *r, int n, const char *s, unsigned size);\n"
    "double g(double x);\n"
    "void h(cb c, rec *r);\n"
    "int v(int n, ...);\n"
    "int unexported(int n);\n";

const std::vector<std::string> Exports = {"f", "g", "h", "v"};

Workspace Imported(const std::string& macros, HeaderReport* report = nullptr)
{
    const test::TempDir dir;
    test::WriteFileBytes(dir.File("lib.h"), Declarations + macros);
    Workspace workspace;
    workspace.Machine = MachineAmd64;
    workspace.Procs.SetRowCount(static_cast<int>(Exports.size()) + 1);
    for (std::size_t i = 0; i < Exports.size(); ++i)
        workspace.Procs.SetCell(NameColumn, static_cast<int>(i) + 1, Exports[i]);
    const HeaderReport filled = ImportHeader(workspace, dir.File("lib.h"), {});
    if (report != nullptr)
        *report = filled;
    return workspace;
}

struct Translated {
    std::string macro;
    std::string heading;
    std::string call;  // the body's line between " begin" and " end;"
};

// Each routine is what a Pascal programmer would write for the macro by
// hand: the parameters typed as the called routine takes them, C's literals
// in Pascal's forms, sizeof as SizeOf of the declared record, casts as
// typecasts (to a procedural type through Pointer), and names that Pascal
// reserves or the rows take given way.
const std::vector<Translated> TranslatedCases = {
    {"#define F1(r, n) f((r), (n), VERSION, (unsigned)sizeof(rec))", "Function F1(r: Prec; n: LongInt):LongInt;",
     "  Result:=f(r, n, VERSION, Cardinal(SizeOf(rec)));"},
    {"#define F2(r) F1(r, LIMIT)\n#define F1(r, n) f(r, n, \"\", 0)", "Function F2(r: Prec):LongInt;",
     "  Result:=F1(r, LIMIT);"},
    // Integers in decimal, as the Const section writes them: a value above
    // High(Int64) in hex would be -1 to both compilers and fail -Cr.
    {"#define F3(r) f(r, 0x1FUL, \"it's\", E_ONE)", "Function F3(r: Prec):LongInt;",
     "  Result:=f(r, 31, 'it''s', E_ONE);"},
    {"#define F4(r) f(r, 1, VERSION, 0xFFFFFFFFFFFFFFFFULL)", "Function F4(r: Prec):LongInt;",
     "  Result:=f(r, 1, VERSION, 18446744073709551615);"},
    // A parameter named, case aside, like what the body names (a constant,
    // the callee, a type) gives way: in Pascal it would stand for that name.
    {"#define F5(limit) f(0, LIMIT, VERSION, limit)", "Function F5(limit_: Cardinal):LongInt;",
     "  Result:=f(0, LIMIT, VERSION, limit_);"},
    {"#define F6(F) f(0, F, VERSION, 0)", "Function F6(F_: LongInt):LongInt;", "  Result:=f(0, F_, VERSION, 0);"},
    {"#define F7(REC) f(0, REC, VERSION, sizeof(rec))", "Function F7(REC_: LongInt):LongInt;",
     "  Result:=f(0, REC_, VERSION, SizeOf(rec));"},
    {"#define G1() g(-1.5e3)", "Function G1:Double;", "  Result:=g(-1.5e3);"},
    {"#define G2(x) (g(x))", "Function G2(x: Double):Double;", "  Result:=g(x);"},
    {"#define H1(r) h(((cb)-1), r)", "Procedure H1(r: Prec);", "  h(cb(Pointer(-1)), r);"},
    {"#define P1(r) (f)(r, 1, \"x\", 2)", "Function P1(r: Prec):LongInt;", "  Result:=f(r, 1, 'x', 2);"},
    {"#define begin(end) g(end)", "Function begin_(end_: Double):Double;", "  Result:=g(end_);"},
    {"#define F(x) g(x)", "Function F_(x: Double):Double;", "  Result:=g(x);"},
};

TEST(HeaderMacroRoutines, CallsOfExportedRoutinesBecomeRoutinesThatMakeTheSameCall)
{
    for (const Translated& c : TranslatedCases) {
        SCOPED_TRACE(c.macro);
        const Workspace workspace = Imported(c.macro + "\n");
        const std::vector<PascalRoutine>& routines = workspace.Bindings.routines;
        const auto routine = std::find_if(routines.begin(), routines.end(),
                                          [&](const PascalRoutine& r) { return r.heading == c.heading; });
        ASSERT_NE(routine, routines.end()) << (routines.empty() ? "none" : routines.front().heading);
        EXPECT_EQ(routine->body, (std::vector<std::string>{" begin", c.call, " end;"}));
    }
}

// Anything but one call with arguments a routine can pass is left whole
// and named in the report.
TEST(HeaderMacroRoutines, EveryOtherMacroIsReportedAndNotWritten)
{
    const std::vector<std::string> untranslated = {
        "#define N1(r, n) f(r, n + 1, VERSION, 0)",       // arithmetic
        "#define N2(r) f((rec *)r, 1, VERSION, 0)",       // a cast written with a declarator
        "#define N3(r, unused) f(r, 1, VERSION, 0)",      // a parameter the call does not type
        "#define N4(n) v(n, 1)",                          // variable arguments
        "#define N5(n) unexported(n)",                    // no row exports it
        "#define N6(...) f(__VA_ARGS__)",                 // a variadic macro
        "#define N7(r) f(r, 1, VERSION)",                 // too few arguments
        "#define N8(r) f(r, r, VERSION, 0)",              // one parameter for two types
        "#define N9(x) N10(x)\n#define N10(x) N9(x)",     // a loop, with no function at its end
        "#define N11(r) f(r, 1, VERSION, 'c')",           // a character literal
        "#define N12(r) g(r)->a",                         // more than the call
        "#define N13(r) f(r, 1, VERSION, 0);",            // a statement
        "#define N14(r) f(r, 1, UNKNOWN, 0)",             // an unknown name
        "#define N15(r) f(r, 1, \"a\\n\", 0)",            // an escape in a string
        "#define N16(r) N5(r)",                           // through a macro left out
    };
    std::string macros;
    std::vector<std::string> names;
    for (const std::string& macro : untranslated) {
        macros += macro + "\n";
        for (std::size_t at = 0; (at = macro.find("#define ", at)) != std::string::npos; at += 8)
            names.push_back(macro.substr(at + 8, macro.find('(', at) - at - 8));
    }
    HeaderReport report;
    const Workspace workspace = Imported(macros, &report);
    EXPECT_TRUE(workspace.Bindings.routines.empty()) << workspace.Bindings.routines.front().heading;
    std::sort(names.begin(), names.end());
    std::vector<std::string> reported = report.macrosWithArguments;
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, names);
}

// sqlite3's SQLITE_STATIC and SQLITE_TRANSIENT: a constant of the procedural
// type for Free Pascal, a Pointer for Delphi (see WritePointerConstants). The
// header's own HANDLE is its own pointer type, declared under its name, not
// Windows' integer handle, so a cast to it is such a constant too.
TEST(HeaderMacroRoutines, CastsOfNumbersToProceduralTypesArePointerConstants)
{
    HeaderReport report;
    const Workspace workspace = Imported(
        "#define CB_STATIC ((cb)0)\n#define CB_TRANSIENT ((cb)-1)\n#define CB_HEX ((cb)(0x10))\n"
        "#define NO_HANDLE ((HANDLE)-1)\ntypedef void *HANDLE;\n#define H2(r) h(CB_TRANSIENT, r)\n",
        &report);
    std::vector<std::string> constants;
    for (const PointerConstant& constant : workspace.Bindings.pointerConstants)
        constants.push_back(constant.name + ": " + constant.type + " = " + constant.value);
    EXPECT_EQ(constants, (std::vector<std::string>{"CB_STATIC: cb = Pointer(0)", "CB_TRANSIENT: cb = Pointer(-1)",
                                                   "CB_HEX: cb = Pointer(16)", "NO_HANDLE: HANDLE = Pointer(-1)"}));
    const auto& types = workspace.Bindings.types;
    EXPECT_NE(std::find_if(types.begin(), types.end(),
                           [](const PascalDeclaration& type) {
                               return type.lines == std::vector<std::string>{" HANDLE = Pointer;"};
                           }),
              types.end());
    EXPECT_TRUE(report.macrosWithoutValue.empty());
    ASSERT_EQ(workspace.Bindings.routines.size(), 1u);
    EXPECT_EQ(workspace.Bindings.routines[0].body[1], "  h(CB_TRANSIENT, r);");
}

// In the loader form each routine f has its variable _f: a macro named so
// is renamed, and so is the call of it, so that the unit declares no name
// twice in either form; a name the unit does not declare stays.
TEST(HeaderMacroRoutines, NoRoutineTakesANameOfTheLoaderForm)
{
    const Workspace workspace = Imported("#define _f(r) f(r, 1, VERSION, 0)\n#define _g(r) _f(r)\n"
                                         "#define _v_(r) f(r, 2, VERSION, 0)\n");
    std::vector<std::string> routines;
    for (const PascalRoutine& routine : workspace.Bindings.routines)
        routines.push_back(routine.heading + routine.body[1]);
    EXPECT_EQ(routines, (std::vector<std::string>{"Function _f_(r: Prec):LongInt;  Result:=f(r, 1, VERSION, 0);",
                                                  "Function _g_(r: Prec):LongInt;  Result:=_f_(r);",
                                                  "Function _v_(r: Prec):LongInt;  Result:=f(r, 2, VERSION, 0);"}));
}

// A routine made from a macro whose callee is no routine of the unit any
// more (its row given the kind (Ignore)) is not written, and the notes name
// it, and the routines that call it through other macros.
TEST(HeaderMacroRoutines, ARoutineWhoseCalleeIsGoneIsLeftOutAndNamed)
{
    Workspace workspace = Imported("#define F1(r) f(r, 1, VERSION, 0)\n#define F2(r) F1(r)\n#define G1(x) g(x)\n");
    ASSERT_EQ(workspace.Bindings.routines.size(), 3u);
    workspace.Procs.SetCell(KindColumn, workspace.Procs.FindRow("f"), std::string(KindIgnore));
    for (const bool external : {true, false}) {
        UnitOptions options;
        options.UseExternal = external;
        UnitNotes notes;
        const std::string unit = GenerateUnit(workspace, options, &notes);
        EXPECT_EQ(unit.find("F1"), std::string::npos);
        EXPECT_EQ(unit.find("F2"), std::string::npos);
        EXPECT_NE(unit.find("Function G1(x: Double):Double;"), std::string::npos);
        EXPECT_EQ(notes.macroRoutinesLeftOut, (std::vector<std::string>{"F1", "F2"}));
        EXPECT_EQ(MacroRoutinesLeftOutNote(notes),
                  "2 routines made from the header's macros not written, as what they call is no routine of the "
                  "unit: F1, F2");
    }
}

}  // namespace
}  // namespace vintrel
