#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/unit_generator.h"
#include "generator_fixtures.h"

namespace vintrel {
namespace {

using test::MakeWorkspace;
using test::SplitUnitLines;

// A pair as mingw-w64 builds it: Mul is stdcall ("Mul@8" on win32), Sub cdecl
// at another ordinal on win64, Wide only in the win64 DLL (base 1 there).
Workspace PairWorkspace()
{
    Workspace workspace = MakeWorkspace("Pair.dll", {{"Function", "Mul", "0", "(A, B: Integer): Integer; stdcall;"},
                                                     {"Function", "Sub", "1", "(A, B: Integer): Integer; cdecl;"},
                                                     {"Function", "Wide", "2", ": Int64; cdecl;"}});
    MachinePair& pair = workspace.Machines;
    pair.fileNames = {"Pair.dll", "Pair.dll"};
    pair.ordinalBases = {1, 1};
    pair.rows = {{{{"Mul@8", 0}, {"Mul", 0}}}, {{{"Sub", 1}, {"Sub", 2}}}, {{{"", 0}, {"Wide", 1}}}};
    workspace.Machine = 0x14C;
    workspace.OrdinalBase = 1;
    return workspace;
}

std::vector<std::string> LinesAfter(const std::string& unit, const std::string& first, std::size_t count)
{
    const std::vector<std::string> lines = SplitUnitLines(unit);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == first)
            return std::vector<std::string>(lines.begin() + i, lines.begin() + std::min(lines.size(), i + count));
    }
    return {};
}

// Each machine imports its own DLL's name; the routine the win32 DLL lacks is
// declared, imported and fetched on win64 only; what is alike is written once.
TEST(BothMachineUnit, BranchesOnlyWhereTheMachinesDiffer)
{
    const Workspace workspace = PairWorkspace();
    UnitOptions external;
    const std::string unit = GenerateUnit(workspace, external);
    EXPECT_EQ(LinesAfter(unit, "Interface", 9),
              (std::vector<std::string>{"Interface", "", "Function Mul(A, B: Integer): Integer; stdcall;",
                                        "Function Sub(A, B: Integer): Integer; cdecl;",
                                        "{ Only the Win64 DLL exports Wide }", "{$IF SizeOf(Pointer) = 8}",
                                        "Function Wide: Int64; cdecl;", "{$IFEND}", ""}));
    EXPECT_EQ(LinesAfter(unit, " PAIRDLL='Pair.DLL';", 11),
              (std::vector<std::string>{" PAIRDLL='Pair.DLL';", "", "{$IF SizeOf(Pointer) = 8}",
                                        "Function Mul; external PAIRDLL;", "{$ELSE}",
                                        "Function Mul; external PAIRDLL name 'Mul@8';", "{$IFEND}",
                                        "Function Sub; external PAIRDLL;", "{$IF SizeOf(Pointer) = 8}",
                                        "Function Wide; external PAIRDLL;", "{$IFEND}"}));

    // With Index the ordinals differ for Sub (3 against 2) but not for Mul.
    UnitOptions index;
    index.UseIndex = true;
    EXPECT_EQ(LinesAfter(GenerateUnit(workspace, index), "Function Mul; external PAIRDLL index 1;", 6),
              (std::vector<std::string>{"Function Mul; external PAIRDLL index 1;", "{$IF SizeOf(Pointer) = 8}",
                                        "Function Sub; external PAIRDLL index 3;", "{$ELSE}",
                                        "Function Sub; external PAIRDLL index 2;", "{$IFEND}"}));
}

TEST(BothMachineUnit, LoaderFetchesEachMachinesNameAndDeclaresWhatOneLacksForTheOtherOnly)
{
    UnitOptions loader;
    loader.UseExternal = false;
    const std::string unit = GenerateUnit(PairWorkspace(), loader);
    EXPECT_EQ(LinesAfter(unit, "Var", 7),
              (std::vector<std::string>{"Var", " _Mul : Function(A, B: Integer): Integer; stdcall;",
                                        " _Sub : Function(A, B: Integer): Integer; cdecl;",
                                        "{$IF SizeOf(Pointer) = 8}", " _Wide : Function: Int64; cdecl;", "{$IFEND}",
                                        ""}));
    EXPECT_EQ(LinesAfter(unit, "   AddExitProc(FreePair);", 10),
              (std::vector<std::string>{"   AddExitProc(FreePair);", "{$IF SizeOf(Pointer) = 8}",
                                        "   @_Mul:=GetProcAddress(PairHandle,'Mul');", "{$ELSE}",
                                        "   @_Mul:=GetProcAddress(PairHandle,'Mul@8');", "{$IFEND}",
                                        "   @_Sub:=GetProcAddress(PairHandle,'Sub');", "{$IF SizeOf(Pointer) = 8}",
                                        "   @_Wide:=GetProcAddress(PairHandle,'Wide');", "{$IFEND}"}));
    // A missing routine is named as the machine's DLL exports it: Mul@8 on win32.
    EXPECT_EQ(LinesAfter(unit, "Function Mul;", 7),
              (std::vector<std::string>{"Function Mul;", " begin", "{$IF SizeOf(Pointer) = 8}",
                                        "  if @_Mul = nil then FindPair(@@_Mul,'Mul');", "{$ELSE}",
                                        "  if @_Mul = nil then FindPair(@@_Mul,'Mul@8');", "{$IFEND}"}));
    // The wrapper of Wide, the last routine, stands in its branch.
    EXPECT_EQ(LinesAfter(unit, "Function Wide;", 7),
              (std::vector<std::string>{"Function Wide;", " begin", "  if @_Wide = nil then FindPair(@@_Wide,'Wide');",
                                        "  Result:=_Wide;", " end;", "", "{$IFEND}"}));
}

// The check asks each machine's DLL for its own export name of a routine
// named by its C name ("Mul", "Mul@8" on win32 only) or by its identifier
// where that is another ("div" is "div_" in the unit, exported alike on both);
// any other name goes to GetProcAddress as given. A unit for one machine
// keeps the check it always had.
TEST(BothMachineUnit, AvailabilityCheckAsksEachMachinesDllForItsOwnExportName)
{
    Workspace workspace = PairWorkspace();
    workspace.Procs.SetRowCount(5);
    workspace.Procs.SetCell(KindColumn, 4, "Procedure");
    workspace.Procs.SetCell(NameColumn, 4, "div");
    workspace.Machines.rows.push_back({{{"div", 3}, {"div", 3}}});
    UnitOptions loader;
    loader.UseExternal = false;
    EXPECT_EQ(LinesAfter(GenerateUnit(workspace, loader), "Function PairHas;", 13),
              (std::vector<std::string>{"Function PairHas;", " Var", "  Asked: AnsiString;", " begin",
                                        "  if PairHandle = 0 then LoadPair;", "  Asked:=Name;",
                                        "  if Name = 'div_' then Asked:='div';", "{$IF SizeOf(Pointer) = 4}",
                                        "  if Name = 'Mul' then Asked:='Mul@8';", "{$IFEND}",
                                        "  Result:=GetProcAddress(PairHandle,PAnsiChar(Asked)) <> nil;", " end;",
                                        ""}));

    workspace.Machines = MachinePair();
    EXPECT_EQ(LinesAfter(GenerateUnit(workspace, loader), "Function PairHas;", 5),
              (std::vector<std::string>{"Function PairHas;", " begin", "  if PairHandle = 0 then LoadPair;",
                                        "  Result:=GetProcAddress(PairHandle,PAnsiChar(Name)) <> nil;", " end;"}));
}

// A library that names its DLLs per machine (pair32.dll, pair64.dll): each
// machine's unit must load its own file, else one machine's program does not
// start (external) or raises "not found" at its first call (loader). Names
// alike but for case are one file to Windows and keep one line.
TEST(BothMachineUnit, NamesEachMachinesDllWhereTheirNamesDiffer)
{
    Workspace workspace = PairWorkspace();
    workspace.CurrentDLL = "pair32.dll";
    workspace.DLLName = "pair32";
    workspace.Machines.fileNames = {"pair32.dll", "pair64.dll"};
    const std::vector<std::string> constant = {"Const", "{$IF SizeOf(Pointer) = 8}", " PAIR32DLL='pair64.DLL';",
                                               "{$ELSE}", " PAIR32DLL='pair32.DLL';", "{$IFEND}", ""};
    EXPECT_EQ(LinesAfter(GenerateUnit(workspace, UnitOptions{}), "Const", 7), constant);

    UnitOptions loader;
    loader.UseExternal = false;
    const std::string unit = GenerateUnit(workspace, loader);
    EXPECT_EQ(LinesAfter(unit, "  ErrMode:=SetErrorMode(SEM_NOOPENFILEERRORBOX);", 6),
              (std::vector<std::string>{"  ErrMode:=SetErrorMode(SEM_NOOPENFILEERRORBOX);", "{$IF SizeOf(Pointer) = 8}",
                                        "  pair32Handle:=LoadLibrary('pair64.DLL');", "{$ELSE}",
                                        "  pair32Handle:=LoadLibrary('pair32.DLL');", "{$IFEND}"}));
    EXPECT_EQ(LinesAfter(unit, "   pair32Handle:=0;", 6),
              (std::vector<std::string>{"   pair32Handle:=0;", "{$IF SizeOf(Pointer) = 8}",
                                        "   raise Epair32.Create('pair64.DLL not found');", "{$ELSE}",
                                        "   raise Epair32.Create('pair32.DLL not found');", "{$IFEND}"}));
    EXPECT_EQ(LinesAfter(unit, "  if pair32Handle = 0 then Loadpair32;", 6),
              (std::vector<std::string>{
                  "  if pair32Handle = 0 then Loadpair32;", "{$IF SizeOf(Pointer) = 8}",
                  "  if Routine^ = nil then raise Epair32.Create(Name + ' not found in pair64.DLL');", "{$ELSE}",
                  "  if Routine^ = nil then raise Epair32.Create(Name + ' not found in pair32.DLL');", "{$IFEND}"}));
    EXPECT_NE(unit.find("{ Whether pair32.DLL or pair64.DLL exports Name (loading it as a call does) }"),
              std::string::npos);

    // A routine of variable arguments, which the loader imports at start.
    workspace.Procs.SetCell(ParmsColumn, 2, "(A: Integer): Integer; cdecl; varargs;");
    EXPECT_EQ(LinesAfter(GenerateUnit(workspace, loader),
                         "{ Variable arguments cannot pass through a procedural variable: imported when the program "
                         "starts }",
                         6),
              (std::vector<std::string>{
                  "{ Variable arguments cannot pass through a procedural variable: imported when the program starts }",
                  "{$IF SizeOf(Pointer) = 8}", "Function Sub; external 'pair64.DLL';", "{$ELSE}",
                  "Function Sub; external 'pair32.DLL';", "{$IFEND}"}));

    workspace.Machines.fileNames = {"pair32.dll", "PAIR32.DLL"};
    EXPECT_EQ(LinesAfter(GenerateUnit(workspace, UnitOptions{}), "Const", 3),
              (std::vector<std::string>{"Const", " PAIR32DLL='pair32.DLL';", ""}));
}

// A one-machine unit stops the other machine's compile where that machine
// would get it wrong; a unit with nothing of the kind keeps its bytes.
TEST(OneMachineUnit, RefusesTheOtherMachineOnlyWhereItWouldBeWrong)
{
    const std::string win32Guard =
        "{$IFDEF WIN64}{$MESSAGE ERROR 'This unit is for win32 only: make one unit for both machines with "
        "the win64 DLL opened beside the win32 one (vintrel-cli --other)'}{$ENDIF}";
    const std::string win64Guard =
        "{$IFDEF CPU386}{$MESSAGE ERROR 'This unit is for win64 only: make one unit for both machines with "
        "the win32 DLL opened beside the win64 one (vintrel-cli --other)'}{$ENDIF}";
    struct Case {
        const char* what;
        std::uint16_t machine;
        const char* name;
        bool layouts;
        std::string guard;  // the line after the Unit line
    };
    const Case cases[] = {
        {"decorated win32 name", 0x14C, "Mul@8", false, win32Guard},
        {"fastcall win32 name", 0x14C, "@Mul@8", false, win32Guard},
        {"plain win32 name", 0x14C, "Mul", false, ""},
        {"win64 record of its own layout", 0x8664, "Mul", true, win64Guard},
        {"win64 name with an at sign", 0x8664, "Mul@8", false, ""},
        {"ARM64 record", 0xAA64, "Mul", true, ""},
    };
    for (const Case& c : cases) {
        Workspace workspace = MakeWorkspace("Pair.dll", {{"Function", c.name, "0", ": Integer; stdcall;"}});
        workspace.Machine = c.machine;
        workspace.Bindings.oneMachineLayouts = c.layouts;
        const std::vector<std::string> lines = SplitUnitLines(GenerateUnit(workspace, UnitOptions{}));
        ASSERT_GT(lines.size(), 4u);
        EXPECT_EQ(lines[2], "Unit Pair;") << c.what;
        EXPECT_EQ(lines[3], c.guard) << c.what;
    }

    Workspace both = PairWorkspace();
    both.Bindings.oneMachineLayouts = true;
    EXPECT_EQ(SplitUnitLines(GenerateUnit(both, UnitOptions{}))[3], "");
}

}  // namespace
}  // namespace vintrel
