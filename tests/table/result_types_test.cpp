#include "table/result_types.h"

#include <gtest/gtest.h>

#include "table/load_dll.h"

namespace vintrel {
namespace {

const std::string Fixtures = TABLE_FIXTURES;

// A result type is what follows the parameter list's closing bracket, so a
// colon inside the list, in a quoted default or after the first ";" is none.
TEST(GivesResultType, ReadsTheTextAfterTheParameterList)
{
    struct Case {
        const char* parms;
        bool result;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", false},
             {"(A: Integer);", false},
             {"(A: Integer); stdcall;", false},
             {"(A, B: Integer):Word; stdcall;", true},
             {"(A: Integer) : Word;", true},
             {":Int64; cdecl;", true},
             {"  : Pointer;", true},
             {"; cdecl;", false},
             {"(A: Integer = Ord(':')); cdecl;", false},
             {"(S: PAnsiChar = ')'): Integer;", true},
             {"(P: Pointer; Q: array of (Integer)): Byte;", true},
             {"(A: Integer", false},
         })
        EXPECT_EQ(GivesResultType(c.parms), c.result) << c.parms;
}

// A Procedure with a result type and a Function without one each make a unit
// that does not compile: Build names the rows.
TEST(KindAndResultNotes, NameTheProcedureRowsWithAResultAndTheFunctionRowsWithout)
{
    Workspace workspace;
    LoadDLL(workspace, Fixtures + "/Tools.dll");
    DeclarationTable& table = workspace.Procs;
    EXPECT_TRUE(KindAndResultNotes(workspace).empty());
    // Alpha, Beta, Gamma.
    const auto set = [&](int row, std::string_view kind, std::string parms) {
        table.SetCell(KindColumn, row, std::string(kind));
        table.SetCell(ParmsColumn, row, std::move(parms));
    };
    set(1, "Function", "(a, b: Integer): Integer; stdcall;");
    set(2, "Procedure", "(h: Pointer); stdcall;");
    set(3, "Comment", ":Word;");
    EXPECT_TRUE(KindAndResultNotes(workspace).empty());

    set(1, "Procedure", ":Word; stdcall;");
    set(2, "Function", "; stdcall;");
    set(3, "Function", "(mode: Integer);");
    const std::vector<std::string> expected = {
        "Procedure rows whose parameter text gives a result type, so the unit does not compile (make them "
        "Functions, or take the result type out): 1: Alpha",
        "Function rows whose parameter text gives no result type, so the unit does not compile (make them "
        "Procedures, or give the result type after the parameters): 2: Beta, Gamma",
    };
    EXPECT_EQ(KindAndResultNotes(workspace), expected);
}

}  // namespace
}  // namespace vintrel
