/*
 * Checks how routine names from a table become Pascal identifiers, how a DLL's file name becomes a
 * unit identifier, and which words count as reserved. The plan tests fill a DeclarationTable,
 * build an IdentifierPlan from it for the external or the loader form, and read the identifiers
 * back row by row. Names are judged as a set, since one row's identifier depends on the other rows
 * and on the names the unit itself uses. Chosen identifiers come in through a map, and one that
 * cannot be kept must throw.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/exception.h"
#include "naming/identifier_plan.h"
#include "naming/pascal_words.h"

namespace vintrel {
namespace {

// A table whose data rows hold `names`; kinds play no part in the plan.
DeclarationTable TableOf(const std::vector<std::string>& names)
{
    DeclarationTable table;
    // Data starts at row 1, so the table needs one row more than there are names.
    table.SetRowCount(static_cast<int>(names.size()) + 1);
    for (std::size_t i = 0; i < names.size(); ++i)
        table.SetCell(NameColumn, static_cast<int>(i) + 1, names[i]);
    return table;
}

// Plans the whole list at once, so that a case can show how rows affect each other. The default
// unit FOO is why the cases speak of FOOHandle, LoadFOO and FOODLL.
std::vector<std::string> Identifiers(const std::vector<std::string>& names, bool loader, const std::string& unit = "FOO")
{
    const DeclarationTable table = TableOf(names);
    const IdentifierPlan plan(table, unit, loader);
    std::vector<std::string> identifiers;
    for (int row = 1; row < table.RowCount(); ++row)
        identifiers.push_back(plan.Identifier(row));
    return identifiers;
}

struct PlanCase {
    const char* what;
    bool loader;
    std::vector<std::string> names;
    std::vector<std::string> identifiers;
};

// Names on both sides of the 126 character limit. A127 + "b" is cut to 126 letters, which A126
// already holds, so 124 letters and "_1" are expected: the suffix counts towards the limit.
const std::string A126(126, 'a');
const std::string A127(127, 'a');

TEST(IdentifierPlan, MakesEachRowsIdentifier)
{
    // A made name must miss the other rows' names too, with case ignored. Beside Bar and BAR_1,
    // bar cannot take bar_1 and gets bar_2. In the loader form FOOHas belongs to the unit and
    // FOOHas_1 to a row, so FOOHas becomes FOOHas_2 and foohas goes on to foohas_3. A loader
    // routine X also needs _X free: a.b next to _a_b gives a_b_1.
    const PlanCase cases[] = {
        {"identifiers stay themselves", false, {"Alpha", "_beta9", "X"}, {"Alpha", "_beta9", "X"}},
        {"reserved words get a suffix", false, {"div", "RAISE", "Shl"}, {"div_", "RAISE_", "Shl_"}},
        {"words no compiler or mode refuses stay", false, {"exit", "result", "self", "absolute", "reintroduce"},
         {"exit", "result", "self", "absolute", "reintroduce"}},
        {"Delphi's own and objfpc mode's reserved words get a suffix", false,
         {"inline", "Out", "at", "ON", "operator", "CppClass"}, {"inline_", "Out_", "at_", "ON_", "operator_", "CppClass_"}},
        {"C++ names", false, {"??0X@@QAE@XZ", "_ZSt4cout"}, {"__0X__QAE_XZ", "_ZSt4cout"}},
        {"32-bit decorations dropped", false, {"_f@8", "g@12", "@h@4"}, {"f", "g", "h"}},
        {"an @ without a byte count is a character", false, {"RunDll@ShimW", "x@", "@8"},
         {"RunDll_ShimW", "x_", "_8"}},
        {"other characters", false, {"$I10_OUTPUT", "a.b", "__emutls_v._ZSt11__once_call", "it's", "\xE9t\xE9"},
         {"_I10_OUTPUT", "a_b", "__emutls_v__ZSt11__once_call", "it_s", "_t_"}},
        {"leading digit or nothing", false, {"9lives", ""}, {"_9lives", "_"}},
        {"case-only twins: the first keeps its name", false, {"Bar", "bar", "BAR_1"}, {"Bar", "bar_2", "BAR_1"}},
        {"a made identifier never takes a later row's name", false, {"a.b", "a_b"}, {"a_b_1", "a_b"}},
        {"same decoration twice", false, {"_f@8", "@f@8", "f"}, {"f_1", "f_2", "f"}},
        {"126 characters stay, longer ones are cut", false, {A126, A127 + "b"}, {A126, A126.substr(0, 124) + "_1"}},
        {"two long names alike in 127", false, {A127 + "bcd", A127 + "efg"}, {A126, A126.substr(0, 124) + "_1"}},
        {"external: the unit and its constant", false, {"FOO", "FooDll", "FOOHandle", "FreeLibrary"},
         {"FOO_1", "FooDll_1", "FOOHandle", "FreeLibrary"}},
        {"loader: the unit's own names and its imports", true,
         {"FOOHandle", "EFoo", "LoadFOO", "FreeFOO", "FreeLibrary", "GetProcAddress", "word", "FOODLL"},
         {"FOOHandle_1", "EFoo_1", "LoadFOO_1", "FreeFOO_1", "FreeLibrary_1", "GetProcAddress_1", "word_1", "FOODLL"}},
        // The availability check, the Find procedure and the types they name.
        {"loader: the availability check, Find and the names they use", true,
         {"FOOHas", "foohas", "FindFOO", "AnsiString", "PAnsiChar", "boolean", "PPointer", "_FOOHas", "FOOHas_1"},
         {"FOOHas_2", "foohas_3", "FindFOO_1", "AnsiString_1", "PAnsiChar_1", "boolean_1", "PPointer_1", "_FOOHas",
          "FOOHas_1"}},
        {"external: no availability check", false, {"FOOHas", "AnsiString"}, {"FOOHas", "AnsiString"}},
        {"loader: X's variable _X clashes with a routine _X", true, {"bar", "_bar"}, {"bar", "_bar_1"}},
        {"loader: the first of _X and X keeps its name", true, {"_bar", "bar"}, {"_bar", "bar_1"}},
        {"loader: a made name's variable is free too", true, {"a.b", "_a_b"}, {"a_b_1", "_a_b"}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Identifiers(c.names, c.loader), c.identifiers);
    }
}

TEST(IdentifierPlan, CountsRenamedRoutineRowsOnly)
{
    // The names div, a.b and raise cannot stay, yet one row counts: row 3 is a comment, and the
    // kind of row 4 is in lower case, which the count does not take for a routine.
    DeclarationTable table = TableOf({"div", "Alpha", "a.b", "raise"});
    table.SetCell(KindColumn, 1, "Function");
    table.SetCell(KindColumn, 2, "Procedure");
    table.SetCell(KindColumn, 3, "Comment");
    table.SetCell(KindColumn, 4, "function");
    const IdentifierPlan plan(table, "FOO", false);
    EXPECT_TRUE(plan.Renamed(1));
    EXPECT_FALSE(plan.Renamed(2));
    EXPECT_EQ(plan.RenamedRoutineCount(), 1);
}

// A binding file's routine names: each row takes the identifier chosen for
// it before any other, and the rest are made as ever.
TEST(IdentifierPlan, GivesChosenIdentifiersFirst)
{
    const DeclarationTable table = TableOf({"div", "foo", "zlibVersion", "ZVersion_x"});
    const IdentifierPlan plan(table, "LIB", false,
                              std::map<std::string, std::string>{{"zlibVersion", "ZVersion"}, {"DIV", "DivideIt"}, {"foo", "foo"}});
    EXPECT_EQ(plan.Identifier(1), "DivideIt");  // found with case ignored, as --decls finds names
    EXPECT_FALSE(plan.Renamed(2));              // its own name chosen
    EXPECT_EQ(plan.Identifier(3), "ZVersion");
    EXPECT_EQ(plan.Identifier(4), "ZVersion_x");
}

TEST(IdentifierPlan, RefusesAChosenIdentifierThatIsTakenOrNone)
{
    const DeclarationTable table = TableOf({"a", "b"});
    using Chosen = std::map<std::string, std::string>;
    // With c and C the message names b, because the choice for a is taken up first and the two
    // differ only in case.
    const std::pair<Chosen, const char*> cases[] = {
        {Chosen{{"a", "b"}}, "The identifier b chosen for a is taken"},          // another row's own name
        {Chosen{{"a", "FOODLL"}}, "The identifier FOODLL chosen for a is taken"},  // the library constant
        {Chosen{{"a", "c"}, {"b", "C"}}, "The identifier C chosen for b is taken"},
        {Chosen{{"a", "end"}}, "The identifier end chosen for a is no Pascal identifier"},
    };
    for (const auto& [chosen, message] : cases) {
        try {
            const IdentifierPlan plan(table, "FOO", false, chosen);
            // Reached only when the constructor accepted the choice.
            ADD_FAILURE() << message;
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST(PascalWords, KnowsEveryReservedWordOfDelphiAndBothFreePascalModesInAnyCase)
{
    // Words are looked up among those of their first letter: the first and
    // last of a letter's words, and words of letters that have none.
    for (const char* word : {"and", "BITPACKED", "dispinterface", "Otherwise", "threadvar", "xor", "with", "inline",
                             "out", "at", "on", "Operator", "cppclass", "asm", "downto", "Until", "uses"})
        EXPECT_TRUE(IsReservedWord(word)) << word;
    // Whole words must match: "an" is only the start of "and", and "xors" runs on past "xor". The
    // empty string has no first letter to look up by.
    for (const char* word : {"", "an", "exit", "Result", "absolute", "self", "generic", "specialize", "xors", "qword",
                             "_and", "yield", "zero"})
        EXPECT_FALSE(IsReservedWord(word)) << word;
}

// Cuts four characters off whatever they are, so my.library leaves my.lib. A name of four
// characters or fewer, such as ab.d, leaves DLLName empty, and the expected unit ab then has to
// come from CurrentDLL.
Workspace Opened(const std::string& fileName)
{
    Workspace workspace;
    workspace.CurrentDLL = fileName;
    workspace.DLLName = fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : "";
    return workspace;
}

TEST(UnitIdentifier, IsTheDllNameOrOneMadeFromIt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"FOO.DLL", "FOO"},
        {"kernel32.dll", "kernel32"},
        {"libstdc++-6.dll", "libstdc___6"},
        {"windows.media.dll", "windows_media"},
        {"vulkan-1.dll", "vulkan_1"},
        {"ab.d", "ab"},
        {"my.library", "my_lib"},
        {"it's.dll", "it_s"},
        {"3dfx.dll", "_3dfx"},
        {"Type.dll", "Type_"},
        {"inline.dll", "inline_"},
    };
    for (const auto& [fileName, unit] : cases)
        EXPECT_EQ(UnitIdentifier(Opened(fileName)), unit) << fileName;
}

TEST(UnitIdentifier, LeavesRoomForTheLoadersLongestOwnName)
{
    // "Handle" has six letters, so the unit must be cut to SignificantLength less six. Equality is
    // asked for and not just a fit, so cutting too much fails as well.
    const Workspace workspace = Opened(std::string(200, 'u') + ".dll");
    EXPECT_EQ((UnitIdentifier(workspace) + "Handle").size(), SignificantLength);
}

}  // namespace
}  // namespace vintrel
