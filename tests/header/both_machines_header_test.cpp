#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "header/import_header.h"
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

}  // namespace
}  // namespace vintrel
