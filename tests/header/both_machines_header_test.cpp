#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "generator/unit_generator.h"
#include "header/import_header.h"
#include "pascal_types/unknown_types.h"
#include "support/run_process.h"
#include "table/load_dll.h"
#include "table/other_machine.h"

// The pair of tests/windows (pair.h, pair.c built for both machines) filled
// from its header for both machines at once.

namespace vintrel {
namespace {

Workspace PairWorkspace(const std::string& first, const std::string& other)
{
    Workspace workspace;
    LoadDLL(workspace, first);
    LoadOtherMachineDLL(workspace, other);
    return workspace;
}

std::string ParmsOf(const Workspace& workspace, const std::string& name)
{
    return workspace.Procs.Cell(ParmsColumn, workspace.Procs.FindRow(name));
}

const PascalDeclaration* TypeNamed(const HeaderBindings& bindings, const std::string& name)
{
    for (const PascalDeclaration& declaration : bindings.types) {
        if (declaration.name == name)
            return &declaration;
    }
    return nullptr;
}

// Whichever DLL opens first, the texts carry win32's conventions, the record
// with pointer-sized fields (12 bytes against 24) is declared for each
// machine with its own size check, the callback type once, and PairNative's
// _WIN64 typedef (long long or int) by its own name for each machine, so
// the routine's text is one.
TEST(HeaderForBothMachines, DeclaresApartOnlyWhatDiffers)
{
    for (const auto& [first, other] : {std::pair{PAIR_DLL_I686, PAIR_DLL_X86_64}, {PAIR_DLL_X86_64, PAIR_DLL_I686}}) {
        SCOPED_TRACE(first);
        Workspace workspace = PairWorkspace(first, other);
        const HeaderReport report = ImportHeader(workspace, PAIR_HEADER, {});
        EXPECT_EQ(ParmsOf(workspace, "PairMul"), "(a: LongInt; b: LongInt):LongInt; stdcall;");
        EXPECT_EQ(ParmsOf(workspace, "PairSub"), "(a: LongInt; b: LongInt):LongInt; cdecl;");
        // Declared under _WIN64 only, filled from the win64 parse.
        EXPECT_EQ(ParmsOf(workspace, "PairWide"), ":Int64; cdecl;");
        EXPECT_EQ(ParmsOf(workspace, "PairNative"), "(value: pair_int):pair_int; stdcall;");
        EXPECT_EQ(report.leftForUser, std::vector<std::string>{});
        EXPECT_TRUE(report.bothMachines);
        EXPECT_EQ(report.differences.routines, 0);
        EXPECT_EQ(report.differences.records, 1);
        EXPECT_EQ(report.differences.types, 1);

        const HeaderBindings& bindings = workspace.Bindings;
        ASSERT_NE(TypeNamed(bindings, "pair_int"), nullptr);
        EXPECT_EQ(TypeNamed(bindings, "pair_int")->lines, std::vector<std::string>{" pair_int = Int64;"});
        EXPECT_EQ(bindings.win32Types.at("pair_int"), std::vector<std::string>{" pair_int = LongInt;"});
        ASSERT_NE(TypeNamed(bindings, "pair_callback"), nullptr);
        EXPECT_EQ(TypeNamed(bindings, "pair_callback")->lines,
                  std::vector<std::string>{" pair_callback = function(value: LongInt): LongInt; stdcall;"});
        EXPECT_FALSE(bindings.win32Types.contains("pair_callback"));
        ASSERT_NE(TypeNamed(bindings, "pair_item"), nullptr);
        ASSERT_TRUE(bindings.win32Types.contains("pair_item"));
        EXPECT_EQ(TypeNamed(bindings, "pair_item")->lines.back(),
                  " {$IF (SizeOf(Pointer) = 8) and (SizeOf(pair_item) <> 24)}{$MESSAGE ERROR 'pair_item is not the "
                  "24 bytes of C'}{$IFEND}");
        // pair_point is 8 bytes on both: one declaration, checked for each machine.
        ASSERT_NE(TypeNamed(bindings, "pair_point"), nullptr);
        EXPECT_FALSE(bindings.win32Types.contains("pair_point"));
        const std::vector<std::string>& point = TypeNamed(bindings, "pair_point")->lines;
        ASSERT_GE(point.size(), 2u);
        EXPECT_EQ(point[point.size() - 2],
                  " {$IF (SizeOf(Pointer) = " + std::string(std::string(first) == PAIR_DLL_I686 ? "4" : "8") +
                      ") and (SizeOf(pair_point) <> 8)}{$MESSAGE ERROR 'pair_point is not the 8 bytes of C'}{$IFEND}");
        EXPECT_EQ(point.back(),
                  " {$IF (SizeOf(Pointer) = " + std::string(std::string(first) == PAIR_DLL_I686 ? "8" : "4") +
                      ") and (SizeOf(pair_point) <> 8)}{$MESSAGE ERROR 'pair_point is not the 8 bytes of C'}{$IFEND}");
        EXPECT_EQ(bindings.win32Types.at("pair_item").back(),
                  " {$IF (SizeOf(Pointer) = 4) and (SizeOf(pair_item) <> 12)}{$MESSAGE ERROR 'pair_item is not the "
                  "12 bytes of C'}{$IFEND}");
    }
}

// From one machine's DLL alone the header is parsed for the other machine
// too: the typedef is declared for the DLL's machine with the note by which
// the unit refuses the other machine's compile.
TEST(HeaderForOneMachine, DeclaresTheMachinesTypedefForItsMachineOnly)
{
    struct Case {
        const char* dll;
        const char* row;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {PAIR_DLL_X86_64, "PairNative",
         {" { pair_int is LongInt on 32-bit Windows: this is it on 64-bit Windows only }", " pair_int = Int64;"}},
        {PAIR_DLL_I686, "PairNative@4",
         {" { pair_int is Int64 on 64-bit Windows: this is it on 32-bit Windows only }", " pair_int = LongInt;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dll);
        Workspace workspace;
        LoadDLL(workspace, c.dll);
        const HeaderReport report = ImportHeader(workspace, PAIR_HEADER, {});
        EXPECT_FALSE(report.bothMachines);
        EXPECT_EQ(ParmsOf(workspace, c.row), "(value: pair_int):pair_int; stdcall;");
        ASSERT_NE(TypeNamed(workspace.Bindings, "pair_int"), nullptr);
        EXPECT_EQ(TypeNamed(workspace.Bindings, "pair_int")->lines, c.lines);
        EXPECT_TRUE(workspace.Bindings.oneMachineLayouts);
        EXPECT_TRUE(workspace.Bindings.win32Types.empty());
    }
}

const PascalDeclaration* ConstantNamed(const HeaderBindings& bindings, const std::string& name)
{
    for (const PascalDeclaration& declaration : bindings.constants) {
        if (declaration.name == name)
            return &declaration;
    }
    return nullptr;
}

// pair2.h's constants chosen under _WIN64 (P2_MACHINE_BITS) or made by sizeof
// (P2_PTR_BYTES, the enumeration's P2_POINTER_SIZE) are each machine's value,
// whichever DLL opens first: win64's in the declaration, win32's beside it.
// Those alike stay one declaration.
TEST(HeaderForBothMachines, ConstantsThatDifferGetEachMachinesValue)
{
    for (const auto& [first, other] : {std::pair{PAIR2_DLL_I686, PAIR2_DLL_X86_64}, {PAIR2_DLL_X86_64, PAIR2_DLL_I686}}) {
        SCOPED_TRACE(first);
        Workspace workspace = PairWorkspace(first, other);
        const HeaderReport report = ImportHeader(workspace, PAIR2_HEADER, {});
        const HeaderBindings& bindings = workspace.Bindings;
        for (const auto& [name, win64, win32] : {std::tuple{"P2_MACHINE_BITS", "64", "32"}, {"P2_PTR_BYTES", "8", "4"},
                                                  {"P2_POINTER_SIZE", "8", "4"}}) {
            SCOPED_TRACE(name);
            ASSERT_NE(ConstantNamed(bindings, name), nullptr);
            EXPECT_EQ(ConstantNamed(bindings, name)->lines,
                      std::vector<std::string>{" " + std::string(name) + " = " + win64 + ";"});
            ASSERT_TRUE(bindings.win32Constants.contains(name));
            EXPECT_EQ(bindings.win32Constants.at(name),
                      std::vector<std::string>{" " + std::string(name) + " = " + win32 + ";"});
        }
        for (const char* alike : {"P2_SAME", "P2_INT_SIZE"}) {
            ASSERT_NE(ConstantNamed(bindings, alike), nullptr) << alike;
            EXPECT_FALSE(bindings.win32Constants.contains(alike)) << alike;
            EXPECT_FALSE(bindings.onlyOn.contains(alike)) << alike;
        }
        EXPECT_EQ(report.differences.constants, 3);
        const std::vector<std::string> lines = ReportLines(PAIR2_HEADER, report);
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [](const std::string& line) {
                                   return line.starts_with("Differ between Win32 and Win64: ") &&
                                          line.find(", 3 constants, 1 macro routine (") != std::string::npos;
                               }),
                  lines.end());
    }
}

// P2Twice passes its argument to P2Val, whose p2_int is Int64 on win64 and
// LongInt on win32: p2_int is declared per machine under its own name, so
// one P2Twice over p2_int serves both. P2WideAgain calls P2Wide, which only
// the win64 DLL exports: it is win64's alone. p2_narrow, which only the i686
// parse declares, is win32's alone, whichever DLL opens first.
TEST(HeaderForBothMachines, MacroRoutinesAndTypesOfOneMachineAreWrittenForIt)
{
    for (const auto& [first, other] : {std::pair{PAIR2_DLL_I686, PAIR2_DLL_X86_64}, {PAIR2_DLL_X86_64, PAIR2_DLL_I686}}) {
        SCOPED_TRACE(first);
        Workspace workspace = PairWorkspace(first, other);
        const HeaderReport report = ImportHeader(workspace, PAIR2_HEADER, {});
        const std::vector<PascalRoutine>& routines = workspace.Bindings.routines;
        ASSERT_EQ(routines.size(), 2u);
        EXPECT_EQ(routines[0].name, "P2Twice");
        EXPECT_FALSE(routines[0].machine.has_value());
        EXPECT_EQ(routines[0].heading, "Function P2Twice(value: p2_int):p2_int;");
        EXPECT_EQ(routines[1].name, "P2WideAgain");
        EXPECT_EQ(routines[1].machine, Win64);
        EXPECT_EQ(report.differences.macroRoutines, 1);
        EXPECT_EQ(report.macroRoutines, (std::vector<std::string>{"P2Twice", "P2WideAgain"}));

        EXPECT_EQ(ParmsOf(workspace, "P2NarrowSum"), "(narrow: p2_narrow):LongInt; cdecl;");
        ASSERT_NE(TypeNamed(workspace.Bindings, "p2_narrow"), nullptr);
        ASSERT_TRUE(workspace.Bindings.onlyOn.contains("p2_narrow"));
        EXPECT_EQ(workspace.Bindings.onlyOn.at("p2_narrow"), Win32);
    }
}

// P3Fill takes a pointer to p3_int, Int64 on win64 and LongInt on win32: a
// unit for one machine holds its machine's text, which the other machine gets
// wrong, so it carries its guard; for both machines each machine gets its own.
TEST(HeaderForOneMachine, APointerToAMachinesTypedefBringsTheGuard)
{
    for (const auto& [dll, machine] : {std::pair{PAIR2_DLL_X86_64, Win64}, {PAIR2_DLL_I686, Win32}}) {
        SCOPED_TRACE(dll);
        Workspace workspace;
        LoadDLL(workspace, dll);
        ImportHeader(workspace, PAIR3_HEADER, {});
        EXPECT_EQ(ParmsOf(workspace, "P3Fill"),
                  machine == Win64 ? "(out_: PInt64); cdecl;" : "(out_: PLongInt); cdecl;");
        EXPECT_EQ(workspace.Bindings.oneMachineTexts, machine);
    }
    // For both machines each gets its own text, with no guard.
    Workspace both = PairWorkspace(PAIR2_DLL_X86_64, PAIR2_DLL_I686);
    ImportHeader(both, PAIR3_HEADER, {});
    EXPECT_EQ(both.Bindings.oneMachineTexts, std::nullopt);
    EXPECT_EQ(ParmsOf(both, "P3Fill"), "(out_: PInt64); cdecl;");
    ASSERT_TRUE(both.Bindings.win32Routines.contains("P3Fill"));
    EXPECT_EQ(both.Bindings.win32Routines.at("P3Fill").parms, "(out_: PLongInt); cdecl;");

    // Without a typedef chosen per machine, no guard.
    Workspace plain;
    LoadDLL(plain, PAIR2_DLL_X86_64);
    ImportHeader(plain, PAIR2_HEADER, {});
    EXPECT_EQ(plain.Bindings.oneMachineTexts, std::nullopt);
}

// zlib's z_stream and gz_header hold pointers, gzFile_s too: declared apart.
// A record alike on both machines would be one declaration with both checks.
TEST(HeaderForBothMachines, ARecordAlikeOnBothMachinesGetsBothSizeChecks)
{
    Workspace workspace = PairWorkspace(ZLIB_DLL_I686, ZLIB_DLL_X86_64);
    const HeaderReport report = ImportHeader(workspace, ZLIB_HEADER, {});
    EXPECT_EQ(report.differences.routines, 0);
    for (const PascalDeclaration& declaration : workspace.Bindings.types) {
        int checks = 0;
        for (const std::string& line : declaration.lines)
            checks += line.find("{$IF (SizeOf(Pointer) = ") != std::string::npos;
        const bool apart = workspace.Bindings.win32Types.contains(declaration.name);
        if (checks > 0 || apart) {
            EXPECT_EQ(checks, apart ? 1 : 2) << declaration.name;
        }
    }
    EXPECT_EQ(report.differences.records, static_cast<int>(workspace.Bindings.win32Types.size()));
    EXPECT_GT(report.differences.records, 0);
}

// An SDK ships sdkpair_config.h per machine, each in its own folder, and
// sdkpair.h names no machine: each parse must find its own machine's copy
// first, so sdk_size is Cardinal on win32 (as the win32 DLL was built) and
// UInt64 on win64, in either order of opening. One common -I naming the
// win64 folder (what a user could give before) must not win over the
// win32 folder, nor the header's own folder.
TEST(HeaderForBothMachines, EachMachineFindsItsOwnConfigurationFirst)
{
    const std::string sdk = SDK_FIXTURES;
    HeaderOptions options;
    options.includeDirs = {sdk + "/win64"};
    options.win32.includeDirs = {sdk + "/win32"};
    options.win64.includeDirs = {sdk + "/win64"};
    for (const auto& [first, other] :
         {std::pair{SDKPAIR_DLL_I686, SDKPAIR_DLL_X86_64}, {SDKPAIR_DLL_X86_64, SDKPAIR_DLL_I686}}) {
        SCOPED_TRACE(first);
        Workspace workspace = PairWorkspace(first, other);
        const HeaderReport report = ImportHeader(workspace, sdk + "/sdkpair.h", options);
        EXPECT_EQ(report.filled, 2);
        EXPECT_EQ(report.leftForUser, std::vector<std::string>{});
        EXPECT_EQ(ParmsOf(workspace, "SdkScale"), "(count: sdk_size; factor: LongInt):sdk_size; cdecl;");
        EXPECT_EQ(ParmsOf(workspace, "SdkSizeBytes"), ":sdk_size; stdcall;");
        ASSERT_NE(TypeNamed(workspace.Bindings, "sdk_size"), nullptr);
        EXPECT_EQ(TypeNamed(workspace.Bindings, "sdk_size")->lines, std::vector<std::string>{" sdk_size = UInt64;"});
        EXPECT_EQ(workspace.Bindings.win32Types.at("sdk_size"), std::vector<std::string>{" sdk_size = Cardinal;"});
    }
}

// Without the machines' own folders both parses see the one configuration
// given: the machines agree, and the win32 text is wrong (the fault the
// options are there for; tests/windows shows it under the 32-bit Wine).
TEST(HeaderForBothMachines, OneCommonConfigurationServesBothParses)
{
    const std::string sdk = SDK_FIXTURES;
    HeaderOptions options;
    options.includeDirs = {sdk + "/win64"};
    Workspace workspace = PairWorkspace(SDKPAIR_DLL_I686, SDKPAIR_DLL_X86_64);
    ImportHeader(workspace, sdk + "/sdkpair.h", options);
    EXPECT_EQ(ParmsOf(workspace, "SdkScale"), "(count: sdk_size; factor: LongInt):sdk_size; cdecl;");
    ASSERT_NE(TypeNamed(workspace.Bindings, "sdk_size"), nullptr);
    EXPECT_EQ(TypeNamed(workspace.Bindings, "sdk_size")->lines, std::vector<std::string>{" sdk_size = UInt64;"});
    EXPECT_FALSE(workspace.Bindings.win32Types.contains("sdk_size"));
}

// A machine's own header replaces the common one for that machine's parse
// alone, and a machine's macros reach its parse alone.
TEST(HeaderForBothMachines, AMachinesOwnHeaderAndMacrosServeItsParseAlone)
{
    test::TempDir dir;
    const std::string declarations = "sdk_size SdkScale(sdk_size count, int factor);\n"
                                     "sdk_size __stdcall SdkSizeBytes(void);\n";
    test::WriteFileBytes(dir.File("win32.h"), "typedef unsigned int sdk_size;\n" + declarations);
    test::WriteFileBytes(dir.File("common.h"), "#ifdef SDK_NARROW\ntypedef unsigned short sdk_size;\n#else\n"
                                               "typedef unsigned long long sdk_size;\n#endif\n" + declarations);
    struct Case {
        const char* name;
        HeaderOptions options;
        const char* win64;
        const char* win32;
    };
    HeaderOptions ownHeader;
    ownHeader.win32.header = dir.File("win32.h");
    HeaderOptions ownMacro;
    ownMacro.win32.defines = {"SDK_NARROW"};
    HeaderOptions win64Macro;
    win64Macro.win64.defines = {"SDK_NARROW"};
    const Case cases[] = {
        {"win32's header", ownHeader, " sdk_size = UInt64;", " sdk_size = Cardinal;"},
        {"win32's macro", ownMacro, " sdk_size = UInt64;", " sdk_size = Word;"},
        {"win64's macro", win64Macro, " sdk_size = Word;", " sdk_size = UInt64;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace both = PairWorkspace(SDKPAIR_DLL_I686, SDKPAIR_DLL_X86_64);
        ImportHeader(both, dir.File("common.h"), c.options);
        ASSERT_NE(TypeNamed(both.Bindings, "sdk_size"), nullptr);
        EXPECT_EQ(TypeNamed(both.Bindings, "sdk_size")->lines, std::vector<std::string>{c.win64});
        EXPECT_EQ(both.Bindings.win32Types.at("sdk_size"), std::vector<std::string>{c.win32});
    }
}

// A 64-bit DLL alone takes its conventions from the i686 parse, which
// searches win32's folders: without them its include is not found at all.
TEST(HeaderForOneMachine, TheConventionsParseSearchesWin32sFolders)
{
    const std::string sdk = SDK_FIXTURES;
    HeaderOptions options;
    options.win32.includeDirs = {sdk + "/win32"};
    options.win64.includeDirs = {sdk + "/win64"};
    Workspace workspace;
    LoadDLL(workspace, SDKPAIR_DLL_X86_64);
    const HeaderReport report = ImportHeader(workspace, sdk + "/sdkpair.h", options);
    EXPECT_EQ(report.filled, 2);
    EXPECT_EQ(ParmsOf(workspace, "SdkSizeBytes"), ":sdk_size; stdcall;");
    ASSERT_NE(TypeNamed(workspace.Bindings, "sdk_size"), nullptr);
    EXPECT_EQ(TypeNamed(workspace.Bindings, "sdk_size")->lines.back(), " sdk_size = UInt64;");
}

// pair4.h gives P4Scale's parameter and result a type by a plain macro
// (long long or int) and P4Join a prototype per machine with other parameter
// names: no typedef names either, so each is written for each machine, win64's
// text in the row (whichever DLL opens first) and win32's in the bindings,
// counted among the routines that differ and not left for the user.
TEST(HeaderForBothMachines, AHeadingThatDiffersIsWrittenForEachMachine)
{
    for (const auto& [first, other] : {std::pair{PAIR4_DLL_I686, PAIR4_DLL_X86_64}, {PAIR4_DLL_X86_64, PAIR4_DLL_I686}}) {
        SCOPED_TRACE(first);
        Workspace workspace = PairWorkspace(first, other);
        const HeaderReport report = ImportHeader(workspace, PAIR4_HEADER, {});
        EXPECT_EQ(report.filled, 3);
        EXPECT_EQ(report.leftForUser, std::vector<std::string>{});
        EXPECT_EQ(report.differences.routines, 2);
        const auto& win32 = workspace.Bindings.win32Routines;
        for (const auto& [name, win64Text, win32Text] :
             {std::tuple{"P4Scale", "(value: Int64; factor: LongInt):Int64; cdecl;",
                         "(value: LongInt; factor: LongInt):LongInt; cdecl;"},
              {"P4Join", "(wide: Int64; low: LongInt):Int64; cdecl;", "(high: LongInt; low: LongInt):Int64; cdecl;"}}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(ParmsOf(workspace, name), win64Text);
            ASSERT_TRUE(win32.contains(name));
            EXPECT_EQ(win32.at(name).parms, win32Text);
            EXPECT_EQ(win32.at(name).win64Parms, win64Text);
        }
        EXPECT_EQ(ParmsOf(workspace, "P4Same"), "(value: LongInt):LongInt; cdecl;");
        EXPECT_FALSE(win32.contains("P4Same"));
        const std::vector<std::string> lines = ReportLines(PAIR4_HEADER, report);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.starts_with("Left for you"); }),
                  0);
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "Differ between Win32 and Win64: 2 routines, 0 records, 0 types, 0 constants, 0 macro "
                            "routines (routines, records, types, constants and macro routines are declared for "
                            "each machine)"),
                  lines.end());
    }
}

// The branch each form writes for such a routine: the interface heading, and
// in the loader form the routine's variable and, where the parameters' names
// differ, the wrapper's call. An edit of the row's text gives the user's text
// to both machines: no branch is left to write win32's old text.
TEST(HeaderForBothMachines, AHeadingThatDiffersIsBranchedInEachForm)
{
    Workspace workspace = PairWorkspace(PAIR4_DLL_X86_64, PAIR4_DLL_I686);
    ImportHeader(workspace, PAIR4_HEADER, {});
    UnitOptions external;
    UnitOptions loader;
    loader.UseExternal = false;
    const std::string heading = "{$IF SizeOf(Pointer) = 8}\r\nFunction P4Join(wide: Int64; low: LongInt):Int64; cdecl;\r\n"
                                "{$ELSE}\r\nFunction P4Join(high: LongInt; low: LongInt):Int64; cdecl;\r\n{$IFEND}\r\n";
    for (const UnitOptions& options : {external, loader}) {
        const std::string unit = GenerateUnit(workspace, options);
        EXPECT_NE(unit.find(heading), std::string::npos) << unit;
        EXPECT_NE(unit.find("\r\nFunction P4Same(value: LongInt):LongInt; cdecl;\r\n"), std::string::npos);
    }
    const std::string unit = GenerateUnit(workspace, loader);
    EXPECT_NE(unit.find("{$IF SizeOf(Pointer) = 8}\r\n _P4Scale : Function(value: Int64; factor: LongInt):Int64; "
                        "cdecl;\r\n{$ELSE}\r\n _P4Scale : Function(value: LongInt; factor: LongInt):LongInt; "
                        "cdecl;\r\n{$IFEND}\r\n"),
              std::string::npos)
        << unit;
    EXPECT_NE(unit.find("{$IF SizeOf(Pointer) = 8}\r\n  Result:=_P4Join(wide, low);\r\n{$ELSE}\r\n  "
                        "Result:=_P4Join(high, low);\r\n{$IFEND}\r\n"),
              std::string::npos);
    // The names alike: one call for both.
    EXPECT_NE(unit.find("\r\n  Result:=_P4Scale(value, factor);\r\n end;"), std::string::npos);

    workspace.Procs.SetCell(ParmsColumn, workspace.Procs.FindRow("P4Join"), "(a: Int64; b: LongInt):Int64; cdecl;");
    for (const UnitOptions& options : {external, loader}) {
        const std::string edited = GenerateUnit(workspace, options);
        EXPECT_NE(edited.find("\r\nFunction P4Join(a: Int64; b: LongInt):Int64; cdecl;\r\n"), std::string::npos);
        EXPECT_EQ(edited.find("(high: LongInt"), std::string::npos);
        EXPECT_EQ(edited.find("(wide: Int64"), std::string::npos);
    }
}

// A row has one kind: a routine with a result on one machine and none on the
// other is still left for the user, with that reason, and counted.
TEST(HeaderForBothMachines, AResultOnOneMachineAloneIsLeftForTheUser)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.File("kinds.h"), "#ifdef _WIN64\nvoid P4Same(int value);\n#else\n"
                                              "int P4Same(int value);\n#endif\n");
    Workspace workspace = PairWorkspace(PAIR4_DLL_X86_64, PAIR4_DLL_I686);
    const HeaderReport report = ImportHeader(workspace, dir.File("kinds.h"), {});
    EXPECT_EQ(report.leftForUser,
              std::vector<std::string>{"P4Same: its result is none on one machine and a value on the other"});
    EXPECT_EQ(report.differences.routines, 1);
    EXPECT_EQ(ParmsOf(workspace, "P4Same"), "");
    EXPECT_TRUE(workspace.Bindings.win32Routines.empty());
}

// Build's check for types no one declares reads win32's text of a heading
// per machine too: a type only that text names would not compile for win32.
TEST(HeaderForBothMachines, TheUnknownTypesCheckReadsWin32sText)
{
    Workspace workspace = PairWorkspace(PAIR4_DLL_X86_64, PAIR4_DLL_I686);
    ImportHeader(workspace, PAIR4_HEADER, {});
    EXPECT_EQ(UnknownTypes(workspace, false), std::vector<std::string>{});
    workspace.Bindings.win32Routines.at("P4Join").parms = "(high: p4_missing; low: LongInt):Int64; cdecl;";
    EXPECT_EQ(UnknownTypes(workspace, false), std::vector<std::string>{"p4_missing"});
}

}  // namespace
}  // namespace vintrel
