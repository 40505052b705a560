#include "header/machine_merge.h"

#include <algorithm>
#include <unordered_map>

#include "header/record_layout.h"

namespace vintrel {

namespace {

// The lines with every stdcall written as cdecl: two callback types alike
// but for the convention that i686 has and x86_64 has not.
std::vector<std::string> WithoutConvention(std::vector<std::string> lines)
{
    constexpr std::string_view stdCall = "; stdcall;";
    for (std::string& line : lines) {
        for (std::size_t at = line.find(stdCall); at != std::string::npos; at = line.find(stdCall, at))
            line.replace(at, stdCall.size(), "; cdecl;");
    }
    return lines;
}

template <typename Item, typename NameOf>
std::unordered_map<std::string, const Item*> ByName(const std::vector<Item>& items, NameOf nameOf)
{
    std::unordered_map<std::string, const Item*> byName;
    for (const Item& item : items)
        byName.emplace(nameOf(item), &item);
    return byName;
}

std::unordered_map<std::string, const TranslatedType*> TypesByName(const ParsedHeader& parsed)
{
    return ByName(parsed.types, [](const TranslatedType& type) { return type.declaration.name; });
}

// A record's lines without those of one machine alone.
std::vector<std::string> Layout(const std::vector<std::string>& lines)
{
    std::vector<std::string> layout;
    for (const std::string& line : lines) {
        if (!IsRecordSizeCheck(line) && !IsRecordMachineNote(line))
            layout.push_back(line);
    }
    return layout;
}

// The record's layout, then both machines' size checks.
std::vector<std::string> WithBothSizeChecks(const std::vector<std::string>& first, const std::vector<std::string>& other)
{
    std::vector<std::string> lines = Layout(first);
    for (const auto* source : {&first, &other}) {
        const auto check = std::find_if(source->begin(), source->end(),
                                        [](const std::string& line) { return IsRecordSizeCheck(line); });
        if (check != source->end())
            lines.push_back(*check);
    }
    return lines;
}

}  // namespace

void TakeWin32Conventions(ParsedHeader& parsed, const ParsedHeader& win32)
{
    const auto functions = ByName(win32.functions, [](const DeclaredFunction& f) { return f.name; });
    for (DeclaredFunction& function : parsed.functions) {
        // A convention Pascal has no directive for on win32 (fastcall) leaves
        // the text right on win64 at least.
        const auto match = functions.find(function.name);
        if (match == functions.end() || function.convention == CallingConvention::Other ||
            match->second->convention == CallingConvention::Other)
            continue;
        function.convention = match->second->convention;
        function.stackBytes = match->second->stackBytes;
    }
    const auto types = TypesByName(win32);
    for (TranslatedType& type : parsed.types) {
        const auto match = types.find(type.declaration.name);
        if (type.kind != TypeKind::Callback || match == types.end() || match->second->kind != TypeKind::Callback)
            continue;
        const std::vector<std::string>& win32Lines = match->second->declaration.lines;
        if (WithoutConvention(win32Lines) == WithoutConvention(type.declaration.lines))
            type.declaration.lines = win32Lines;
    }
}

MachineDifferences MergeOtherMachine(HeaderBindings& bindings, std::size_t firstNew, const ParsedHeader& other,
                                     WindowsMachine firstMachine)
{
    MachineDifferences differences;
    const auto types = TypesByName(other);
    for (std::size_t i = firstNew; i < bindings.types.size(); ++i) {
        PascalDeclaration& declaration = bindings.types[i];
        const auto match = types.find(declaration.name);
        if (declaration.name.empty() || match == types.end() || match->second->declaration.lines == declaration.lines)
            continue;
        const TranslatedType& otherType = *match->second;
        const std::vector<std::string>& otherLines = otherType.declaration.lines;
        const bool record = otherType.kind == TypeKind::Record;
        if (record && Layout(otherLines) == Layout(declaration.lines)) {
            declaration.lines = WithBothSizeChecks(declaration.lines, otherLines);
            continue;
        }
        ++(record ? differences.records : differences.types);
        if (firstMachine == Win64) {
            bindings.win32Types[declaration.name] = otherLines;
        } else {
            bindings.win32Types[declaration.name] = std::move(declaration.lines);
            declaration.lines = otherLines;
        }
    }
    return differences;
}

bool TextDiffersOnOtherMachine(const DeclaredFunction& function, const ParsedHeader& other,
                               std::string (*parameterText)(const DeclaredFunction&))
{
    const auto match = std::find_if(other.functions.begin(), other.functions.end(),
                                    [&](const DeclaredFunction& f) { return f.name == function.name; });
    if (match == other.functions.end() || &*match == &function)
        return false;
    DeclaredFunction alike = *match;
    alike.convention = function.convention;
    return parameterText(alike) != parameterText(function);
}

}  // namespace vintrel
