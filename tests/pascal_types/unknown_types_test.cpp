#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/unit_generator.h"
#include "generator_fixtures.h"
#include "pascal_types/unknown_types.h"
#include "pascal_types/windows_unit_types.h"

namespace vintrel {
namespace {

using test::MakeWorkspace;
using test::TableRow;

struct Case {
    std::string what;
    std::string parms;
    bool loader;
    std::vector<std::string> windowsTypes;  // the Windows unit's types the sections use
    std::vector<std::string> unknown;
};

// One row of FOO.DLL with each text, in the external or the loader form. A
// false alarm would tell a user a unit that compiles does not; a miss lets a
// unit that does not compile pass without a word.
TEST(UnknownTypes, NamesWhatNothingTheUnitSeesDeclares)
{
    const Case cases[] = {
        {"Pascal's own types and parameter forms",
         "(a: Integer; var b: Cardinal; const c: array of const; out d: PAnsiChar; e: String; f: PPChar; "
         "g: NativeUInt; var h):Boolean; cdecl;", false, {}, {}},
        {"the types the header's mapping gives", "(a: PNativeInt; b: PPPointer; c: LongBool):THandle", false, {},
         {"PPPointer"}},
        {"a library's own types", "(a: Bar; b: PBar):Bar; cdecl;", false, {}, {"Bar", "PBar"}},
        {"Windows' types where the unit does not use Windows", "(h: HWND; d: DWORD; p: TPoint)", false, {},
         {"HWND", "DWORD", "TPoint"}},
        {"a loader unit uses Windows", "(h: HWND; d: DWORD; p: TPoint; c: WINBOOL)", true, {}, {}},
        // Texts written by hand name any type of the Windows unit, not only those the header maps to.
        {"a loader unit sees every type of the Windows unit", "(dc: HDC; r: PRect; k: hkey; n: LPDWORD; s: TSize)",
         true, {}, {}},
        {"an external unit uses Windows for its Windows unit types", "(h: hwnd; p: TPoint)", false, {"TPoint"}, {}},
        // size_t is SIZE_T to a compiler that ignores case.
        {"C's names are no Windows unit's", "(a: uint32_t; b: intptr_t; c: size_t)", true, {},
         {"uint32_t", "intptr_t"}},
        {"the loader form's own names", "(e: EFOO)", true, {}, {}},
        {"which the external form does not have", "(e: EFOO)", false, {}, {"EFOO"}},
        {"each name once, case ignored", "(a: MyType; b: MYTYPE; c: longint)", false, {}, {"MyType"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace workspace = MakeWorkspace("FOO.DLL", {{"Function", "Alpha", "0", c.parms}});
        workspace.Bindings.windowsTypes = c.windowsTypes;
        EXPECT_EQ(UnknownTypes(workspace, c.loader), c.unknown);
    }
}

// The unit's own sections declare what the header made, under any case;
// rows that declare no routine are not looked at.
TEST(UnknownTypes, TheSectionsDeclareAndOnlyRoutinesCount)
{
    Workspace workspace = MakeWorkspace("FOO.DLL", {{"Function", "Alpha", "0", "(t: Ptagged; k: small_e):bool"},
                                                    {"Comment", "Beta", "1", "(a: Nothing)"},
                                                    {"", "Gamma", "2", "(a: Nothing)"}});
    EXPECT_EQ(UnknownTypes(workspace, false), (std::vector<std::string>{"Ptagged", "small_e", "bool"}));
    workspace.Bindings.types = {{"tagged", {}}, {"Ptagged", {}}, {"BOOL", {}}};
    EXPECT_EQ(UnknownTypes(workspace, false), std::vector<std::string>{"small_e"});
}

// The header maps records to these names, so a unit that uses Windows must
// see them declared, whatever list they are found in.
TEST(UnknownTypes, TheWindowsUnitDeclaresEveryTypeTheHeaderMapsTo)
{
    for (const auto& [c, pascal] : WindowsUnitTypes())
        EXPECT_TRUE(DeclaredByWindowsUnit(pascal)) << pascal;
}

// Build tells it as it tells of the routines a loader imports at start.
TEST(UnknownTypes, BuildsNotesNameThem)
{
    std::vector<TableRow> rows;
    for (const std::string type : {"T1", "T2", "T3", "T4", "T5", "T6"})
        rows.push_back({"Procedure", "P" + type, "0", "(a: " + type + ")"});
    UnitNotes notes;
    GenerateUnit(MakeWorkspace("FOO.DLL", rows), {.UseExternal = true}, &notes);
    EXPECT_EQ(notes.unknownTypes, (std::vector<std::string>{"T1", "T2", "T3", "T4", "T5", "T6"}));
    EXPECT_EQ(UnknownTypesNote(notes.unknownTypes),
              "Types named in the texts that the unit does not see declared (in its own sections, in System or in a "
              "unit it uses), so it does not compile: 6: T1, T2, T3, T4, T5 and 1 more");
    EXPECT_EQ(UnknownTypesNote({}), "");
}

}  // namespace
}  // namespace vintrel
