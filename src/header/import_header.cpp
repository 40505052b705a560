#include "header/import_header.h"

#include <unordered_map>
#include <unordered_set>

#include "header/export_match.h"
#include "header/header_target.h"
#include "table/kinds.h"

namespace vintrel {

namespace {

// Long lists show their count and this many names.
constexpr std::size_t FirstNames = 5;

std::string ParameterText(const DeclaredFunction& function)
{
    std::string text;
    for (const DeclaredParameter& parameter : function.parameters)
        text += (text.empty() ? "(" : "; ") + parameter.name + ": " + parameter.pascalType;
    if (!text.empty())
        text += ")";
    if (!function.resultType.empty())
        text += ": " + function.resultType;
    if (function.variadic)
        return text + "; cdecl; varargs";
    return text + (function.convention == CallingConvention::StdCall ? "; stdcall" : "; cdecl");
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

}  // namespace

HeaderReport ImportHeader(Workspace& workspace, const std::string& headerPath, const HeaderOptions& options)
{
    DeclarationTable& table = workspace.Procs;
    const bool decoratedNames = TargetOfMachine(workspace.Machine).decoratedNames;
    ParsedHeader parsed = ParseHeader(headerPath, workspace.Machine, options);
    std::unordered_map<std::string_view, const DeclaredFunction*> byName;
    for (const DeclaredFunction& function : parsed.functions)
        byName.emplace(function.name, &function);
    const auto isDeclared = [&](std::string_view name) { return byName.count(name) != 0; };

    HeaderReport report;
    report.errors = std::move(parsed.errors);
    std::unordered_set<const DeclaredFunction*> matched;
    for (int row = 1; row < table.RowCount(); ++row) {
        const std::string& name = table.Cell(NameColumn, row);
        const std::optional<DecoratedName> decorated =
            name.empty() ? std::nullopt : MatchExport(name, decoratedNames, isDeclared);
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
            ++report.filled;
        }
    }
    for (const DeclaredFunction& function : parsed.functions) {
        if (matched.count(&function) == 0 && !function.systemHeadersOnly)
            report.notExported.push_back(function.name);
    }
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
    if (!report.leftForErrors.empty())
        lines.push_back("Not filled for errors in their declarations: " + std::to_string(report.leftForErrors.size()));
    for (const std::string& left : report.leftForErrors)
        lines.push_back("Error in the declaration, not filled: " + left);
    if (!report.errors.empty())
        lines.push_back(std::to_string(report.errors.size()) + " errors in the header, the first: " + report.errors.front());
    return lines;
}

}  // namespace vintrel
