/*
 * Gets the values of object-like macros by having clang evaluate them, and writes them as Pascal
 * constants. MacroSnippet produces C text that gives each macro to a variable with a fixed name
 * prefix; after a parse, FindMacroValues finds those variables by the prefix and keeps their
 * values as Pascal text under the macro's name. EvaluateMacrosApart does both in a parse of its
 * own, and NameMacroValues then sorts the macros into constants and those without value. The
 * prefix and the map's keys tie these steps together.
 */
#include "header/macro_constants.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "generator/pascal_text.h"
#include "header/clang_text.h"

namespace vintrel {

namespace {

// A macro FOO goes to the variable vintrel_macro_FOO, and CollectValue cuts the prefix off again
// to get the key FOO.
constexpr std::string_view VariablePrefix = "vintrel_macro_";

using UnitHandle = std::unique_ptr<CXTranslationUnitImpl, decltype(&clang_disposeTranslationUnit)>;
using ResultHandle = std::unique_ptr<void, decltype(&clang_EvalResult_dispose)>;

// The shortest text that gives the same value back in the constant's own C
// type (0.1f is 0.1, not 0.10000000149011612); always with a point or an
// exponent, as Pascal's real constants need.
std::string RealText(double value, bool isFloat)
{
    // The shortest form of a double needs at most 24 characters, so the conversion has room enough
    // and its error code is not looked at.
    char text[64];
    const std::to_chars_result written = isFloat ? std::to_chars(text, text + sizeof text, static_cast<float>(value))
                                                 : std::to_chars(text, text + sizeof text, value);
    std::string real(text, written.ptr);
    // 1.0 is written as "1" and becomes "1.0"; "1e+30" has its exponent and stays. ValueText lets
    // only finite values come here, as "inf" would turn into "inf.0".
    if (real.find_first_of(".e") == std::string::npos)
        real += ".0";
    return real;
}

// A wide, UTF-16 or UTF-32 literal: the evaluation gives only its bytes up
// to the first NUL, so such a macro is listed as not written, never cut.
bool IsWideString(CXType type)
{
    if (type.kind != CXType_Pointer && type.kind != CXType_ConstantArray)
        return false;
    const CXType element =
        clang_getCanonicalType(type.kind == CXType_Pointer ? clang_getPointeeType(type) : clang_getArrayElementType(type));
    // In C these character types are typedefs of integer types, so the canonical element of a wide
    // literal can be a plain unsigned short instead of a kind of its own.
    return element.kind == CXType_WChar || element.kind == CXType_Char16 || element.kind == CXType_Char32 ||
           element.kind == CXType_UShort || element.kind == CXType_UInt;
}

// The Pascal text of the variable's value; empty when it has none.
std::string ValueText(CXCursor variable)
{
    // The result owns the string clang_EvalResult_getAsStr points to, so the Pascal text has to be
    // made before the handle disposes of it on return.
    const ResultHandle result(clang_Cursor_Evaluate(variable), clang_EvalResult_dispose);
    if (!result)
        return {};
    const CXType type = clang_getCanonicalType(clang_getCursorType(variable));
    switch (clang_EvalResult_getKind(result.get())) {
    case CXEval_Int:
        // The signedness decides which getter is right: read as signed, 0xFFFFFFFFFFFFFFFF would
        // come out as -1.
        return clang_EvalResult_isUnsignedInt(result.get()) != 0
                   ? PascalInteger(std::uint64_t{clang_EvalResult_getAsUnsigned(result.get())})
                   : PascalInteger(std::int64_t{clang_EvalResult_getAsLongLong(result.get())});
    case CXEval_Float: {
        const double value = clang_EvalResult_getAsDouble(result.get());
        // An infinity or a NaN gives empty text, which CollectValue treats like a macro without
        // value.
        return std::isfinite(value) ? RealText(value, type.kind == CXType_Float) : std::string();
    }
    case CXEval_StrLiteral:
        return IsWideString(type) ? std::string() : PascalString(clang_EvalResult_getAsStr(result.get()));
    default: return {};
    }
}

// Visits without descending, as the snippet's variables stand at file scope. A variable without
// value leaves no entry in the map, and NameMacroValues reads that absence as "no value".
CXChildVisitResult CollectValue(CXCursor cursor, CXCursor, CXClientData data)
{
    if (clang_getCursorKind(cursor) != CXCursor_VarDecl)
        return CXChildVisit_Continue;
    const std::string name = TakeText(clang_getCursorSpelling(cursor));
    if (name.compare(0, VariablePrefix.size(), VariablePrefix) == 0) {
        if (std::string value = ValueText(cursor); !value.empty())
            static_cast<MacroValueTexts*>(data)->emplace(name.substr(VariablePrefix.size()), std::move(value));
    }
    return CXChildVisit_Continue;
}

}  // namespace

std::string MacroSnippet(const std::vector<std::string>& macroNames)
{
    // Only at the end of the outermost file: a header that includes itself
    // again past its guard must not evaluate the macros half way.
    std::string text = "\n#if __INCLUDE_LEVEL__ == 0\n";
    for (const std::string& name : macroNames) {
        // __auto_type gives the variable the type of the macro's own expression; ValueText depends
        // on it to tell float from double and to recognise wide strings.
        text += "#ifdef " + name + "\nstatic const __auto_type " + std::string(VariablePrefix) + name + " = " + name +
                ";\n#endif\n";
    }
    return text + "#endif\n";
}

MacroValueTexts FindMacroValues(CXTranslationUnit unit)
{
    MacroValueTexts found;
    clang_visitChildren(clang_getTranslationUnitCursor(unit), CollectValue, &found);
    return found;
}

MacroValueTexts EvaluateMacrosApart(CXIndex index, const std::string& headerPath,
                                    const std::vector<std::string>& compilerArgs,
                                    const std::vector<std::string>& macroNames)
{
    // Without names there is nothing to evaluate, and the cost of a second parse is saved.
    if (macroNames.empty())
        return {};
    // The snippet exists only in memory, so the header is included by its absolute path. The
    // snippet is the outermost file itself, which makes the __INCLUDE_LEVEL__ test at its end
    // hold.
    const std::string snippet =
        "#include \"" + std::filesystem::absolute(headerPath).string() + "\"\n" + MacroSnippet(macroNames);
    const std::string snippetName = "vintrel-macros.c";
    // The unsaved file and argv hold bare pointers into snippetName, snippet and compilerArgs, so
    // these must outlive the parse.
    CXUnsavedFile file{snippetName.c_str(), snippet.c_str(), static_cast<unsigned long>(snippet.size())};
    std::vector<const char*> argv;
    for (const std::string& arg : compilerArgs)
        argv.push_back(arg.c_str());
    CXTranslationUnit raw = nullptr;
    // The values sit in file-scope variables, so function bodies can be skipped to save time.
    clang_parseTranslationUnit2(index, snippetName.c_str(), argv.data(), static_cast<int>(argv.size()), &file, 1,
                                CXTranslationUnit_SkipFunctionBodies, &raw);
    if (raw == nullptr)
        return {};
    const UnitHandle unit(raw, clang_disposeTranslationUnit);
    return FindMacroValues(unit.get());
}

MacroValues NameMacroValues(const std::vector<std::string>& macroNames, const MacroValueTexts& values,
                            BindingTypes& types)
{
    MacroValues named;
    for (const std::string& name : macroNames) {
        const auto value = values.find(name);
        // Looked up before a name is claimed, so that a macro without value uses up no Pascal
        // name.
        if (value == values.end()) {
            named.withoutValue.push_back(name);
            continue;
        }
        const std::string pascalName = types.Claim(name);
        // Keeps the pair of C name and claimed name, as the claimed one need not be spelled like
        // the macro.
        types.constantNames.emplace(name, pascalName);
        const auto doc = types.macroDocs.find(name);
        named.constants.push_back({pascalName, {" " + pascalName + " = " + value->second + ";"},
                                    doc != types.macroDocs.end() ? doc->second : DocLines()});
    }
    return named;
}

}  // namespace vintrel
