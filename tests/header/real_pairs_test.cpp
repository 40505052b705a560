#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "header/import_header.h"
#include "table/load_dll.h"

// Real DLLs with their real headers: Debian's zlib1.dll with zlib.h, Wine's
// system DLLs with mingw-w64's Windows headers. tests/windows compiles their
// units for Windows and runs programs using them under Wine.

namespace vintrel {
namespace {

struct Imported {
    Workspace workspace;
    HeaderReport report;
};

Imported ImportPair(const std::string& dll, const std::string& header)
{
    Imported imported;
    LoadDLL(imported.workspace, dll);
    imported.report = ImportHeader(imported.workspace, header, {});
    return imported;
}

bool HasLine(const std::vector<PascalDeclaration>& declarations, const std::string& line)
{
    for (const PascalDeclaration& declaration : declarations) {
        for (const std::string& text : declaration.lines) {
            if (text == line)
                return true;
        }
    }
    return false;
}

TEST(RealPairs, EveryZlibFunctionThatZlibHDeclaresIsFilled)
{
    for (const std::string dll : {ZLIB_DLL_X86_64, ZLIB_DLL_I686}) {
        SCOPED_TRACE(dll);
        const Imported zlib = ImportPair(dll, ZLIB_HEADER);
        const HeaderReport& r = zlib.report;
        EXPECT_GE(r.declared, 80);
        EXPECT_EQ(r.filled, r.declared);
        EXPECT_TRUE(r.mismatches.empty());
        EXPECT_TRUE(r.leftForUser.empty());
        EXPECT_TRUE(r.errors.empty());
        // The 64-bit offset variants exist only under _LARGEFILE64_SOURCE.
        for (const std::string& name : r.notDeclared)
            EXPECT_NE(name.find("64"), std::string::npos) << name;
        // zlib's own names, as its hand-written units keep them (uLong), where
        // a pointer to one is System's pointer to the number (Bytef * is PByte).
        const int row = zlib.workspace.Procs.FindRow("compress");
        EXPECT_EQ(zlib.workspace.Procs.Cell(ParmsColumn, row),
                  "(dest: PByte; destLen: PCardinal; source: PByte; sourceLen: uLong):LongInt; cdecl;");
        for (const char* line : {" uInt = Cardinal;", " uLong = Cardinal;", " z_size_t = NativeUInt;"})
            EXPECT_TRUE(HasLine(zlib.workspace.Bindings.types, line)) << line;
    }
}

// zlib's stream record with the size of C's for the DLL's machine, its
// typed pointer and callbacks in the rows, and its constants.
TEST(RealPairs, ZlibsRecordsCallbacksAndConstantsComeWithTheUnit)
{
    for (const auto& [dll, size] : {std::pair<std::string, std::string>{ZLIB_DLL_X86_64, "88"}, {ZLIB_DLL_I686, "56"}}) {
        SCOPED_TRACE(dll);
        const Imported zlib = ImportPair(dll, ZLIB_HEADER);
        const HeaderBindings& bindings = zlib.workspace.Bindings;
        const std::string pointer = size == "88" ? "8" : "4";
        EXPECT_TRUE(HasLine(bindings.types, " {$IF (SizeOf(Pointer) = " + pointer + ") and (SizeOf(z_stream) <> " + size +
                                                ")}{$MESSAGE ERROR 'z_stream is not the " + size + " bytes of C'}{$IFEND}"));
        EXPECT_TRUE(HasLine(bindings.types, "  zalloc: alloc_func;"));
        EXPECT_TRUE(HasLine(bindings.types,
                            " alloc_func = function(opaque: Pointer; items: uInt; size: uInt): Pointer; cdecl;"));
        for (const char* constant : {" Z_OK = 0;", " Z_FINISH = 4;", " Z_DEFAULT_COMPRESSION = -1;"})
            EXPECT_TRUE(HasLine(bindings.constants, constant)) << constant;
        const auto version = std::find_if(bindings.constants.begin(), bindings.constants.end(),
                                          [](const PascalDeclaration& c) { return c.name == "ZLIB_VERSION"; });
        ASSERT_NE(version, bindings.constants.end());
        EXPECT_EQ(version->lines.front().rfind(" ZLIB_VERSION = '1.", 0), 0u) << version->lines.front();
        const DeclarationTable& table = zlib.workspace.Procs;
        EXPECT_EQ(table.Cell(ParmsColumn, table.FindRow("deflate")), "(strm: z_streamp; flush: LongInt):LongInt; cdecl;");
        EXPECT_EQ(zlib.report.written.opaque, std::vector<std::string>{});
    }
}

// Of zlib.h's function-like macros, the five that call an init routine with
// the header's version and z_stream's size become routines; OF and Z_ARG
// (prototype helpers) and gzgetc (an expression) are reported.
TEST(RealPairs, ZlibsInitMacrosBecomeRoutinesAndTheOthersAreReported)
{
    for (const std::string dll : {ZLIB_DLL_X86_64, ZLIB_DLL_I686}) {
        SCOPED_TRACE(dll);
        const Imported zlib = ImportPair(dll, ZLIB_HEADER);
        EXPECT_EQ(zlib.report.macroRoutines, (std::vector<std::string>{"deflateInit", "inflateInit", "deflateInit2",
                                                                        "inflateInit2", "inflateBackInit"}));
        EXPECT_EQ(zlib.report.macrosWithArguments, (std::vector<std::string>{"OF", "Z_ARG", "gzgetc"}));
        const PascalRoutine& deflateInit = zlib.workspace.Bindings.routines.front();
        EXPECT_EQ(deflateInit.heading, "Function deflateInit(strm: z_streamp; level: LongInt):LongInt;");
        EXPECT_EQ(deflateInit.body[1], "  Result:=deflateInit_(strm, level, ZLIB_VERSION, LongInt(SizeOf(z_stream)));");
    }
}

TEST(RealPairs, WineSystemDllsFillAtLeast95PercentOfTheirDeclaredFunctions)
{
    for (const char* name : {"kernel32", "user32", "gdi32", "advapi32", "shell32", "version", "winmm", "ws2_32"}) {
        SCOPED_TRACE(name);
        const Imported system = ImportPair(std::string(WINE_DLL_DIR) + "/" + name + ".dll", WINDOWS_API_HEADER);
        const HeaderReport& r = system.report;
        std::cout << name << ".dll: " << r.filled << " of " << r.declared << " declared exports filled\n";
        EXPECT_GT(r.declared, 0);
        EXPECT_GE(r.filled * 100, r.declared * 95);
        EXPECT_TRUE(r.errors.empty());
        // Every function lies in mingw-w64's headers: none is listed.
        EXPECT_TRUE(r.notExported.empty());
    }
}

}  // namespace
}  // namespace vintrel
