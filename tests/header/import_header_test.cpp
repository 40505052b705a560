/*
 * Checks header import end to end: a C header is written to a temporary folder, ImportHeader
 * parses it into a Workspace, and the tests compare the resulting table rows, Pascal declarations
 * and report with literal texts. Most tests go through FillFrom, which builds a fresh workspace
 * from export names. ExpectFilled sits on top of it and packs many declarations into one parse.
 * Rows follow the order of the export names and start at 1, so the row numbers in the expectations
 * depend on that order. The machine is 32-bit x86 unless a test passes another one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "core/exception.h"
#include "header/import_header.h"
#include "scanner/pe_layout.h"
#include "support/run_process.h"
#include "table/kinds.h"

// Small headers of our own, written into a temporary folder, filled into a
// table whose names stand for a DLL's exports.

namespace vintrel {
namespace {

using test::TempDir;

// The table a DLL for `machine` exporting these names opens into.
Workspace WorkspaceOf(const std::vector<std::string>& exportNames, std::uint16_t machine = pe::kMachineI386)
{
    Workspace workspace;
    workspace.Machine = machine;
    DeclarationTable& table = workspace.Procs;
    // Exports occupy rows from 1 on and row 0 is left alone, hence one row more than there are
    // names: three exports need a row count of 4.
    table.SetRowCount(static_cast<int>(exportNames.size()) + 1);
    for (std::size_t i = 0; i < exportNames.size(); ++i)
        table.SetCell(NameColumn, static_cast<int>(i) + 1, exportNames[i]);
    return workspace;
}

// Keeps the workspace and the report of the same import together, by value, so a test can inspect
// both after the header's folder has gone out of scope. Table() returns a reference into this
// object, so the Filled must outlive any use of it; the tests hold it in a named local for that
// reason.
struct Filled {
    Workspace workspace;
    HeaderReport report;
    const DeclarationTable& Table() const { return workspace.Procs; }
};

Filled FillFrom(const std::string& header, const std::vector<std::string>& exportNames,
                const HeaderOptions& options = {}, std::uint16_t machine = pe::kMachineI386)
{
    // The folder has to exist until ImportHeader returns, since the header is read from it. What
    // the tests look at afterwards is held in the returned object.
    const TempDir dir;
    test::WriteFileBytes(dir.File("lib.h"), header);
    // The workspace is put into the result before the import, because ImportHeader fills the rows
    // and bindings of the workspace it is given and returns only the report.
    Filled filled{WorkspaceOf(exportNames, machine), {}};
    filled.report = ImportHeader(filled.workspace, dir.File("lib.h"), options);
    return filled;
}

// One declaration of a routine named f: the row's kind and text.
struct Case {
    std::string declaration;
    std::string kind;
    std::string parms;
};

// One header for all cases, parsed once (windows.h takes a while): case i
// declares f as f<i>, the name its row exports.
void ExpectFilled(const std::vector<Case>& cases)
{
    // windows.h comes first so that cases can use names such as DWORD or WINAPI. The cases also
    // share one translation unit, so a struct, enum or enumerator declared in one case must not be
    // declared again in another.
    std::string header = "#include <windows.h>\n";
    std::vector<std::string> names;
    for (const Case& c : cases) {
        // The number is taken before the push, so the first case becomes f1. It is visible in some
        // expected texts: the procedural type f12_c belongs to the twelfth case of its list, and
        // inserting a case before it changes that name.
        names.push_back("f" + std::to_string(names.size() + 1));
        // For the third case this writes "#define f f3", the declaration and "#undef f", each
        // directive on a line of its own as the preprocessor requires. The macro replaces every
        // separate token f in the declaration, so a parameter in a case must not be called f; a
        // longer name such as format is untouched.
        header += "#define f " + names.back() + "\n" + c.declaration + "\n#undef f\n";
    }
    const Filled filled = FillFrom(header, names);
    // Compares the total first, so that a declaration that filled no row shows up as a count as
    // well as in its own case below.
    EXPECT_EQ(filled.report.filled, static_cast<int>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Adds the C declaration to failure messages, as the row number alone would not tell which
        // case failed.
        SCOPED_TRACE(cases[i].declaration);
        EXPECT_EQ(filled.Table().Cell(KindColumn, static_cast<int>(i) + 1), cases[i].kind);
        EXPECT_EQ(filled.Table().Cell(ParmsColumn, static_cast<int>(i) + 1), cases[i].parms);
    }
}

// The library's own types mean what its header says: an enumeration is a
// type of the C enum's size (a packed one a Byte: a LongInt result would read
// three bytes C never set) used by its name everywhere; a BOOL the library
// declares itself is its unsigned char under its own name, not Windows'
// LongBool, and a program's BOOL is then the unit's, not Windows'; an enum's
// 64-bit unsigned value stays unsigned. tests/windows runs these under Wine.
TEST(HeaderTypes, TheLibrarysOwnEnumsAndTypedefsKeepTheirSizeAndName)
{
    // windows.h is left out here, so BOOL has no meaning but the header's own. S1 = 200 still fits
    // one unsigned byte, which is why the packed small_e is expected as Byte, while M0 = -1 calls
    // for a signed type and med_e becomes LongInt. The struct holder is reached only through the
    // pointer parameter of ty_hold.
    const Filled filled = FillFrom("typedef unsigned char BOOL;\n"
                                   "typedef enum __attribute__((packed)) { S0, S1 = 200 } small_e;\n"
                                   "typedef enum { M0 = -1, M1 } med_e;\n"
                                   "struct holder { small_e k; int x; };\n"
                                   "enum big { BIG = 0xFFFFFFFFFFFFFFFFULL };\n"
                                   "BOOL ty_flag(int v);\nsmall_e ty_kind(int v);\nmed_e ty_med(med_e m);\n"
                                   "void ty_hold(struct holder* h);\n",
                                   {"ty_flag", "ty_kind", "ty_med", "ty_hold"}, {}, pe::kMachineAmd64);
    EXPECT_EQ(filled.Table().Cell(ParmsColumn, 1), "(v: LongInt):BOOL; cdecl;");
    EXPECT_EQ(filled.Table().Cell(ParmsColumn, 2), "(v: LongInt):small_e; cdecl;");
    EXPECT_EQ(filled.Table().Cell(ParmsColumn, 3), "(m: med_e):med_e; cdecl;");
    // The lines are joined with line ends so that a search can cover a whole declaration. The
    // leading space and the final line end in the searched text keep a longer name or a longer
    // type from matching by accident.
    std::string types;
    for (const PascalDeclaration& declaration : filled.workspace.Bindings.types) {
        for (const std::string& line : declaration.lines)
            types += line + "\n";
    }
    EXPECT_NE(types.find(" BOOL = Byte;\n"), std::string::npos) << types;
    EXPECT_NE(types.find(" small_e = Byte;\n"), std::string::npos) << types;
    EXPECT_NE(types.find(" med_e = LongInt;\n"), std::string::npos) << types;
    EXPECT_NE(types.find("  k: small_e;\n"), std::string::npos) << types;
    std::string constants;
    for (const PascalDeclaration& declaration : filled.workspace.Bindings.constants)
        constants += declaration.lines.front() + "\n";
    // The value is 2^64 - 1 in decimal; read as signed it would come out as -1. The underscore is
    // there because Pascal ignores case, so BIG would be the same name as the enumeration big.
    EXPECT_NE(constants.find(" BIG_ = 18446744073709551615;\n"), std::string::npos) << constants;
    const std::vector<std::string> lines = ReportLines("lib.h", filled.report);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "The library's own types under Windows' names, declared as C declares them: 1: BOOL"),
              lines.end());
}

// On 32-bit Windows C and Free Pascal return a record of 5 to 8 bytes in
// EDX:EAX, Delphi through a hidden pointer: the report names such rows.
// A 4-byte record goes in EAX for all three, a 12-byte one by pointer.
TEST(HeaderTypes, RecordsOfFiveToEightBytesReturnedOn32BitWindowsAreNamed)
{
    // With 4-byte int and 2-byte short the records take 8, 4 and 12 bytes, so one lies inside the
    // range of 5 to 8 and the others lie on either side of it.
    const std::string header = "typedef struct { int a, b; } pair;\ntypedef struct { short x, y; } small;\n"
                               "typedef struct { int a, b, c; } triple;\n"
                               "pair make_pair(void);\nsmall make_small(void);\ntriple make_triple(void);\n";
    const std::vector<std::string> names = {"make_pair", "make_small", "make_triple"};
    const Filled x86 = FillFrom(header, names);
    EXPECT_EQ(x86.report.delphiCare, std::vector<std::string>{"make_pair"});
    const std::vector<std::string> lines = ReportLines("lib.h", x86.report);
    // Only the register pair and the end of the line are compared, that is the count and the
    // names; the wording between them may change without breaking the test.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.find("EDX:EAX") != std::string::npos &&
                                                                line.ends_with(": 1: make_pair"); }),
              lines.end());
    // The same header and exports for x86_64 must give an empty list, which shows that the machine
    // decides and not the record's size alone.
    EXPECT_TRUE(FillFrom(header, names, {}, pe::kMachineAmd64).report.delphiCare.empty());
}

TEST(HeaderTypes, WindowsNamesFirstThenTheCanonicalCTypeWithWindowsSizes)
{
    // These run for 32-bit x86, yet size_t and LPARAM are expected as NativeUInt and NativeInt and
    // not as Cardinal and LongInt, so the text does not fix a pointer-sized type to 32 bits. An
    // empty parameter list has no parentheses at all. An int* becomes PLongInt, whereas the array
    // parameter int d[4] becomes a plain Pointer, and a function pointer gets a type named after
    // its routine and parameter.
    ExpectFilled({
        {"void f(void);", "Procedure", "; cdecl;"},
        {"int f(void);", "Function", ":LongInt; cdecl;"},
        {"DWORD f(BOOL b, HANDLE h, HMODULE m, HWND w);", "Function",
         "(b: LongBool; h: THandle; m: THandle; w: THandle):Cardinal; cdecl;"},
        {"WINBOOL WINAPI f(HANDLE h);", "Function", "(h: THandle):LongBool; stdcall;"},
        {"void f(LPCSTR a, LPCWSTR w, SIZE_T s, size_t t, LPARAM l, WPARAM p);", "Procedure",
         "(a: PAnsiChar; w: PWideChar; s: NativeUInt; t: NativeUInt; l: NativeInt; p: NativeUInt); cdecl;"},
        {"void f(HKEY k, HGLOBAL g, LRESULT r, ULONG_PTR u);", "Procedure",
         "(k: THandle; g: THandle; r: NativeInt; u: NativeUInt); cdecl;"},
        {"void f(char c, signed char s, unsigned char u, short h, unsigned short w);", "Procedure",
         "(c: AnsiChar; s: ShortInt; u: Byte; h: SmallInt; w: Word); cdecl;"},
        {"void f(long l, unsigned long u, long long ll, unsigned long long ull, unsigned int ui);", "Procedure",
         "(l: LongInt; u: Cardinal; ll: Int64; ull: UInt64; ui: Cardinal); cdecl;"},
        {"void f(float a, double b, _Bool c, wchar_t d);", "Procedure",
         "(a: Single; b: Double; c: Boolean; d: WideChar); cdecl;"},
        {"void f(char* a, const wchar_t* b, unsigned char* c, int* d, unsigned* e, long long* g);", "Procedure",
         "(a: PAnsiChar; b: PWideChar; c: PByte; d: PLongInt; e: PCardinal; g: PInt64); cdecl;"},
        {"void f(LPDWORD a, PBOOL b, void** c, char** d, SIZE_T* e);", "Procedure",
         "(a: PCardinal; b: PLongBool; c: PPointer; d: PPAnsiChar; e: PNativeUInt); cdecl;"},
        {"struct s { int x; }; void f(struct s* a, void* b, int (*c)(int), int d[4], RECT* e);", "Procedure",
         "(a: Ps; b: Pointer; c: f12_c; d: Pointer; e: Pointer); cdecl;"},
        // An enumeration of the library's goes by its own name.
        {"enum e { A, B }; enum e f(enum e a);", "Function", "(a: e):e; cdecl;"},
    });
}

TEST(HeaderConventions, TheDirectiveEndsTheParameterText)
{
    // The calling convention comes after the result type, or directly after the parameters of a
    // procedure, and varargs follows cdecl. The variable part itself adds no parameter: "int a,
    // ..." leaves just a in the parentheses.
    ExpectFilled({
        {"int __stdcall f(int a);", "Function", "(a: LongInt):LongInt; stdcall;"},
        {"BOOL WINAPI f(void);", "Function", ":LongBool; stdcall;"},
        {"int __cdecl f(int a);", "Function", "(a: LongInt):LongInt; cdecl;"},
        {"int f(const char* format, ...);", "Function", "(format: PAnsiChar):LongInt; cdecl; varargs;"},
        {"void WINAPIV f(int a, ...);", "Procedure", "(a: LongInt); cdecl; varargs;"},
    });
}

TEST(HeaderNames, UnnamedReservedAndClashingNamesBecomeUnique)
{
    // An unnamed parameter is called A plus its position, so in "int a, int, int A2" the second
    // takes A2 and the third, really named A2, moves on to A2_. Names are compared without case
    // and underscores are added until one is free: for x, X, x_ the second becomes X_, which then
    // forces x_ to x__. A type's name gives way only where the same declaration uses that type:
    // longint and pointer are changed beside LongInt and Pointer, but cardinal stays where no
    // parameter is a Cardinal.
    ExpectFilled({
        {"int f(int, char*);", "Function", "(A1: LongInt; A2: PAnsiChar):LongInt; cdecl;"},
        {"void f(int a, int, int A2);", "Procedure", "(a: LongInt; A2: LongInt; A2_: LongInt); cdecl;"},
        {"void f(int type, int var, int end, int file);", "Procedure",
         "(type_: LongInt; var_: LongInt; end_: LongInt; file_: LongInt); cdecl;"},
        {"void f(void* in, void* out, int constref, int Const);", "Procedure",
         "(in_: Pointer; out_: Pointer; constref_: LongInt; Const_: LongInt); cdecl;"},
        {"void f(int x, int X, int x_);", "Procedure", "(x: LongInt; X_: LongInt; x__: LongInt); cdecl;"},
        {"int f(int result, int longint, int pointer, void* p);", "Function",
         "(result_: LongInt; longint_: LongInt; pointer_: LongInt; p: Pointer):LongInt; cdecl;"},
        {"void f(int cardinal);", "Procedure", "(cardinal: LongInt); cdecl;"},
    });
}

TEST(HeaderNames, AParameterNamedAsTheRoutineGivesWay)
{
    // Goes past ExpectFilled because the routine's own name matters here. The parameter open
    // equals Open without case and becomes open_, and that in turn pushes OPEN_ to OPEN__.
    const Filled filled = FillFrom("void Open(int open, int OPEN_);\n", {"Open"});
    EXPECT_EQ(filled.Table().Cell(ParmsColumn, 1), "(open_: LongInt; OPEN__: LongInt); cdecl;");
}

TEST(HeaderMatching, DecoratedExportsMatchTheirDeclarationWhenTheBytesAgree)
{
    // The number after @ is the size of the parameters on the 32-bit stack, where a char takes a
    // full 4-byte slot: s has 4 + 4 + 8 = 16, so _s@16 fits. The declaration of u adds up to 4 and
    // not to 8, so its row stays empty. Both _c and c are filled from the one declaration of c.
    const Filled filled = FillFrom(
        "int __stdcall s(int a, char b, double c);\n"
        "int __stdcall t(int a);\n"
        "int __stdcall u(int a);\n"
        "int c(int a);\n"
        "int d(int a);\n"
        "int __fastcall q(int a);\n",
        {"_s@16", "t@4", "_u@8", "_c", "_d@4", "@q@4", "c"});
    const DeclarationTable& t = filled.Table();
    EXPECT_EQ(t.Cell(ParmsColumn, 1), "(a: LongInt; b: AnsiChar; c: Double):LongInt; stdcall;");
    EXPECT_EQ(t.Cell(ParmsColumn, 2), "(a: LongInt):LongInt; stdcall;");
    EXPECT_EQ(t.Cell(ParmsColumn, 3), "");
    EXPECT_EQ(t.Cell(ParmsColumn, 4), "(a: LongInt):LongInt; cdecl;");
    EXPECT_EQ(t.Cell(ParmsColumn, 5), "");
    EXPECT_EQ(t.Cell(ParmsColumn, 6), "");
    EXPECT_EQ(t.Cell(ParmsColumn, 7), "(a: LongInt):LongInt; cdecl;");
    EXPECT_EQ(filled.report.filled, 4);
    // The three mismatched rows count as declared although they are not filled, so declared is 7
    // while filled is 4.
    EXPECT_EQ(filled.report.declared, 7);
    EXPECT_EQ(filled.report.mismatches,
              (std::vector<std::string>{"_u@8: exported with 8 bytes of parameters, declared with 4",
                                        "_d@4: exported as stdcall, declared cdecl",
                                        "@q@4: exported as fastcall, declared another convention"}));
}

// One header parsed for each machine: _WIN64 and the sizes are the DLL's; on
// 64-bit Windows, where mingw-w64 defines __stdcall away, one convention.
// The typedef chosen under _WIN64 keeps its name, declared as the DLL's
// machine has it (the library's own name for a number, on ARM64 too).
TEST(HeaderTarget, TypesAndConventionsAreThoseOfTheDllsMachine)
{
    // ssz is chosen before windows.h is included, so _WIN64 has to come from the parser's target
    // and not from a Windows header. In the same way w exists only under _WIN32, and its row must
    // be filled for all three machines.
    const std::string header =
        "#ifdef _WIN64\ntypedef long long ssz;\n#else\ntypedef int ssz;\n#endif\n"
        "ssz f(ssz n, long l, unsigned long u, void* p);\n"
        "#include <windows.h>\n"
        "BOOL WINAPI s(int a);\n"
        "int __fastcall q(int a);\n"
        "#ifdef _WIN32\nvoid w(void);\n#endif\n";
    const std::string named = "(n: ssz; l: LongInt; u: Cardinal; p: Pointer):ssz; cdecl;";
    // The fields f, s and q are the expected parameter texts of rows 1 to 3. An empty q means that
    // the fastcall row must stay unfilled, as on 32-bit x86.
    struct Expected {
        std::uint16_t machine;
        std::string f, s, q;
        std::string ssz;  // the typedef's declaration
    };
    for (const Expected& e : std::vector<Expected>{
             {pe::kMachineI386, named, "(a: LongInt):LongBool; stdcall;", "", " ssz = LongInt;"},
             // x86_64 takes the conventions of the i686 parse, which both
             // compilers ignore on win64, so the text is right on win32 too;
             // fastcall has no Pascal directive there and keeps x86_64's.
             {pe::kMachineAmd64, named, "(a: LongInt):LongBool; stdcall;", "(a: LongInt):LongInt; cdecl;",
              " ssz = Int64;"},
             {pe::kMachineArm64, named, "(a: LongInt):LongBool; cdecl;", "(a: LongInt):LongInt; cdecl;",
              " ssz = Int64;"},
         }) {
        SCOPED_TRACE(e.machine);
        const Filled filled = FillFrom(header, {"f", "s", "q", "w"}, {}, e.machine);
        EXPECT_EQ(filled.Table().Cell(ParmsColumn, 1), e.f);
        // Stays empty if no type of that name was declared, so a missing typedef fails the
        // comparison below just as a wrong one does.
        std::string ssz;
        for (const PascalDeclaration& declaration : filled.workspace.Bindings.types) {
            if (declaration.name == "ssz")
                ssz = declaration.lines.back();
        }
        EXPECT_EQ(ssz, e.ssz);
        EXPECT_EQ(filled.Table().Cell(ParmsColumn, 2), e.s);
        EXPECT_EQ(filled.Table().Cell(ParmsColumn, 3), e.q);
        EXPECT_EQ(filled.Table().Cell(ParmsColumn, 4), "; cdecl;");
        EXPECT_TRUE(filled.report.errors.empty());
    }
}

TEST(HeaderMatching, A64BitDllsNamesAreNeverReadAsDecorated)
{
    // The header declares both f and _f with different types, so taking _f for a decorated f would
    // show at once as LongInt in place of Double. The rows _g, h@4 and _h@4 would lead to g and h
    // if the decoration were stripped; here they must match nothing.
    const Filled filled = FillFrom("int f(int a);\ndouble _f(double x);\nint g(int a);\nint __stdcall h(int a);\n",
                                   {"_f", "f", "_g", "h@4", "_h@4"}, {}, pe::kMachineAmd64);
    const DeclarationTable& t = filled.Table();
    EXPECT_EQ(t.Cell(ParmsColumn, 1), "(x: Double):Double; cdecl;");
    EXPECT_EQ(t.Cell(ParmsColumn, 2), "(a: LongInt):LongInt; cdecl;");
    for (const int row : {3, 4, 5})
        EXPECT_EQ(t.Cell(ParmsColumn, row), "");
    EXPECT_EQ(filled.report.filled, 2);
    // Unlike the mismatches of the 32-bit test, these names are not counted as declared: they go
    // to notDeclared, and g and h themselves to notExported.
    EXPECT_EQ(filled.report.declared, 2);
    EXPECT_TRUE(filled.report.mismatches.empty());
    EXPECT_EQ(filled.report.notDeclared, (std::vector<std::string>{"_g", "h@4", "_h@4"}));
    EXPECT_EQ(filled.report.notExported, (std::vector<std::string>{"g", "h"}));
}

TEST(HeaderReport, NamesWhatDoesNotMatchAndWhatCannotBeDeclared)
{
    // struct pt is never completed, so its size is unknown and it cannot be passed by value. The
    // static function hidden has internal linkage, so its row counts as not declared even though
    // the header contains its body.
    const Filled filled = FillFrom(
        "struct pt;\n"
        "int fine(int a);\n"
        "void byValue(struct pt p);\n"
        "long double wide(void);\n"
        "int onlyDeclared(void);\n"
        "static int hidden(void) { return 0; }\n",
        {"fine", "byValue", "wide", "onlyExported", "hidden"});
    const HeaderReport& r = filled.report;
    EXPECT_EQ(r.filled, 1);
    EXPECT_EQ(r.notDeclared, (std::vector<std::string>{"onlyExported", "hidden"}));
    EXPECT_EQ(r.notExported, (std::vector<std::string>{"onlyDeclared"}));
    EXPECT_EQ(r.leftForUser, (std::vector<std::string>{"byValue: parameter 1: an incomplete record by value",
                                                       "wide: result: long double has no Pascal type of the same size"}));
    // A row left for the user gets no kind either, so it is not half filled.
    EXPECT_EQ(filled.Table().Cell(KindColumn, 2), "");
    EXPECT_EQ(ReportLines("lib.h", r),
              (std::vector<std::string>{
                  "lib.h: 1 of 3 declared exports filled",
                  "Exported names the header does not declare: 2: onlyExported, hidden",
                  "Functions the header declares that the DLL does not export: 1: onlyDeclared",
                  "Left for you: byValue: parameter 1: an incomplete record by value",
                  "Left for you: wide: result: long double has no Pascal type of the same size"}));
}

// Functions of clang's and mingw-w64's headers fill rows but are no part of
// the lists; those of the user's header and of the -I folders are.
TEST(HeaderReport, ListsNoFunctionOfTheSystemHeaders)
{
    // This folder is separate from the one FillFrom makes, and it must live until the import is
    // over, as extra.h is read from it.
    const TempDir inc;
    test::WriteFileBytes(inc.File("extra.h"), "int fromIncludeFolder(void);\n");
    const Filled filled = FillFrom("#include <stdio.h>\n#include <windows.h>\n#include <extra.h>\n"
                                   "int puts(const char* s);\nint own(void);\n",
                                   {"own", "GetTickCount", "fputs"}, {{inc.Path()}, {}});
    EXPECT_EQ(filled.report.filled, 3);
    EXPECT_EQ(filled.Table().Cell(ParmsColumn, 2), ":Cardinal; stdcall;");
    // puts is declared by stdio.h too, but the user's header repeats it, and that is enough to
    // list it. The many other functions of stdio.h and windows.h must not appear here.
    EXPECT_EQ(filled.report.notExported, (std::vector<std::string>{"puts", "fromIncludeFolder"}));
}

TEST(HeaderReport, LongListsShowTheirCountAndTheFirstFiveNames)
{
    // The header is empty, so all six exports are undeclared. Index 1 is the line after the count
    // of filled rows.
    const Filled filled = FillFrom("", {"a", "b", "c", "d", "e", "f"});
    EXPECT_EQ(ReportLines("x.h", filled.report)[1], "Exported names the header does not declare: 6: a, b, c, d, e, ...");
}

TEST(HeaderFill, RowsWithoutAMatchKeepTheirTextsAndMatchedRowsAreOverwritten)
{
    // Calls ImportHeader directly, because the rows need old texts before the import and FillFrom
    // always starts from a table that holds names only. Row 1 has a declaration and must lose both
    // old cells; row 2 has none and must keep both.
    Workspace workspace = WorkspaceOf({"f", "g"});
    DeclarationTable& table = workspace.Procs;
    table.SetCell(KindColumn, 1, std::string(KindComment));
    table.SetCell(ParmsColumn, 1, "(old: Integer)");
    table.SetCell(KindColumn, 2, std::string(KindFunction));
    table.SetCell(ParmsColumn, 2, "(kept: Integer): Integer");
    const TempDir dir;
    test::WriteFileBytes(dir.File("lib.h"), "void f(int a);\n");
    ImportHeader(workspace, dir.File("lib.h"), {});
    EXPECT_EQ(table.Cell(KindColumn, 1), KindProcedure);
    EXPECT_EQ(table.Cell(ParmsColumn, 1), "(a: LongInt); cdecl;");
    EXPECT_EQ(table.Cell(KindColumn, 2), KindFunction);
    EXPECT_EQ(table.Cell(ParmsColumn, 2), "(kept: Integer): Integer");
}

TEST(HeaderOptions, IncludeFoldersAndDefinesReachTheParser)
{
    const TempDir inc;
    test::WriteFileBytes(inc.File("types.h"), "typedef unsigned long word32;\n");
    // The first list holds the include folders, the second the definitions, one with a value and
    // one without. Each definition guards one function, so two filled rows prove that both
    // arrived.
    const HeaderOptions options{{inc.Path()}, {"WIDE=1", "WITH_G"}};
    const Filled filled = FillFrom(
        "#include <types.h>\n"
        "#if WIDE == 1\nword32 f(void);\n#endif\n"
        "#ifdef WITH_G\nvoid g(void);\n#endif\n",
        {"f", "g"}, options);
    EXPECT_EQ(filled.report.filled, 2);
    // The library's own name, declared as the folder's header has it.
    EXPECT_EQ(filled.Table().Cell(ParmsColumn, 1), ":word32; cdecl;");
    const auto& types = filled.workspace.Bindings.types;
    EXPECT_TRUE(std::any_of(types.begin(), types.end(), [](const PascalDeclaration& type) {
        return type.name == "word32" && type.lines == std::vector<std::string>{" word32 = Cardinal;"};
    }));
}

TEST(HeaderErrors, AMissingOrUnreadableHeaderThrowsAndErrorsAreReported)
{
    Workspace workspace = WorkspaceOf({"f"});
    const DeclarationTable& table = workspace.Procs;
    const TempDir dir;
    // A header that cannot be opened throws.
    EXPECT_THROW(ImportHeader(workspace, dir.File("absent.h"), {}), Exception);
    test::WriteFileBytes(dir.File("missing_include.h"), "#include \"nowhere.h\"\nvoid f(void);\n");
    // An #include that is not found also throws, and a try block is used because the message has
    // to name the file. ADD_FAILURE does not leave the block by itself; it only records that no
    // exception came.
    try {
        ImportHeader(workspace, dir.File("missing_include.h"), {});
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_NE(std::string(error.what()).find("'nowhere.h' file not found"), std::string::npos) << error.what();
    }
    // The failed imports must leave the row as it was, even though void f(void) stands in the
    // header after the missing include.
    EXPECT_EQ(table.Cell(KindColumn, 1), "");

    // An unknown type, unlike a missing include, does not stop the import: the error is recorded
    // and the correct declaration after it still fills its row.
    const Filled filled = FillFrom("unknown_t g(void);\nvoid f(void);\n", {"f"});
    EXPECT_EQ(filled.report.filled, 1);
    // ASSERT ends the test here if the list is empty, as reading errors[0] would then be out of
    // range.
    ASSERT_EQ(filled.report.errors.size(), 1u);
    EXPECT_NE(filled.report.errors[0].find("unknown type name 'unknown_t'"), std::string::npos);
}

// clang recovers an unknown type as int: a declaration an error points into,
// or that names a typedef clang marks invalid, is not filled.
TEST(HeaderErrors, ADeclarationWithAnErrorIsReportedWithItsFirstErrorAndNotFilled)
{
    // uint64_t is unknown since no header declares it. The four bad rows show different ways to be
    // hit: directly in a parameter, through the typedef off64, through a pointer to it, and in a
    // second declaration of later whose first one is correct.
    const Filled filled = FillFrom(
        "typedef uint64_t off64;\n"
        "int seek(void* h, uint64_t offset);\n"
        "int seekTo(off64 offset);\n"
        "int seekFrom(const off64* where);\n"
        "int later(int a);\n"
        "int later(uint64_t a);\n"
        "int fine(int a);\n",
        {"seek", "seekTo", "seekFrom", "later", "fine"});
    const HeaderReport& r = filled.report;
    EXPECT_EQ(r.filled, 1);
    EXPECT_EQ(r.declared, 5);
    for (const int row : {1, 2, 3, 4}) {
        EXPECT_EQ(filled.Table().Cell(KindColumn, row), "");
        EXPECT_EQ(filled.Table().Cell(ParmsColumn, row), "");
    }
    EXPECT_EQ(filled.Table().Cell(ParmsColumn, 5), "(a: LongInt):LongInt; cdecl;");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"seek: ", "lib.h:2:19: error: unknown type name 'uint64_t'"},
        {"seekTo: ", "lib.h:1:9: error: unknown type name 'uint64_t'"},
        {"seekFrom: ", "lib.h:1:9: error: unknown type name 'uint64_t'"},
        {"later: ", "lib.h:6:11: error: unknown type name 'uint64_t'"},
    };
    ASSERT_EQ(r.leftForErrors.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // A search with rfind from position 0 can match only at the start, so this tests the
        // prefix. The folder's path between the prefix and the file name differs from run to run
        // and is not compared.
        EXPECT_EQ(r.leftForErrors[i].rfind(expected[i].first, 0), 0u) << r.leftForErrors[i];
        EXPECT_TRUE(r.leftForErrors[i].ends_with("/" + expected[i].second)) << r.leftForErrors[i];
    }
    const std::vector<std::string> lines = ReportLines("lib.h", r);
    // Seven lines: the filled count, the count of rows with errors, four rows and the summary. The
    // summary says 3 errors and not 4 because seekTo and seekFrom share the one in the typedef.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "lib.h: 1 of 5 declared exports filled");
    EXPECT_EQ(lines[1], "Not filled for errors in their declarations: 4");
    EXPECT_EQ(lines[2], "Error in the declaration, not filled: " + r.leftForErrors[0]);
    EXPECT_EQ(lines[6].rfind("3 errors in the header, the first: ", 0), 0u) << lines[6];
}

}  // namespace
}  // namespace vintrel
