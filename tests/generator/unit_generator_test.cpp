#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "generator/unit_generator.h"
#include "generator_fixtures.h"
#include "support/run_process.h"

namespace vintrel {
namespace {

using test::MakeWorkspace;
using test::SplitUnitLines;
using test::UnitLines;
using ::testing::Contains;

struct GoldenCase {
    UnitOptions options;
    const char* golden;
};

// The FOO.DLL table in every combination of the options, byte for byte.
TEST(UnitGenerator, FooUnitMatchesItsGoldenText)
{
    const GoldenCase cases[] = {
        {{.UseExternal = true, .UseIndex = false, .UseStdCall = false}, "external.pas"},
        {{.UseExternal = true, .UseIndex = true, .UseStdCall = false}, "external_index.pas"},
        {{.UseExternal = true, .UseIndex = false, .UseStdCall = true}, "external_stdcall.pas"},
        {{.UseExternal = true, .UseIndex = true, .UseStdCall = true}, "external_index_stdcall.pas"},
        {{.UseExternal = false, .UseIndex = false, .UseStdCall = false}, "loader.pas"},
        {{.UseExternal = false, .UseIndex = true, .UseStdCall = false}, "loader.pas"},
        {{.UseExternal = false, .UseIndex = false, .UseStdCall = true}, "loader_stdcall.pas"},
        {{.UseExternal = false, .UseIndex = true, .UseStdCall = true}, "loader_stdcall.pas"},
    };
    const Workspace foo = test::FooWorkspace();
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(std::string(c.golden) + (c.options.UseIndex ? " with Index" : ""));
        const std::string expected = test::ReadFileBytes(std::string(GENERATOR_GOLDEN_DIR) + "/" + c.golden);
        EXPECT_EQ(GenerateUnit(foo, c.options), expected);
    }
}

const std::string EmptyExternalUnit = UnitLines({
    "{ Interface for FOO.DLL }",
    "{ This Unit was build with Vintrel322.EXE By Kestraven <vintrel@vintrel.invalid> }",
    "Unit FOO;", "", "Interface", "", "", "Implementation", "",
    "Const", " FOODLL='FOO.DLL';", "", "", "end.",
});

TEST(UnitGenerator, TableWithoutRoutinesOrCommentsGivesTheFrameOnly)
{
    const Workspace justOpened = MakeWorkspace("FOO.DLL", {{"", "Alpha", "0", ""}, {"", "Beta", "1", "(A: Byte)"}});
    EXPECT_EQ(GenerateUnit(justOpened, {.UseExternal = true, .UseIndex = true, .UseStdCall = true}),
              EmptyExternalUnit);
}

// The stdcall option leaves rows that name their own convention alone, in
// the interface, the external declarations and the procedural variables.
TEST(UnitGenerator, RowsNamingTheirConventionTakeNoStdCall)
{
    const Workspace mixed = MakeWorkspace("FOO.DLL", {{"Function", "Alpha", "0", "(A: LongInt): LongInt; cdecl"},
                                                      {"Procedure", "Beta", "1", "(B: Byte)"}});
    const std::vector<std::string> external =
        SplitUnitLines(GenerateUnit(mixed, {.UseExternal = true, .UseIndex = false, .UseStdCall = true}));
    EXPECT_THAT(external, Contains("Function Alpha(A: LongInt): LongInt; cdecl;"));
    EXPECT_THAT(external, Contains("Procedure Beta(B: Byte); stdcall;"));
    EXPECT_THAT(external, Contains("Function Alpha; external FOODLL;"));
    EXPECT_THAT(external, Contains("Procedure Beta; stdcall; external FOODLL;"));
    const std::vector<std::string> loader =
        SplitUnitLines(GenerateUnit(mixed, {.UseExternal = false, .UseIndex = false, .UseStdCall = true}));
    EXPECT_THAT(loader, Contains(" _Alpha : Function(A: LongInt): LongInt; cdecl;"));
    EXPECT_THAT(loader, Contains(" _Beta : Procedure(B: Byte); stdcall;"));
}

TEST(UnitGenerator, KindsInAnotherCaseGiveNoLine)
{
    const Workspace oddKinds = MakeWorkspace("FOO.DLL", {
        {"function", "Alpha", "0", ":Integer;"},
        {"PROCEDURE", "Beta", "1", ""},
        {"comment", "Gamma", "2", "note"},
        {"(Ignore)", "Delta", "3", ""},
        {"Function ", "Epsilon", "4", ""},
    });
    const Workspace unset = MakeWorkspace("FOO.DLL", {{"", "Alpha", "0", ""}});
    EXPECT_EQ(GenerateUnit(oddKinds, {}), EmptyExternalUnit);
    const UnitOptions loader{.UseExternal = false};
    EXPECT_EQ(GenerateUnit(oddKinds, loader), GenerateUnit(unset, loader));
}

TEST(UnitGenerator, LowerCaseFileNameKeepsItsCaseExceptInTheLibraryConstant)
{
    const Workspace foo = MakeWorkspace("foo.dll", {{"Function", "Alpha", "0", ":Integer;"}});
    EXPECT_EQ(GenerateUnit(foo, {.UseExternal = true, .UseIndex = true}), UnitLines({
        "{ Interface for foo.dll }",
        "{ This Unit was build with Vintrel322.EXE By Kestraven <vintrel@vintrel.invalid> }",
        "Unit foo;", "", "Interface", "",
        "Function Alpha:Integer;",
        "", "Implementation", "",
        "Const", " FOODLL='foo.DLL';", "",
        "Function Alpha; external FOODLL index 0;",
        "", "end.",
    }));

    const std::vector<std::string> loaderLines = SplitUnitLines(GenerateUnit(foo, {.UseExternal = false}));
    for (const char* line : {" fooHandle : THandle = 0;", "Type Efoo = class(Exception);",
                             "Procedure Freefoo; far;", "Procedure Loadfoo;",
                             "  fooHandle:=LoadLibrary('foo.DLL');",
                             "   raise Efoo.Create('foo.DLL not found');",
                             "   AddExitProc(Freefoo);", "  if fooHandle = 0 then Loadfoo;"})
        EXPECT_THAT(loaderLines, Contains(line));
}

TEST(UnitGenerator, IndexClauseNamesTheOrdinalEntryPlusBase)
{
    struct Case {
        std::uint32_t base;
        const char* index;
        const char* clause;
    };
    for (const Case& c : {Case{0, "7", " index 7;"}, Case{1, "0", " index 1;"}, Case{10, "65535", " index 65545;"},
                          Case{4294967295u, "65535", " index 4295032830;"}}) {
        Workspace foo = MakeWorkspace("FOO.DLL", {{"Procedure", "Alpha", c.index, ""}});
        foo.OrdinalBase = c.base;
        const std::string line = std::string("Procedure Alpha; external FOODLL") + c.clause;
        EXPECT_THAT(SplitUnitLines(GenerateUnit(foo, {.UseExternal = true, .UseIndex = true})), Contains(line))
            << "base " << c.base;
        EXPECT_THAT(SplitUnitLines(GenerateUnit(foo, {.UseExternal = true})),
                    Contains("Procedure Alpha; external FOODLL;"));
    }
}

// A "}" would end the comment early; it goes into a comment of its own.
TEST(UnitGenerator, CommentRowsAreWrittenInTheInterfaceOnlyAndCloseWhereTheirTextEnds)
{
    const Workspace notes = MakeWorkspace("FOO.DLL", {
        {"Comment", "Empty", "7", ""},
        {"Comment", "Brace}", "8", "holds } and ;"},
    });
    for (const bool external : {true, false}) {
        SCOPED_TRACE(external ? "external" : "loader");
        const std::string unit = GenerateUnit(notes, {.UseExternal = external, .UseIndex = true});
        const std::vector<std::string> lines = SplitUnitLines(unit);
        EXPECT_THAT(lines, Contains("{Empty }"));
        EXPECT_THAT(lines, Contains("{Brace}(*}*){ holds }(*}*){ and ;}"));
        EXPECT_EQ(unit.find("Empty"), unit.rfind("Empty"));
        EXPECT_EQ(unit.find(" 7"), std::string::npos);
    }
}

// An empty Var section does not compile, so there is none.
TEST(UnitGenerator, LoaderWithoutRoutinesWritesNoVarButFreeAndLoad)
{
    const Workspace notes = MakeWorkspace("FOO.DLL", {{"Comment", "Gamma", "4", "obsolete"}});
    const std::string unit = GenerateUnit(notes, {.UseExternal = false});
    EXPECT_NE(unit.find(UnitLines({"Implementation", "", "Procedure FreeFOO; far;"})), std::string::npos);
    EXPECT_NE(unit.find(UnitLines({"   AddExitProc(FreeFOO);", "  end;", " end;", "", "", "end."})),
              std::string::npos);
}

// Free Pascal cannot compile one procedure with some 13,000 fetches.
TEST(UnitGenerator, LoaderFetchesMoreThan4096AddressesInNestedProcedures)
{
    for (const int routines : {4096, 4097}) {
        SCOPED_TRACE(routines);
        std::vector<test::TableRow> rows;
        for (int i = 1; i <= routines; ++i)
            rows.push_back({"Procedure", "R" + std::to_string(i), std::to_string(i), ""});
        const std::string unit = GenerateUnit(MakeWorkspace("FOO.DLL", rows), {.UseExternal = false});
        const std::string afterAddExitProc = UnitLines({"   AddExitProc(FreeFOO);", "   @_R1:=GetProcAddress(FOOHandle,'R1');"});
        if (routines == 4096) {
            EXPECT_NE(unit.find(afterAddExitProc), std::string::npos);
            EXPECT_EQ(unit.find("Fetch"), std::string::npos);
            continue;
        }
        EXPECT_NE(unit.find(UnitLines({"Procedure LoadFOO;", " Procedure Fetch1;", "  begin",
                                       "   @_R1:=GetProcAddress(FOOHandle,'R1');"})),
                  std::string::npos);
        EXPECT_NE(unit.find(UnitLines({"   @_R4096:=GetProcAddress(FOOHandle,'R4096');", "  end;", " Procedure Fetch2;",
                                       "  begin", "   @_R4097:=GetProcAddress(FOOHandle,'R4097');", "  end;", " Var"})),
                  std::string::npos);
        EXPECT_NE(unit.find(UnitLines({"   AddExitProc(FreeFOO);", "   Fetch1;", "   Fetch2;", "  end;", " end;"})),
                  std::string::npos);
    }
}

// The unit is named by an identifier made from the DLL's name; the library
// string keeps that name, quotes doubled.
TEST(UnitGenerator, FileNameThatIsNoIdentifierNamesTheUnitByOneMadeFromIt)
{
    struct Case {
        const char* fileName;
        const char* unitLine;
        const char* libraryLine;  // external form
        const char* loadLine;     // loader form
    };
    const Case cases[] = {
        {"libstdc++-6.dll", "Unit libstdc___6;", " LIBSTDC___6DLL='libstdc++-6.DLL';",
         "  libstdc___6Handle:=LoadLibrary('libstdc++-6.DLL');"},
        {"windows.media.dll", "Unit windows_media;", " WINDOWS_MEDIADLL='windows.media.DLL';",
         "  windows_mediaHandle:=LoadLibrary('windows.media.DLL');"},
        {"vulkan-1.dll", "Unit vulkan_1;", " VULKAN_1DLL='vulkan-1.DLL';",
         "  vulkan_1Handle:=LoadLibrary('vulkan-1.DLL');"},
        {"ab.d", "Unit ab;", " ABDLL='.DLL';", "  abHandle:=LoadLibrary('.DLL');"},
        {"my.library", "Unit my_lib;", " MY_LIBDLL='my.lib.DLL';", "  my_libHandle:=LoadLibrary('my.lib.DLL');"},
        {"it's.dll", "Unit it_s;", " IT_SDLL='it''s.DLL';", "  it_sHandle:=LoadLibrary('it''s.DLL');"},
        {"a}b.dll", "Unit a_b;", " A_BDLL='a}b.DLL';", "  a_bHandle:=LoadLibrary('a}b.DLL');"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        const Workspace workspace = MakeWorkspace(c.fileName, {{"Procedure", "Alpha", "0", ""}});
        const std::vector<std::string> external = SplitUnitLines(GenerateUnit(workspace, {.UseExternal = true}));
        EXPECT_THAT(external, Contains(c.unitLine));
        EXPECT_THAT(external, Contains(c.libraryLine));
        EXPECT_THAT(SplitUnitLines(GenerateUnit(workspace, {.UseExternal = false})), Contains(c.loadLine));
    }
    EXPECT_EQ(SplitUnitLines(GenerateUnit(MakeWorkspace("a}b.dll", {}), {}))[0], "{ Interface for a}(*}*){b.dll }");
}

TEST(UnitGenerator, LoaderCallLinesPassTheParameterNames)
{
    const Workspace calls = MakeWorkspace("FOO.DLL", {
        {"Procedure", "Show", "0", "(S: PChar);"},
        {"Procedure", "Reset", "1", ";"},
        {"Function", "Sum", "2", "(var A, B: Integer; C: Byte): Integer; stdcall;"},
    });
    const std::string unit = GenerateUnit(calls, {.UseExternal = false});
    EXPECT_NE(unit.find(UnitLines({"Procedure Show;", " begin", "  if FOOHandle = 0 then LoadFOO;", " _Show(S);",
                                   " end;", ""})),
              std::string::npos);
    EXPECT_NE(unit.find(UnitLines({"  if FOOHandle = 0 then LoadFOO;", " _Reset;"})), std::string::npos);
    EXPECT_NE(unit.find(UnitLines({"  Result:=_Sum(A, B, C);"})), std::string::npos);
    EXPECT_NE(unit.find(UnitLines({" _Sum : Function(var A, B: Integer; C: Byte): Integer; stdcall;"})),
              std::string::npos);
}

TEST(UnitGenerator, LongDeclarationIsWrappedAfterASemicolon)
{
    std::string parms = "(";
    for (int i = 1; i <= 10; ++i)
        parms += (i > 1 ? "; P" : "P") + std::string(i < 10 ? "0" : "") + std::to_string(i) + ": Integer";
    parms += "): Integer;";
    const Workspace wide = MakeWorkspace("FOO.DLL", {{"Function", "Long", "0", parms}});
    const std::string unit = GenerateUnit(wide, {});
    EXPECT_NE(unit.find(UnitLines({
                  "Function Long(P01: Integer; P02: Integer; P03: Integer; P04: Integer; P05: Integer; "
                  "P06: Integer; P07: Integer; P08: Integer;",
                  "  P09: Integer; P10: Integer): Integer;",
                  "",
                  "Implementation",
              })),
              std::string::npos);
    EXPECT_NE(unit.find(UnitLines({"Function Long; external FOODLL;"})), std::string::npos);
}

}  // namespace
}  // namespace vintrel

namespace vintrel {
namespace {

// A header's Const and Type sections stand after the Interface line (in the
// loader form after the unit's own uses, Const and Type) and before the
// first routine, which may use them; a section with nothing is left out.
TEST(UnitGenerator, HeaderBindingsComeBeforeTheRoutinesInBothForms)
{
    Workspace header = MakeWorkspace("FOO.DLL", {{"Function", "Alpha", "0", "(p: PPoint): LongInt; cdecl"}});
    header.Bindings.constants = {{"ANSWER", {" ANSWER = 42;"}}};
    header.Bindings.types = {{"", {" {$ALIGN 8}"}}, {"Point", {" Point = record", "  x: LongInt;", " end;"}},
                             {"PPoint", {" PPoint = ^Point;"}}};
    const std::string sections = UnitLines({"Const", " ANSWER = 42;", "", "Type", " {$ALIGN 8}", " Point = record",
                                            "  x: LongInt;", " end;", " PPoint = ^Point;", "",
                                            "Function Alpha(p: PPoint): LongInt; cdecl;"});
    const std::string external = GenerateUnit(header, {.UseExternal = true});
    EXPECT_NE(external.find("Interface\r\n\r\n" + sections), std::string::npos) << external;
    const std::string loader = GenerateUnit(header, {.UseExternal = false});
    EXPECT_NE(loader.find("Type EFOO = class(Exception);\r\n\r\n" + sections), std::string::npos) << loader;

    header.Bindings.constants.clear();
    EXPECT_EQ(GenerateUnit(header, {.UseExternal = true}).find("Const\r\n ANSWER"), std::string::npos);
    EXPECT_NE(GenerateUnit(header, {.UseExternal = true}).find("Interface\r\n\r\nType\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vintrel
