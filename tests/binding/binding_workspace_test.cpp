#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "binding/binding_workspace.h"
#include "core/exception.h"
#include "table/kinds.h"

// The workspace a binding makes over the win32 and win64 builds of Pair.dll
// (tests/table/fixtures/pair.c): PairFast, PairAdd, PairNeg and PairVoid on
// both, PairWide on win64 only.

namespace vintrel {
namespace {

const std::string Pair32 = std::string(BINDING_FIXTURES) + "/win32/Pair.dll";
const std::string Pair64 = std::string(BINDING_FIXTURES) + "/win64/Pair.dll";

struct HeaderCall {
    std::string header;
    std::vector<std::string> include;
    std::vector<std::string> defines;
};

class BindingWorkspace : public testing::Test {
protected:
    BindingWorkspace()
    {
        binding_.file = "pair.vintrel";
        binding_.dll = Pair32;
        binding_.first = "win32";
        binding_.other = Pair64;
    }

    Workspace Make()
    {
        const HeaderImport importHeader = [this](Workspace& workspace, const std::string& header,
                                                 const Binding& binding) {
            headerCalls_.push_back({header, binding.include, binding.defines});
            if (onHeader_)
                onHeader_(workspace);
        };
        return MakeWorkspace(binding_, importHeader, [this](const std::string& notice) { notices_.push_back(notice); });
    }

    std::string Kind(const Workspace& workspace, const std::string& name) const
    {
        return workspace.Procs.Cell(KindColumn, workspace.Procs.FindRow(name));
    }

    std::string Failure()
    {
        try {
            Make();
        } catch (const Exception& error) {
            return error.what();
        }
        return "no failure";
    }

    Binding binding_;
    std::function<void(Workspace&)> onHeader_;  // what the header import does beside being called
    std::vector<HeaderCall> headerCalls_;
    std::vector<std::string> notices_;
};

TEST_F(BindingWorkspace, OpensBothMachinesAndSaysWhatDiffersAsTheCommandLineDoes)
{
    const Workspace workspace = Make();
    EXPECT_TRUE(workspace.Machines.Open());
    EXPECT_EQ(workspace.Machines.first, Win32);
    EXPECT_EQ(workspace.ProcCount, 5);
    ASSERT_FALSE(notices_.empty());
    EXPECT_EQ(notices_.front().rfind("5 routines in Pair.dll (Win32) and Pair.dll (Win64)", 0), 0u) << notices_.front();
}

// What the lists leave out is (Ignore); a routine's own kind comes after
// them and wins; the untouched rows keep the DLL's empty kind.
TEST_F(BindingWorkspace, LeavesOutWhatTheListsExcludeThenAppliesEachRoutine)
{
    binding_.allow = {"PairAdd", "PairNeg", "PairF*", "PairVoid"};
    binding_.block = {"*Void", "PairF?st"};
    RoutineBinding add{"PairAdd", {7, "routines.PairAdd"}, true, "Function", true, "(a, b: Integer): Integer; stdcall;", {}, ""};
    RoutineBinding fast{"PairFast", {9, "routines.PairFast"}, true, "Procedure", false, "", {}, ""};
    binding_.routines = {add, fast};
    const Workspace workspace = Make();
    EXPECT_EQ(Kind(workspace, "PairAdd"), "Function");
    EXPECT_EQ(workspace.Procs.Cell(ParmsColumn, workspace.Procs.FindRow("PairAdd")), add.parms);
    EXPECT_EQ(Kind(workspace, "PairNeg"), "");
    EXPECT_EQ(Kind(workspace, "PairVoid"), KindIgnore);  // allowed, but blocked
    EXPECT_EQ(Kind(workspace, "PairWide"), KindIgnore);  // not allowed
    EXPECT_EQ(Kind(workspace, "PairFast"), "Procedure");  // blocked, then its own kind
}

// The lists of headers go by the file name of the header that declares each
// routine, as the header import records it; a routine no header declares is
// taken by no list of headers.
TEST_F(BindingWorkspace, ListsOfHeadersGoByTheHeaderThatDeclaresEachRoutine)
{
    binding_.sources = {{true, "pair.h"}};
    onHeader_ = [](Workspace& workspace) {
        for (int row = 1; row < workspace.Procs.RowCount(); ++row) {
            const std::string& name = workspace.Procs.Cell(NameColumn, row);
            if (name.starts_with("PairAdd") || name.starts_with("PairNeg"))
                workspace.Bindings.declaringHeaders[name] = "pair_math.h";
            else if (name.starts_with("PairWide"))
                workspace.Bindings.declaringHeaders[name] = "pair_wide.h";
        }
    };
    binding_.allowHeaders = {"pair_m*.h"};
    binding_.allow = {"PairVoid*"};
    Workspace workspace = Make();
    EXPECT_EQ(Kind(workspace, "PairAdd"), "");
    EXPECT_EQ(Kind(workspace, "PairNeg"), "");
    EXPECT_EQ(Kind(workspace, "PairVoid"), "");  // allowed by its name
    EXPECT_EQ(Kind(workspace, "PairFast"), KindIgnore);
    EXPECT_EQ(Kind(workspace, "PairWide"), KindIgnore);

    binding_.allowHeaders.clear();
    binding_.allow.clear();
    binding_.blockHeaders = {"pair_wide.h"};
    workspace = Make();
    EXPECT_EQ(Kind(workspace, "PairWide"), KindIgnore);
    EXPECT_EQ(Kind(workspace, "PairFast"), "");
    EXPECT_EQ(Kind(workspace, "PairAdd"), "");
}

TEST_F(BindingWorkspace, PassesTheHeaderInputsInOrderAndNamesTheUnit)
{
    binding_.sources = {{true, "a.h"}, {true, "b.h"}};
    binding_.include = {"inc"};
    binding_.defines = {"A=1"};
    binding_.unit = "PairUnit";
    const Workspace workspace = Make();
    ASSERT_EQ(headerCalls_.size(), 2u);
    EXPECT_EQ(headerCalls_[0].header, "a.h");
    EXPECT_EQ(headerCalls_[1].header, "b.h");
    EXPECT_EQ(headerCalls_[1].include, std::vector<std::string>{"inc"});
    EXPECT_EQ(headerCalls_[1].defines, std::vector<std::string>{"A=1"});
    EXPECT_EQ(workspace.DLLName, "PairUnit");
}

TEST_F(BindingWorkspace, RefusesARoutineNoExportIsNamedBy)
{
    binding_.routines = {{"PairMul", {12, "routines.PairMul"}, true, "Function", false, "", {}, ""}};
    EXPECT_EQ(Failure(), "pair.vintrel:12: routines.PairMul: no export is named PairMul");
}

// The mode applies to the text the routine ends with, its own parms here.
TEST_F(BindingWorkspace, GivesParametersTheirModesAndNamesTheRoutineOfOneThatCannotTakeIt)
{
    RoutineBinding neg{"PairNeg", {6, "routines.PairNeg"}, true, "Function", true, "(a: PInteger; b: LongInt):LongInt; cdecl;", {}, ""};
    neg.parameters.push_back({{"a", "out", ""}, {8, "routines.PairNeg.parameters.a"}});
    binding_.routines = {neg};
    const Workspace workspace = Make();
    EXPECT_EQ(workspace.Procs.Cell(ParmsColumn, workspace.Procs.FindRow("PairNeg")),
              "(out a: Integer; b: LongInt):LongInt; cdecl;");
    binding_.routines[0].parameters.push_back({{"b", "var", ""}, {9, "routines.PairNeg.parameters.b"}});
    EXPECT_EQ(Failure(), "pair.vintrel:9: routines.PairNeg.parameters.b: PairNeg, parameter b: its type LongInt is no "
                         "pointer to one object");
}

TEST_F(BindingWorkspace, RefusesADLLOfTheOtherMachineThanItsKey)
{
    binding_.first = "win64";
    binding_.dllPlace = {3, "win64.dll"};
    EXPECT_EQ(Failure(), "pair.vintrel:3: win64.dll: " + Pair32 + " is a win32 DLL");
}

// A machine's header replaces the one common header; among several, which
// one it stands for would be a guess.
TEST_F(BindingWorkspace, RefusesAMachinesHeaderBesideSeveralHeaders)
{
    binding_.win64.header = "w64/gpg-error.h";
    binding_.win64.headerPlace = {6, "win64.header"};
    binding_.sources = {{true, "gpg-error.h"}};
    EXPECT_EQ(Failure(), "no failure");
    binding_.sources.push_back({true, "gcrypt.h"});
    EXPECT_EQ(Failure(),
              "pair.vintrel:6: win64.header: a machine's header replaces the one header of [header] files, not several");
}

// A base library's unit that cannot be read stops the build at its key, as
// --uses stops the command line; without a header there is nothing to use it for.
TEST_F(BindingWorkspace, AUsedUnitThatCannotBeReadIsNamedAtItsKey)
{
    binding_.uses = {"missing/Base.pas"};
    binding_.usesPlace = {2, "uses"};
    EXPECT_EQ(Failure(), "no failure");
    binding_.sources = {{true, "a.h"}};
    const std::string failure = Failure();
    EXPECT_TRUE(failure.starts_with("pair.vintrel:2: uses: ")) << failure;
    EXPECT_NE(failure.find("missing/Base.pas"), std::string::npos) << failure;
    EXPECT_TRUE(headerCalls_.empty());
}

}  // namespace
}  // namespace vintrel
