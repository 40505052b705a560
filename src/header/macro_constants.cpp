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

constexpr std::string_view VariablePrefix = "vintrel_macro_";

using UnitHandle = std::unique_ptr<CXTranslationUnitImpl, decltype(&clang_disposeTranslationUnit)>;
using ResultHandle = std::unique_ptr<void, decltype(&clang_EvalResult_dispose)>;

std::string Snippet(const std::string& headerPath, const std::vector<std::string>& macroNames)
{
    std::string text = "#include \"" + std::filesystem::absolute(headerPath).string() + "\"\n";
    for (const std::string& name : macroNames)
        text += "static const __auto_type " + std::string(VariablePrefix) + name + " = " + name + ";\n";
    return text;
}

// The shortest text that gives the same value back in the constant's own C
// type (0.1f is 0.1, not 0.10000000149011612); always with a point or an
// exponent, as Pascal's real constants need.
std::string RealText(double value, bool isFloat)
{
    char text[64];
    const std::to_chars_result written = isFloat ? std::to_chars(text, text + sizeof text, static_cast<float>(value))
                                                 : std::to_chars(text, text + sizeof text, value);
    std::string real(text, written.ptr);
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
    return element.kind == CXType_WChar || element.kind == CXType_Char16 || element.kind == CXType_Char32 ||
           element.kind == CXType_UShort || element.kind == CXType_UInt;
}

// The Pascal text of the variable's value; empty when it has none.
std::string ValueText(CXCursor variable)
{
    const ResultHandle result(clang_Cursor_Evaluate(variable), clang_EvalResult_dispose);
    if (!result)
        return {};
    const CXType type = clang_getCanonicalType(clang_getCursorType(variable));
    switch (clang_EvalResult_getKind(result.get())) {
    case CXEval_Int:
        return clang_EvalResult_isUnsignedInt(result.get()) != 0
                   ? PascalInteger(std::uint64_t{clang_EvalResult_getAsUnsigned(result.get())})
                   : PascalInteger(std::int64_t{clang_EvalResult_getAsLongLong(result.get())});
    case CXEval_Float: {
        const double value = clang_EvalResult_getAsDouble(result.get());
        return std::isfinite(value) ? RealText(value, type.kind == CXType_Float) : std::string();
    }
    case CXEval_StrLiteral:
        return IsWideString(type) ? std::string() : PascalString(clang_EvalResult_getAsStr(result.get()));
    default: return {};
    }
}

using Values = std::unordered_map<std::string, std::string>;

CXChildVisitResult CollectValue(CXCursor cursor, CXCursor, CXClientData data)
{
    if (clang_getCursorKind(cursor) != CXCursor_VarDecl)
        return CXChildVisit_Continue;
    const std::string name = TakeText(clang_getCursorSpelling(cursor));
    if (name.compare(0, VariablePrefix.size(), VariablePrefix) == 0) {
        if (std::string value = ValueText(cursor); !value.empty())
            static_cast<Values*>(data)->emplace(name.substr(VariablePrefix.size()), std::move(value));
    }
    return CXChildVisit_Continue;
}

}  // namespace

MacroValues EvaluateMacros(CXIndex index, const std::string& headerPath, const std::vector<std::string>& compilerArgs,
                           const std::vector<std::string>& macroNames, BindingTypes& types)
{
    MacroValues values;
    if (macroNames.empty())
        return values;
    const std::string snippet = Snippet(headerPath, macroNames);
    const std::string snippetName = "vintrel-macros.c";
    CXUnsavedFile file{snippetName.c_str(), snippet.c_str(), static_cast<unsigned long>(snippet.size())};
    std::vector<const char*> argv;
    for (const std::string& arg : compilerArgs)
        argv.push_back(arg.c_str());
    CXTranslationUnit raw = nullptr;
    clang_parseTranslationUnit2(index, snippetName.c_str(), argv.data(), static_cast<int>(argv.size()), &file, 1,
                                CXTranslationUnit_SkipFunctionBodies, &raw);
    Values found;
    if (raw != nullptr) {
        const UnitHandle unit(raw, clang_disposeTranslationUnit);
        clang_visitChildren(clang_getTranslationUnitCursor(unit.get()), CollectValue, &found);
    }
    for (const std::string& name : macroNames) {
        const auto value = found.find(name);
        if (value == found.end()) {
            values.withoutValue.push_back(name);
            continue;
        }
        const std::string pascalName = types.Claim(name);
        types.constantNames.emplace(name, pascalName);
        values.constants.push_back({pascalName, {" " + pascalName + " = " + value->second + ";"}});
    }
    return values;
}

}  // namespace vintrel
