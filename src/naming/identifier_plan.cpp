#include "naming/identifier_plan.h"

#include <unordered_map>
#include <vector>

#include "core/exception.h"
#include "naming/pascal_words.h"
#include "table/kinds.h"
#include "table/latin1_case.h"

namespace vintrel {

namespace {

// The unit's own names: unit + "Handle" is the longest.
constexpr std::size_t MaxUnitIdentifier = SignificantLength - 6;

// The names a loader unit uses from Windows, SysUtils and System.
constexpr std::string_view LoaderImports[] = {
    "Windows", "SysUtils", "LoadLibrary", "GetProcAddress", "FreeLibrary", "SetErrorMode",
    "SEM_NOOPENFILEERRORBOX", "THandle", "Exception", "AddExitProc", "Word", "AnsiString", "PAnsiChar", "Boolean",
    "PPointer",
};

std::string FileStem(const std::string& fileName)
{
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// The identifiers taken so far, case ignored, each marked whether it is a
// routine's (whose loader variable is "_" + it). The views are of strings that
// outlive the plan's making: table cells, made and own identifiers.
class TakenNames {
public:
    TakenNames(bool loader, std::size_t most) : loader_(loader) { routines_.reserve(most); }

    bool Free(std::string_view candidate)
    {
        if (routines_.contains(candidate))
            return false;
        if (!loader_)
            return true;
        // Its variable must be free, and it must not be another routine's variable.
        variable_.assign("_").append(candidate);
        if (routines_.contains(variable_))
            return false;
        if (candidate.front() != '_')
            return true;
        const auto owner = routines_.find(candidate.substr(1));
        return owner == routines_.end() || !owner->second;
    }

    // Takes a name that Free allowed.
    void Take(std::string_view name, bool routine) { routines_.emplace(name, routine); }

private:
    bool loader_;
    std::string variable_;
    // Name -> whether it is a routine's.
    std::unordered_map<std::string_view, bool, FoldedTextHash, FoldedTextEqual> routines_;
};

bool KeepsItsName(const std::string& name)
{
    return name.size() <= MaxRoutineIdentifier && IsIdentifierSyntax(name) && !IsReservedWord(name);
}

// The first of base, base_1, base_2, ... that is free, cut so that the
// number fits. `next` remembers where each base's numbering stands.
std::string Numbered(const std::string& base, TakenNames& taken, std::unordered_map<std::string, int>& next)
{
    if (taken.Free(base))
        return base;
    int& number = next[UpperAscii(base)];
    for (;;) {
        const std::string suffix = "_" + std::to_string(++number);
        std::string candidate = base.substr(0, MaxRoutineIdentifier - suffix.size()) + suffix;
        if (taken.Free(candidate))
            return candidate;
    }
}

// Whether every row keeps its name, checked through the table's own index of
// names, which lasts from build to build: the usual case costs no hashing.
bool EveryNameKeptAsItIs(const DeclarationTable& table, const std::vector<std::string>& own, bool loader)
{
    if (table.HasCaseTwins())
        return false;
    for (const std::string& name : own) {
        const bool variableOwn = loader && name.front() == '_';
        if (table.FindRow(name) >= 0 || (variableOwn && table.FindRow(std::string_view(name).substr(1)) >= 0))
            return false;
    }
    for (int row = 1; row < table.RowCount(); ++row) {
        const std::string& name = table.Cell(NameColumn, row);
        if (!KeepsItsName(name))
            return false;
        // X's variable _X would clash with the routine _X.
        if (loader && name.front() == '_' && table.FindRow(std::string_view(name).substr(1)) >= 0)
            return false;
    }
    return true;
}

// The user's identifiers, each taken for the row of its export; a row that
// keeps its own name as its choice stays unrenamed.
void TakeChosen(const DeclarationTable& table, const std::map<std::string, std::string>& chosen, TakenNames& taken,
                std::vector<bool>& kept, std::vector<std::string>& made)
{
    for (const auto& [name, identifier] : chosen) {
        const DeclarationTable::Match match = table.MatchName(name);
        if (match.row < 0)
            continue;
        // Another row's own name is never taken from it: choosing renames no other row.
        const int holder = table.FindRow(identifier);
        if (!KeepsItsName(identifier) || !taken.Free(identifier) || (holder >= 0 && holder != match.row))
            throw Exception("The identifier " + identifier + " chosen for " + name +
                            (KeepsItsName(identifier) ? " is taken" : " is no Pascal identifier"));
        taken.Take(identifier, true);
        const auto index = static_cast<std::size_t>(match.row);
        kept[index] = true;
        if (identifier != table.Cell(NameColumn, match.row))
            made[index] = identifier;
    }
}

}  // namespace

std::string UnitIdentifier(const Workspace& workspace)
{
    const std::string& name = workspace.DLLName;
    if (name.size() <= MaxUnitIdentifier && IsIdentifierSyntax(name) && !IsReservedWord(name))
        return name;
    return IdentifierFrom(name.empty() ? FileStem(workspace.CurrentDLL) : name, MaxUnitIdentifier);
}

std::string LibraryConstantName(std::string_view unit)
{
    return UpperAscii(unit) + "DLL";
}

std::string AvailabilityCheckName(std::string_view unit)
{
    return std::string(unit) + "Has";
}

std::vector<std::string> OwnIdentifiers(std::string_view unit, bool loader)
{
    const std::string u(unit);
    if (!loader)
        return {u, LibraryConstantName(u)};
    std::vector<std::string> own = {u, u + "Handle", "E" + u, "Free" + u, "Load" + u, "Find" + u,
                                    AvailabilityCheckName(u)};
    own.insert(own.end(), std::begin(LoaderImports), std::end(LoaderImports));
    return own;
}

IdentifierPlan::IdentifierPlan(const DeclarationTable& table, std::string_view unit, bool loader,
                               const std::map<std::string, std::string>& chosen)
    : table_(table)
{
    const std::vector<std::string> own = OwnIdentifiers(unit, loader);
    if (chosen.empty() && EveryNameKeptAsItIs(table, own, loader))
        return;
    made_.resize(static_cast<std::size_t>(table.RowCount()));
    // Each row takes one name at most, besides the unit's own.
    TakenNames taken(loader, own.size() + made_.size());
    for (const std::string& name : own)
        taken.Take(name, false);

    // The user's choices first, then names that can be their own identifiers
    // claim them, so a made identifier never takes a name that a later row holds.
    std::vector<bool> kept(made_.size(), false);
    TakeChosen(table, chosen, taken, kept, made_);
    for (int row = 1; row < table.RowCount(); ++row) {
        const std::string& name = table.Cell(NameColumn, row);
        if (kept[static_cast<std::size_t>(row)])
            continue;
        if (KeepsItsName(name) && taken.Free(name)) {
            taken.Take(name, true);
            kept[static_cast<std::size_t>(row)] = true;
        }
    }
    std::unordered_map<std::string, int> next;
    for (int row = 1; row < table.RowCount(); ++row) {
        const auto index = static_cast<std::size_t>(row);
        if (kept[index])
            continue;
        made_[index] = Numbered(IdentifierFrom(table.Cell(NameColumn, row), MaxRoutineIdentifier), taken, next);
        taken.Take(made_[index], true);
    }
}

const std::string& IdentifierPlan::Identifier(int row) const
{
    return Renamed(row) ? made_[static_cast<std::size_t>(row)] : table_.Cell(NameColumn, row);
}

bool IdentifierPlan::Renamed(int row) const
{
    return row > 0 && static_cast<std::size_t>(row) < made_.size() && !made_[static_cast<std::size_t>(row)].empty();
}

int IdentifierPlan::RenamedRoutineCount() const
{
    int count = 0;
    for (int row = 1; row < table_.RowCount(); ++row) {
        if (Renamed(row) && IsRoutineKind(table_.Cell(KindColumn, row)))
            ++count;
    }
    return count;
}

}  // namespace vintrel
