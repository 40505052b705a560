#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "header/import_header.h"
#include "support/run_process.h"
#include "table/kinds.h"

// The Const and Type sections a header gives, for small headers of our own.
// tests/windows proves the layouts against the C compiler under Wine.

namespace vintrel {
namespace {

using test::TempDir;

constexpr std::uint16_t MachineI386 = 0x14C;
constexpr std::uint16_t MachineAmd64 = 0x8664;

struct Imported {
    Workspace workspace;
    HeaderReport report;
};

Imported Import(const std::string& header, const std::vector<std::string>& exportNames, std::uint16_t machine)
{
    const TempDir dir;
    test::WriteFileBytes(dir.File("lib.h"), header);
    Imported imported;
    imported.workspace.Machine = machine;
    DeclarationTable& table = imported.workspace.Procs;
    table.SetRowCount(static_cast<int>(exportNames.size()) + 1);
    for (std::size_t i = 0; i < exportNames.size(); ++i)
        table.SetCell(NameColumn, static_cast<int>(i) + 1, exportNames[i]);
    imported.report = ImportHeader(imported.workspace, dir.File("lib.h"), {});
    return imported;
}

// The declaration's lines, one string; empty when none has the name.
std::string Declared(const std::vector<PascalDeclaration>& declarations, const std::string& name)
{
    for (const PascalDeclaration& declaration : declarations) {
        if (declaration.name == name) {
            std::string text;
            for (const std::string& line : declaration.lines)
                text += line + "\n";
            return text;
        }
    }
    return {};
}

std::vector<std::string> Names(const std::vector<PascalDeclaration>& declarations)
{
    std::vector<std::string> names;
    for (const PascalDeclaration& declaration : declarations)
        names.push_back(declaration.name);
    return names;
}

TEST(HeaderRecords, HolesArePaddingFieldsAndTheSizeIsCheckedForTheMachine)
{
    const std::string header = "#include <stddef.h>\nstruct s { char c; size_t n; short h; };\n";
    const Imported x64 = Import(header, {}, MachineAmd64);
    EXPECT_EQ(Declared(x64.workspace.Bindings.types, "s"),
              " { s holds pointer-sized fields: this is its layout on 64-bit Windows only }\n"
              " s = record\n  c: AnsiChar;\n  _pad1: array[0..6] of Byte;\n  n: NativeUInt;\n  h: SmallInt;\n"
              "  _pad2: array[0..5] of Byte;\n end;\n"
              " {$IF (SizeOf(Pointer) = 8) and (SizeOf(s) <> 24)}{$MESSAGE ERROR 's is not the 24 bytes of C'}{$IFEND}\n");
    const Imported x86 = Import(header, {}, MachineI386);
    EXPECT_EQ(Declared(x86.workspace.Bindings.types, "s"),
              " { s holds pointer-sized fields: this is its layout on 32-bit Windows only }\n"
              " s = record\n  c: AnsiChar;\n  _pad1: array[0..2] of Byte;\n  n: NativeUInt;\n  h: SmallInt;\n"
              "  _pad2: array[0..1] of Byte;\n end;\n"
              " {$IF (SizeOf(Pointer) = 4) and (SizeOf(s) <> 12)}{$MESSAGE ERROR 's is not the 12 bytes of C'}{$IFEND}\n");
    // The directives that make both compilers align as C does come first.
    ASSERT_FALSE(x64.workspace.Bindings.types.empty());
    EXPECT_EQ(x64.workspace.Bindings.types.front().lines,
              (std::vector<std::string>{" { Records laid out as C lays them out for x86_64-w64-mingw32 }", " {$ALIGN 8}",
                                        " {$IFDEF FPC}{$PACKRECORDS C}{$ENDIF}"}));
}

TEST(HeaderRecords, UnionsPackingAnonymousMembersAndWhatCannotBeLaidOut)
{
    const Imported imported = Import(
        "#pragma pack(push, 1)\ntypedef struct { char c; int i; } tight;\n#pragma pack(pop)\n"
        "typedef struct __attribute__((packed)) { short s; long long l; } gnu;\n"
        "typedef union { int i; double d; char b[10]; } either;\n"
        "typedef struct { int k; struct { short x, y; }; union { float f; long long ll; }; } mixed;\n"
        "typedef struct { int a : 3; int b; } bits;\n"
        "typedef struct { int n; char tail[]; } flexible;\n"
        "typedef struct { union { int u; float v; }; int after; } middle;\n",
        {}, MachineAmd64);
    const std::vector<PascalDeclaration>& types = imported.workspace.Bindings.types;
    EXPECT_NE(Declared(types, "tight").find(" tight = packed record\n  c: AnsiChar;\n  i: LongInt;\n end;\n"),
              std::string::npos);
    EXPECT_NE(Declared(types, "gnu").find(" gnu = packed record\n  s: SmallInt;\n  l: Int64;\n end;\n"), std::string::npos);
    EXPECT_NE(Declared(types, "either").find(" either = record\n  case Integer of\n   0: (i: LongInt);\n"
                                             "   1: (d: Double);\n   2: (b: array[0..9] of AnsiChar);\n"
                                             "   3: (_pad1: array[0..15] of Byte);\n end;\n"),
              std::string::npos);
    EXPECT_NE(Declared(types, "mixed").find(" mixed = record\n  k: LongInt;\n  x: SmallInt;\n  y: SmallInt;\n"
                                            "  case Integer of\n   0: (f: Single);\n   1: (ll: Int64);\n end;\n"),
              std::string::npos);
    EXPECT_NE(Declared(types, "bits").find(" bits = record\n  case Integer of\n   0: (_align: LongInt);\n"
                                           "   1: (_bytes: array[0..7] of Byte);\n end;\n"),
              std::string::npos);
    EXPECT_EQ(imported.report.written.opaque,
              (std::vector<std::string>{"bits: bit-fields", "flexible: a flexible array member",
                                        "middle: fields after an anonymous union"}));
}

TEST(HeaderRecords, RowsTakeRecordsByValueAndTypedPointersAndCallbacksKeepTheirConvention)
{
    const Imported imported = Import(
        "typedef struct point { int x, y; } point, *ppoint;\n"
        "typedef struct node { struct node *next; point at; } node;\n"
        "typedef int (__stdcall *visit)(node *n, void *context);\n"
        "point middle(point a, point b);\n"
        "void walk(node *first, visit callback);\n"
        "int length(ppoint p);\n",
        {"middle", "walk", "length"}, MachineI386);
    const DeclarationTable& table = imported.workspace.Procs;
    EXPECT_EQ(table.Cell(ParmsColumn, 1), "(a: point; b: point):point; cdecl;");
    EXPECT_EQ(table.Cell(ParmsColumn, 2), "(first: Pnode; callback: visit); cdecl;");
    EXPECT_EQ(table.Cell(ParmsColumn, 3), "(p: ppoint):LongInt; cdecl;");
    const std::vector<PascalDeclaration>& types = imported.workspace.Bindings.types;
    EXPECT_EQ(Names(types), (std::vector<std::string>{"", "point", "ppoint", "Pnode", "node", "visit"}));
    EXPECT_EQ(Declared(types, "visit"), " visit = function(n: Pnode; context: Pointer): LongInt; stdcall;\n");
    EXPECT_EQ(Declared(types, "Pnode"), " Pnode = ^node;\n");
    // A record with a pointer is another on the other machine; one of
    // integers is not.
    EXPECT_EQ(Declared(types, "node").rfind(" { node holds pointer-sized fields", 0), 0u);
    EXPECT_EQ(Declared(types, "point").rfind(" point = record", 0), 0u);
    EXPECT_EQ(imported.report.written.records, 2);
    EXPECT_EQ(imported.report.written.pointers, 2);
    EXPECT_EQ(imported.report.written.callbacks, 1);
}

// A pointer to a record is P and the record's name, declared once beside
// it, wherever `struct T *` is written; the header's own pointer typedef
// names only the declarations that spell it (GObject declares T_autoptr for
// every class, which no heading should be named after), and a P name that
// is taken is made free as any other.
TEST(HeaderRecords, APointerIsNamedAfterItsRecordButWhereTheHeaderSpellsItsTypedef)
{
    const Imported imported = Import(
        "typedef struct image { int width; } image;\n"
        "typedef image *image_autoptr;\n"
        "typedef struct Pitem { int id; } Pitem;\n"
        "typedef struct item { Pitem *parent; } item;\n"
        "int image_get_width(image *self);\n"
        "void image_free(image_autoptr self);\n"
        "int item_id(item *self);\n",
        {"image_get_width", "image_free", "item_id"}, MachineI386);
    const DeclarationTable& table = imported.workspace.Procs;
    EXPECT_EQ(table.Cell(ParmsColumn, 1), "(self: Pimage):LongInt; cdecl;");
    EXPECT_EQ(table.Cell(ParmsColumn, 2), "(self: image_autoptr); cdecl;");
    EXPECT_EQ(table.Cell(ParmsColumn, 3), "(self: Pitem_):LongInt; cdecl;");
    const std::vector<PascalDeclaration>& types = imported.workspace.Bindings.types;
    EXPECT_EQ(Declared(types, "Pimage"), " Pimage = ^image;\n");
    EXPECT_EQ(Declared(types, "image_autoptr"), " image_autoptr = ^image;\n");
    EXPECT_EQ(Declared(types, "PPitem"), " PPitem = ^Pitem;\n");
    EXPECT_EQ(Declared(types, "Pitem_"), " Pitem_ = ^item;\n");
}

// A function pointer written out in a parameter list or a record gets a
// procedural type named after its function or record.
TEST(HeaderCallbacks, FunctionPointersWithoutATypedefGetTypesOfTheirOwn)
{
    const Imported imported = Import(
        "struct ops { void (__stdcall *close)(int handle); int (*variadic)(int, ...); };\n"
        "int sort(int (*compare)(const void *, const void *), struct ops *o);\n",
        {"sort"}, MachineI386);
    EXPECT_EQ(imported.workspace.Procs.Cell(ParmsColumn, 1), "(compare: sort_compare; o: Pops):LongInt; cdecl;");
    const std::vector<PascalDeclaration>& types = imported.workspace.Bindings.types;
    EXPECT_EQ(Declared(types, "sort_compare"), " sort_compare = function(A1: Pointer; A2: Pointer): LongInt; cdecl;\n");
    EXPECT_EQ(Declared(types, "ops_close"), " ops_close = procedure(handle: LongInt); stdcall;\n");
    EXPECT_NE(Declared(types, "ops").find("  close: ops_close;\n  variadic: Pointer;\n"), std::string::npos);
}

TEST(HeaderConstants, MacrosThatEvaluateEnumerationsAndTheRestReported)
{
    const Imported imported = Import(
        "#define VERSION \"1.2 'beta'\"\n#define BASE 0x10\n#define SHIFTED (BASE << 2)\n#define NEGATIVE (-7)\n"
        "#define ALL ((unsigned)-1)\n#define RATIO 2.5\n#define LETTER 'A'\n#define GUARD\n"
        "#define TWICE(x) ((x) * 2)\n#define TYPE_NAME unsigned int\n"
        "typedef enum { LOW = -1, HIGH = 1 } level;\nenum { ANONYMOUS = 3 };\n",
        {}, MachineAmd64);
    const std::vector<PascalDeclaration>& constants = imported.workspace.Bindings.constants;
    std::string text;
    for (const PascalDeclaration& constant : constants)
        text += Declared(constants, constant.name);
    EXPECT_EQ(text, " LOW = -1;\n HIGH = 1;\n ANONYMOUS = 3;\n VERSION = '1.2 ''beta''';\n BASE = 16;\n"
                    " SHIFTED = 64;\n NEGATIVE = -7;\n ALL = 4294967295;\n RATIO = 2.5;\n LETTER = 65;\n");
    EXPECT_EQ(Declared(imported.workspace.Bindings.types, "level"), " level = LongInt;\n");
    EXPECT_EQ(imported.report.macrosWithArguments, (std::vector<std::string>{"TWICE"}));
    EXPECT_EQ(imported.report.macrosWithoutValue, (std::vector<std::string>{"TYPE_NAME"}));
    const std::vector<std::string> lines = ReportLines("lib.h", imported.report);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Written: 0 records, 0 pointer types, 0 callback types, 1 enumeration, 10 constants"),
              lines.end());
}

// A constant is written only with its value and type right: a float literal
// in the shortest text that gives the same float (Pascal reads 0.1 into a
// Single as C's 0.1f), a double in the shortest that gives the same double,
// 64-bit unsigned values unsigned; a wide literal, which the evaluation
// would cut to its first character, listed as not written.
TEST(HeaderConstants, FloatWideAndUnsignedLiteralsKeepTheirValues)
{
    const Imported imported =
        Import("#define FTENTH 0.1f\n#define DTENTH 0.1\n#define FBIG 1e20f\n#define WHOLE 3.0f\n"
               "#define UMAX 0xFFFFFFFFFFFFFFFFULL\n#define WNAME L\"wide\"\n#define NARROW \"n\"\n",
               {}, MachineAmd64);
    std::string text;
    for (const PascalDeclaration& constant : imported.workspace.Bindings.constants)
        text += constant.lines.front() + "\n";
    EXPECT_EQ(text, " FTENTH = 0.1;\n DTENTH = 0.1;\n FBIG = 1e+20;\n WHOLE = 3.0;\n UMAX = 18446744073709551615;\n"
                    " NARROW = 'n';\n");
    EXPECT_EQ(imported.report.macrosWithoutValue, (std::vector<std::string>{"WNAME"}));
}

// Pascal ignores case: a name that a row, the unit or a reserved word has
// gets "_", in the unit's scope and in a record's.
TEST(HeaderNames, TypesConstantsAndFieldsGiveWayToTakenNames)
{
    const Imported imported = Import(
        "struct Stat { int type; int TYPE; int end; };\n#define STAT 1\n#define LongInt 2\nint stat(struct Stat s);\n",
        {"stat"}, MachineAmd64);
    const std::vector<PascalDeclaration>& types = imported.workspace.Bindings.types;
    EXPECT_NE(Declared(types, "Stat_").find("  type_: LongInt;\n  TYPE__: LongInt;\n  end_: LongInt;\n"),
              std::string::npos);
    // STAT meets the row stat, then the type Stat_.
    EXPECT_EQ(Names(imported.workspace.Bindings.constants), (std::vector<std::string>{"STAT__", "LongInt_"}));
    EXPECT_EQ(imported.workspace.Procs.Cell(ParmsColumn, 1), "(s: Stat_):LongInt; cdecl;");
}

// Without a header, or with one that gives nothing, there are no sections.
TEST(HeaderRecords, SystemRecordsOnlyWhenARowNeedsThem)
{
    const Imported none = Import("#include <windows.h>\nint f(RECT *r);\n", {"f"}, MachineAmd64);
    EXPECT_TRUE(none.workspace.Bindings.Empty());
    const Imported byValue = Import("#include <windows.h>\nint f(SMALL_RECT r);\n", {"f"}, MachineAmd64);
    EXPECT_EQ(Names(byValue.workspace.Bindings.types), (std::vector<std::string>{"", "SMALL_RECT"}));
    EXPECT_EQ(byValue.workspace.Procs.Cell(ParmsColumn, 1), "(r: SMALL_RECT):LongInt; cdecl;");
}

// A record of Windows' headers that both compilers' Windows units declare
// alike is that unit's type, not a copy; one they lack is declared. Only
// the rows filled decide: a record of an unfilled row brings nothing.
struct WindowsRecordCase {
    std::string cType;
    std::string include;
    std::string pascalType;  // the parameter's Pascal type
    bool fromWindows;        // else a declared copy
};

class HeaderWindowsRecords : public testing::TestWithParam<WindowsRecordCase> {};

TEST_P(HeaderWindowsRecords, MapToTheWindowsUnitOrAreDeclared)
{
    const WindowsRecordCase& c = GetParam();
    for (const std::uint16_t machine : {MachineAmd64, MachineI386}) {
        SCOPED_TRACE(machine == MachineAmd64 ? "x64" : "x86");
        const Imported imported =
            Import("#include <" + c.include + ">\nint f(" + c.cType + " v);\nint unfilled(SIZE s);\n", {"f"}, machine);
        const HeaderBindings& bindings = imported.workspace.Bindings;
        EXPECT_EQ(imported.workspace.Procs.Cell(ParmsColumn, 1), "(v: " + c.pascalType + "):LongInt; cdecl;");
        EXPECT_EQ(Declared(bindings.types, c.pascalType).empty(), c.fromWindows);
        EXPECT_EQ(bindings.windowsTypes,
                  c.fromWindows ? std::vector<std::string>{c.pascalType} : std::vector<std::string>{});
        EXPECT_EQ(imported.report.written.fromWindows, bindings.windowsTypes);
        // Nothing else of the record stays behind: LARGE_INTEGER's `u`.
        if (c.fromWindows) {
            EXPECT_TRUE(bindings.types.empty()) << Names(bindings.types).size();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Records, HeaderWindowsRecords,
                         testing::Values(WindowsRecordCase{"COORD", "windows.h", "COORD", true},
                                         WindowsRecordCase{"LARGE_INTEGER", "windows.h", "LARGE_INTEGER", true},
                                         WindowsRecordCase{"POINT", "windows.h", "TPoint", true},
                                         WindowsRecordCase{"BLENDFUNCTION", "windows.h", "BLENDFUNCTION", true},
                                         WindowsRecordCase{"ULARGE_INTEGER", "windows.h", "ULARGE_INTEGER", false},
                                         WindowsRecordCase{"IN_ADDR", "winsock2.h", "IN_ADDR", false}));

// A record of the user's own named like a Windows record is the user's,
// under a name that leaves the Windows unit's visible.
TEST(HeaderWindowsRecords, AUsersRecordOfAWindowsNameIsDeclared)
{
    const Imported imported = Import("typedef struct { short X, Y; } COORD;\nint f(COORD c);\n", {"f"}, MachineAmd64);
    EXPECT_NE(Declared(imported.workspace.Bindings.types, "COORD_"), "");
    EXPECT_EQ(imported.workspace.Procs.Cell(ParmsColumn, 1), "(c: COORD_):LongInt; cdecl;");
    EXPECT_TRUE(imported.workspace.Bindings.windowsTypes.empty());
}

// A user's record holding a Windows record by value takes the Windows unit's
// type for its field, and a user's name meeting it gives way.
TEST(HeaderWindowsRecords, AFieldTakesTheWindowsTypeAndNamesGiveWay)
{
    const Imported imported = Import(
        "#include <windows.h>\nstruct holder { char c; POINT p; };\nstruct tpoint { int z; };\nint f(struct holder h);\n",
        {"f"}, MachineAmd64);
    const HeaderBindings& bindings = imported.workspace.Bindings;
    EXPECT_NE(Declared(bindings.types, "holder").find("  p: TPoint;\n"), std::string::npos) << Declared(bindings.types, "holder");
    EXPECT_NE(Declared(bindings.types, "tpoint_"), "");
    EXPECT_EQ(bindings.windowsTypes, std::vector<std::string>{"TPoint"});
    const std::vector<std::string> lines = ReportLines("lib.h", imported.report);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Types of the Windows unit, not declared again: 1: TPoint"),
              lines.end());
}

}  // namespace
}  // namespace vintrel
