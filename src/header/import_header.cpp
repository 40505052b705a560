#include "header/import_header.h"

#include <unordered_map>
#include <unordered_set>

#include "header/c_types.h"
#include "header/export_match.h"
#include "header/header_target.h"
#include "naming/identifier_plan.h"
#include "table/kinds.h"

namespace vintrel {

namespace {

// Long lists show their count and this many names.
constexpr std::size_t FirstNames = 5;

// Written as Read takes a heading back (no blanks around the result type,
// every directive ended by ";"), so a unit built from the table reads back
// into the same texts.
std::string ParameterText(const DeclaredFunction& function)
{
    std::string text;
    for (const DeclaredParameter& parameter : function.parameters)
        text += (text.empty() ? "(" : "; ") + parameter.name + ": " + parameter.pascalType;
    if (!text.empty())
        text += ")";
    if (!function.resultType.empty())
        text += ":" + function.resultType;
    if (function.variadic)
        return text + "; cdecl; varargs;";
    return text + (function.convention == CallingConvention::StdCall ? "; stdcall;" : "; cdecl;");
}

const char* ConventionName(CallingConvention convention)
{
    return convention == CallingConvention::StdCall ? "stdcall" : convention == CallingConvention::Cdecl ? "cdecl" : "another convention";
}

// Why the exported name contradicts the declaration, or empty when it does not.
std::string DecorationMismatch(const DecoratedName& decorated, const DeclaredFunction& function)
{
    switch (decorated.decoration) {
    case Decoration::None: return {};
    case Decoration::StdCall:
        if (function.convention != CallingConvention::StdCall)
            return std::string("exported as stdcall, declared ") + ConventionName(function.convention);
        if (decorated.bytes != function.stackBytes)
            return "exported with " + std::to_string(decorated.bytes) + " bytes of parameters, declared with " +
                   std::to_string(function.stackBytes);
        return {};
    case Decoration::FastCall:
        return std::string("exported as fastcall, declared ") + ConventionName(function.convention);
    case Decoration::Cdecl:
        if (function.convention != CallingConvention::Cdecl)
            return std::string("exported as cdecl, declared ") + ConventionName(function.convention);
        return {};
    }
    return {};
}

// Why Pascal cannot declare the function soundly, or empty.
std::string Unsound(const DeclaredFunction& function)
{
    if (!function.problem.empty())
        return function.problem;
    if (function.convention == CallingConvention::Other)
        return "a calling convention with no Pascal directive";
    return {};
}

void FillRow(DeclarationTable& table, int row, const DeclaredFunction& function)
{
    table.SetCell(KindColumn, row, std::string(function.resultType.empty() ? KindProcedure : KindFunction));
    table.SetCell(ParmsColumn, row, ParameterText(function));
}

std::string CountAndFirstNames(const std::vector<std::string>& names)
{
    std::string text = std::to_string(names.size());
    for (std::size_t i = 0; i < names.size() && i < FirstNames; ++i)
        text += (i == 0 ? ": " : ", ") + names[i];
    if (names.size() > FirstNames)
        text += ", ...";
    return text;
}

// The names a header's types and constants may not take: every row's, the
// unit's own in either form, and the System unit's types the unit uses.
std::vector<std::string> TakenNames(const Workspace& workspace)
{
    std::vector<std::string> taken = SystemTypeNames();
    for (const bool loader : {false, true}) {
        for (const std::string& name : OwnIdentifiers(UnitIdentifier(workspace), loader))
            taken.push_back(name);
    }
    for (int row = 1; row < workspace.Procs.RowCount(); ++row)
        taken.push_back(workspace.Procs.Cell(NameColumn, row));
    return taken;
}

// "1 record", "2 records".
std::string Counted(int count, const std::string& noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

HeaderReport ImportHeader(Workspace& workspace, const std::string& headerPath, const HeaderOptions& options)
{
    DeclarationTable& table = workspace.Procs;
    const HeaderTarget target = TargetOfMachine(workspace.Machine);
    ParsedHeader parsed = ParseHeader(headerPath, workspace.Machine, options, TakenNames(workspace));
    std::unordered_map<std::string_view, const DeclaredFunction*> byName;
    for (const DeclaredFunction& function : parsed.functions)
        byName.emplace(function.name, &function);
    const auto isDeclared = [&](std::string_view name) { return byName.count(name) != 0; };

    HeaderReport report;
    report.errors = std::move(parsed.errors);
    std::unordered_set<const DeclaredFunction*> matched;
    std::vector<const DeclaredFunction*> filled;
    for (int row = 1; row < table.RowCount(); ++row) {
        const std::string& name = table.Cell(NameColumn, row);
        const std::optional<DecoratedName> decorated =
            name.empty() ? std::nullopt : MatchExport(name, target.decoratedNames, isDeclared);
        if (!decorated) {
            if (!name.empty())
                report.notDeclared.push_back(name);
            continue;
        }
        const DeclaredFunction& function = *byName.at(decorated->cName);
        matched.insert(&function);
        ++report.declared;
        if (!function.error.empty()) {
            report.leftForErrors.push_back(name + ": " + function.error);
        } else if (const std::string mismatch = DecorationMismatch(*decorated, function); !mismatch.empty()) {
            report.mismatches.push_back(name + ": " + mismatch);
        } else if (const std::string unsound = Unsound(function); !unsound.empty()) {
            report.leftForUser.push_back(name + ": " + unsound);
        } else {
            FillRow(table, row, function);
            filled.push_back(&function);
            if (target.pointerBytes == 4 && function.resultRecordBytes > 4 && function.resultRecordBytes <= 8)
                report.delphiCare.push_back(name);
            ++report.filled;
        }
    }
    for (const DeclaredFunction& function : parsed.functions) {
        if (matched.count(&function) == 0 && !function.systemHeadersOnly)
            report.notExported.push_back(function.name);
    }
    report.written = AddBindings(workspace.Bindings, parsed, filled, target.triple);
    report.macrosWithArguments = std::move(parsed.macrosWithArguments);
    report.macrosWithoutValue = std::move(parsed.macrosWithoutValue);
    return report;
}

std::vector<std::string> ReportLines(const std::string& headerPath, const HeaderReport& report)
{
    std::vector<std::string> lines;
    lines.push_back(headerPath + ": " + std::to_string(report.filled) + " of " + std::to_string(report.declared) +
                    " declared exports filled");
    if (!report.notDeclared.empty())
        lines.push_back("Exported names the header does not declare: " + CountAndFirstNames(report.notDeclared));
    if (!report.notExported.empty())
        lines.push_back("Functions the header declares that the DLL does not export: " +
                        CountAndFirstNames(report.notExported));
    for (const std::string& mismatch : report.mismatches)
        lines.push_back("Decoration mismatch, not filled: " + mismatch);
    for (const std::string& left : report.leftForUser)
        lines.push_back("Left for you: " + left);
    if (!report.delphiCare.empty())
        lines.push_back("Records of 5 to 8 bytes returned by value, which Delphi for 32-bit Windows takes through a "
                        "hidden pointer where C returns them in EDX:EAX (right in Free Pascal; in Delphi declare the "
                        "result Int64 and cast): " + CountAndFirstNames(report.delphiCare));
    const BindingCounts& w = report.written;
    if (w.records + w.pointers + w.callbacks + w.enumerations + w.constants > 0)
        lines.push_back("Written: " + Counted(w.records, "record") + ", " + Counted(w.pointers, "pointer type") + ", " +
                        Counted(w.callbacks, "callback type") + ", " + Counted(w.enumerations, "enumeration") + ", " +
                        Counted(w.constants, "constant"));
    if (!w.fromWindows.empty())
        lines.push_back("Types of the Windows unit, not declared again: " + CountAndFirstNames(w.fromWindows));
    for (const std::string& opaque : w.opaque)
        lines.push_back("Record written as bytes of C's size only: " + opaque);
    if (!report.macrosWithArguments.empty())
        lines.push_back("Macros with arguments, not written: " + CountAndFirstNames(report.macrosWithArguments));
    if (!report.macrosWithoutValue.empty())
        lines.push_back("Macros without a constant value, not written: " + CountAndFirstNames(report.macrosWithoutValue));
    if (!report.leftForErrors.empty())
        lines.push_back("Not filled for errors in their declarations: " + std::to_string(report.leftForErrors.size()));
    for (const std::string& left : report.leftForErrors)
        lines.push_back("Error in the declaration, not filled: " + left);
    if (!report.errors.empty())
        lines.push_back(std::to_string(report.errors.size()) + " errors in the header, the first: " + report.errors.front());
    return lines;
}

}  // namespace vintrel
