#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "generator/declaration_text.h"
#include "generator/unit_generator.h"
#include "generator_fixtures.h"
#include "support/run_process.h"

namespace vintrel {
namespace {

using test::MakeWorkspace;
using test::SplitUnitLines;
using test::UnitLines;
using ::testing::Contains;
using ::testing::HasSubstr;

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
                             "   AddExitProc(Freefoo);", "  if fooHandle = 0 then Loadfoo;",
                             "Function fooHas(const Name: AnsiString): Boolean;",
                             "Procedure Findfoo(Routine: PPointer; const Name: String);",
                             "  if Routine^ = nil then raise Efoo.Create(Name + ' not found in foo.DLL');",
                             "  if @_Alpha = nil then Findfoo(@@_Alpha,'Alpha');"})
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

// An empty Var section does not compile, so there is none; the
// availability check follows Load, as in every loader unit.
TEST(UnitGenerator, LoaderWithoutRoutinesWritesNoVarButFreeLoadAndTheCheck)
{
    const Workspace notes = MakeWorkspace("FOO.DLL", {{"Comment", "Gamma", "4", "obsolete"}});
    const std::string unit = GenerateUnit(notes, {.UseExternal = false});
    EXPECT_NE(unit.find(UnitLines({"Implementation", "", "Procedure FreeFOO; far;"})), std::string::npos);
    EXPECT_NE(unit.find(UnitLines({"   AddExitProc(FreeFOO);", "  end;", " end;", "", "Procedure FindFOO(Routine: PPointer; const Name: String);"})),
              std::string::npos);
    EXPECT_THAT(unit, testing::EndsWith(UnitLines({"  Result:=GetProcAddress(FOOHandle,PAnsiChar(Name)) <> nil;",
                                                   " end;", "", "", "end."})));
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
    EXPECT_NE(unit.find(UnitLines({"Procedure Show;", " begin", "  if @_Show = nil then FindFOO(@@_Show,'Show');",
                                   " _Show(S);", " end;", ""})),
              std::string::npos);
    EXPECT_NE(unit.find(UnitLines({"  if @_Reset = nil then FindFOO(@@_Reset,'Reset');", " _Reset;"})),
              std::string::npos);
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

// The loader's two not-found lines go through one AddLine, as they always
// have: AddLine measures that text whole (its inner CR LF counted) and, once
// it passes 127 characters, breaks after the last "," or ";" of the first 127,
// the ";" that ends the handle's line. The break's CR LF and blank then stand
// before the text's own CR LF: a line holding one blank. The text is
// 3 * n + 51 characters for a DLL name of n characters before ".dll", so 25
// keeps the two lines and 26 gets the blank line. Two lines written one by
// one would never have it, so the blank line shows the one call.
TEST(UnitGenerator, LoaderNotFoundLinesWrapAsOneTextForALongDllName)
{
    for (const std::size_t length : {25u, 26u, 40u}) {
        SCOPED_TRACE(length);
        const std::string stem(length, 'd');
        const std::string unit =
            GenerateUnit(MakeWorkspace(stem + ".dll", {{"Procedure", "Alpha", "0", ""}}), {.UseExternal = false});
        const std::string handleLine = "   " + stem + "Handle:=0;";
        const std::string raiseLine = "   raise E" + stem + ".Create('" + stem + ".DLL not found');";
        ASSERT_EQ(handleLine.size() + 2 + raiseLine.size(), 3 * length + 51);
        const std::string expected =
            length < 26 ? UnitLines({handleLine, raiseLine}) : UnitLines({handleLine, " ", raiseLine});
        EXPECT_NE(unit.find("  If " + stem + "Handle < 32 then begin\r\n" + expected + "  end else begin\r\n"),
                  std::string::npos)
            << unit;
    }
}

// A parameter named like the unit's Find procedure or the routine's
// variable would hide it from the wrapper: only then does the wrapper name
// both through the unit. The handle and Load are no longer the wrapper's to name.
TEST(UnitGenerator, WrapperNamesTheUnitsOwnNamesThroughTheUnitOnlyWhereAParameterHidesThem)
{
    struct Case {
        const char* parms;
        bool qualified;
    };
    const Case cases[] = {
        {"(Finddev: Pointer): LongInt; cdecl", true},
        {"(a: LongInt; var FINDDEV: Pointer): LongInt;", true},
        {"(const _dev_close: LongInt): LongInt;", true},
        {"(devHandle: Pointer): LongInt; cdecl", false},
        {"(Loaddev, Edev: LongInt): LongInt;", false},
        {"(h: Pointer; _dev_close_: LongInt): LongInt;", false},
        {"(dev: Pointer; Handle: Pointer; Load: LongInt): LongInt;", false},
        {"(devHandles: Pointer): LongInt;", false},
        {":LongInt;", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parms);
        const Workspace dev = MakeWorkspace("dev.dll", {{"Function", "dev_close", "0", c.parms}});
        const std::vector<std::string> lines = SplitUnitLines(GenerateUnit(dev, {.UseExternal = false}));
        const std::string unit = c.qualified ? "dev." : "";
        EXPECT_THAT(lines, Contains("  if @" + unit + "_dev_close = nil then " + unit + "Finddev(@@" + unit +
                                    "_dev_close,'dev_close');"));
        const std::string args = ParmsToArgs(c.parms);
        EXPECT_THAT(lines, Contains("  Result:=" + unit + "_dev_close" + args + ";"));
    }
    const Workspace procedure = MakeWorkspace("dev.dll", {{"Procedure", "dev_free", "0", "(_dev_free: Pointer)"}});
    EXPECT_THAT(SplitUnitLines(GenerateUnit(procedure, {.UseExternal = false})),
                Contains(" dev._dev_free(_dev_free);"));
}

// A loader unit cannot pass variable arguments through a procedural
// variable: it declares such a routine external, with the reason, and fetches
// nothing for it. An external unit stays as it was.
TEST(UnitGenerator, LoaderUnitDeclaresVariadicRoutinesExternalAndSaysSo)
{
    const Workspace fmt = MakeWorkspace("fmt.dll", {
        {"Function", "fmt_print", "0", "(f: PAnsiChar): LongInt; cdecl; varargs"},
        {"Function", "fmt_len", "1", "(f: PAnsiChar): LongInt; cdecl"},
        {"Function", "a.b", "2", "(f: PAnsiChar): LongInt; CDECL; VarArgs;"},
    });
    UnitNotes notes;
    const std::vector<std::string> lines = SplitUnitLines(GenerateUnit(fmt, {.UseExternal = false}, &notes));
    EXPECT_EQ(notes.importedAtStart, 2);
    EXPECT_THAT(lines, Contains("Function fmt_print(f: PAnsiChar): LongInt; cdecl; varargs;"));
    EXPECT_THAT(lines, Contains("Function fmt_print; external 'fmt.DLL';"));
    EXPECT_THAT(lines, Contains("Function a_b; external 'fmt.DLL' name 'a.b';"));
    EXPECT_THAT(lines, Contains("{ Variable arguments cannot pass through a procedural variable: imported when the "
                                "program starts }"));
    EXPECT_THAT(lines, Contains(" _fmt_len : Function(f: PAnsiChar): LongInt; cdecl;"));
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("_fmt_print"), std::string::npos) << line;
        EXPECT_EQ(line.find("_a_b"), std::string::npos) << line;
    }
    EXPECT_EQ(ImportedAtStartNote(notes), "2 routines take variable arguments, which a procedural variable cannot "
                                          "pass on: the loader unit declares them external, so a program that calls "
                                          "one needs the DLL to start");

    UnitNotes externalNotes;
    GenerateUnit(fmt, {}, &externalNotes);
    EXPECT_EQ(externalNotes.importedAtStart, 0);
    EXPECT_EQ(ImportedAtStartNote(externalNotes), "");
}

// With only variadic routines there is nothing to fetch, and an empty "Var"
// section does not compile.
TEST(UnitGenerator, LoaderUnitOfVariadicRoutinesOnlyHasNoVariables)
{
    const Workspace fmt = MakeWorkspace("fmt.dll", {{"Procedure", "fmt_log", "0", "(f: PAnsiChar); cdecl; varargs"}});
    const std::vector<std::string> lines = SplitUnitLines(GenerateUnit(fmt, {.UseExternal = false}));
    EXPECT_THAT(lines, ::testing::Not(Contains("Var")));
    EXPECT_THAT(lines, Contains("Procedure fmt_log; external 'fmt.DLL';"));
}

// Free Pascal keeps 255 characters of a name string and Delphi refuses a longer
// literal: an external unit imports such a name by its ordinal, a loader unit
// passes it in pieces of 255.
TEST(UnitGenerator, ExportNameLongerThan255IsImportedByOrdinalOrInPieces)
{
    const std::string name255(255, 'n');
    const std::string name300 = std::string(255, 'x') + std::string(45, 'y');
    Workspace dll = MakeWorkspace("LONG.DLL", {{"Procedure", name300, "4", ""}, {"Procedure", name255, "5", ""}});
    dll.OrdinalBase = 1;
    const std::string made300 = std::string(126, 'x');
    const std::string made255(126, 'n');
    // Lines longer than 127 characters break after a "," or ";": the breaks
    // are taken out (with the line ends before lines that start with a blank).
    const auto unbroken = [](std::string unit) {
        for (std::size_t at = unit.find(";\r\n "); at != std::string::npos; at = unit.find(";\r\n ", at))
            unit.erase(at + 1, 3);
        for (std::size_t at = unit.find(",\r\n "); at != std::string::npos; at = unit.find(",\r\n ", at))
            unit.erase(at + 1, 3);
        return unit;
    };
    const std::string external = unbroken(GenerateUnit(dll, {}));
    EXPECT_THAT(external, HasSubstr("\r\n{ Exported as " + name300 + " }\r\n"));
    EXPECT_THAT(external, HasSubstr("\r\nProcedure " + made300 + "; external LONGDLL index 5;\r\n"));
    EXPECT_THAT(external, HasSubstr("\r\nProcedure " + made255 + "; external LONGDLL name '" + name255 + "';\r\n"));

    const std::string loader = unbroken(GenerateUnit(dll, {.UseExternal = false}));
    EXPECT_THAT(loader, HasSubstr("@_" + made300 + ":=GetProcAddress(LONGHandle,'" + std::string(255, 'x') +
                                  "' + '" + std::string(45, 'y') + "');"));
    EXPECT_THAT(loader, HasSubstr("@_" + made255 + ":=GetProcAddress(LONGHandle,'" + name255 + "');"));
    // The name a missing routine's message gives is its export name whole, in pieces too.
    EXPECT_THAT(loader, HasSubstr("FindLONG(@@_" + made300 + ",'" + std::string(255, 'x') + "' + '" +
                                  std::string(45, 'y') + "');"));
}

TEST(UnitGenerator, FpcOptionSwitchesFreePascalToDelphiModeAfterTheUnitLine)
{
    for (const bool external : {true, false}) {
        const Workspace foo = test::FooWorkspace();
        const std::string plain = GenerateUnit(foo, {.UseExternal = external});
        const std::string fpc = GenerateUnit(foo, {.UseExternal = external, .UseFpcMode = true});
        const std::string unitLine = "Unit FOO;\r\n";
        std::string expected = plain;
        expected.insert(plain.find(unitLine) + unitLine.size(), "{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}\r\n");
        EXPECT_EQ(fpc, expected);
    }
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

// Types taken from the Windows unit: the external form then uses Windows
// (the loader form does anyway) and both say which; without them the
// external form has no uses clause.
TEST(UnitGenerator, WindowsUnitTypesBringUsesWindowsOnlyToTheExternalForm)
{
    Workspace header = MakeWorkspace("FOO.DLL", {{"Function", "Alpha", "0", "(p: TPoint; c: COORD): LongInt; stdcall"}});
    const std::string bare = GenerateUnit(header, {.UseExternal = true});
    EXPECT_EQ(bare.find("Uses"), std::string::npos) << bare;
    const std::string bareLoader = GenerateUnit(header, {.UseExternal = false});

    header.Bindings.windowsTypes = {"TPoint", "COORD"};
    const std::string comment = "{ From the Windows unit: TPoint, COORD }\r\n";
    const std::string external = GenerateUnit(header, {.UseExternal = true});
    EXPECT_NE(external.find("Interface\r\n\r\nUses Windows;\r\n\r\n" + comment +
                            "Function Alpha(p: TPoint; c: COORD): LongInt; stdcall;"),
              std::string::npos)
        << external;
    const std::string loader = GenerateUnit(header, {.UseExternal = false});
    EXPECT_EQ(loader.find("Uses Windows;"), std::string::npos);
    EXPECT_NE(loader.find("Type EFOO = class(Exception);\r\n\r\n" + comment), std::string::npos) << loader;
    // Only the comment line comes in.
    EXPECT_EQ(loader.size(), bareLoader.size() + comment.size());
}

}  // namespace
}  // namespace vintrel
