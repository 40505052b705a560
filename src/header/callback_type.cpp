/*
 * Turns a C function-pointer declaration into the source line of a Pascal procedural type. Two
 * predicates recognise such types, with or without typedefs in between. TranslateCallback reads
 * the convention, the result and the argument count from the canonical function type, but the
 * parameters' names and types from the declaration's own cursors. Each type goes through MapCType
 * with the shared BindingTypes. The name is claimed only once every type has mapped, so a refused
 * callback returns before the claim.
 */
#include "header/callback_type.h"

#include "header/clang_text.h"
#include "header/parameter_names.h"

namespace vintrel {

namespace {

// Null for other conventions: TranslateCallback then gives up rather than declare a type whose
// calls would pass arguments wrongly.
const char* Directive(CXType function)
{
    switch (clang_getFunctionTypeCallingConv(function)) {
    case CXCallingConv_C: return "cdecl";
    case CXCallingConv_X86StdCall: return "stdcall";
    default: return nullptr;
    }
}

// The parameters as the typedef spells them: their names and their types
// with the typedef names kept (the canonical function type has lost them).
std::vector<CXCursor> ParameterCursors(CXCursor declaration)
{
    std::vector<CXCursor> parameters;
    clang_visitChildren(
        declaration,
        [](CXCursor child, CXCursor, CXClientData data) {
            if (clang_getCursorKind(child) == CXCursor_ParmDecl)
                static_cast<std::vector<CXCursor>*>(data)->push_back(child);
            // Continuing without recursing keeps to direct children, so the parameters of a
            // parameter that is itself a function pointer stay out.
            return CXChildVisit_Continue;
        },
        &parameters);
    return parameters;
}

}  // namespace

bool IsFunctionPointer(CXType type)
{
    const CXType canonical = clang_getCanonicalType(type);
    return canonical.kind == CXType_Pointer &&
           clang_getCanonicalType(clang_getPointeeType(canonical)).kind == CXType_FunctionProto;
}

bool IsWrittenFunctionPointer(CXType type)
{
    return type.kind == CXType_Pointer && IsFunctionPointer(type);
}

std::optional<TranslatedType> TranslateCallback(CXCursor declaration, const std::string& cName, BindingTypes& types)
{
    const CXType pointer = clang_getCanonicalType(clang_getCursorType(declaration));
    const CXType function = clang_getCanonicalType(clang_getPointeeType(pointer));
    const char* directive = Directive(function);
    const std::vector<CXCursor> parameters = ParameterCursors(declaration);
    const int count = clang_getNumArgTypes(function);
    // The parameter list is built from the cursors, so it is the function's only if their number
    // agrees with the function type's.
    if (directive == nullptr || clang_isFunctionTypeVariadic(function) || static_cast<int>(parameters.size()) != count)
        return std::nullopt;

    TranslatedType callback;
    callback.kind = TypeKind::Callback;
    const PascalType result = MapCType(clang_getResultType(function), &types);
    if (!result.problem.empty())
        return std::nullopt;
    std::vector<std::string> headerNames;
    // Index 0 holds the result, so parameter i has its type at i + 1.
    std::vector<std::string> typeNames = {result.name};
    for (const CXCursor parameter : parameters) {
        const PascalType type = MapCType(clang_getCursorType(parameter), &types);
        if (!type.problem.empty())
            return std::nullopt;
        headerNames.push_back(TakeText(clang_getCursorSpelling(parameter)));
        typeNames.push_back(type.name);
        if (!type.needs.empty())
            callback.needs.push_back(type.needs);
    }
    if (!result.needs.empty())
        callback.needs.push_back(result.needs);

    const std::string name = types.Claim(cName);
    const std::vector<std::string> names = PascalParameterNames(headerNames, typeNames, name);
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "(" : "; ") + names[i] + ": " + typeNames[i + 1];
    if (!text.empty())
        text += ")";
    // If the names are kept, a cdecl int (*cmp)(int a, double b) gives "cmp = function(a: LongInt;
    // b: Double): LongInt; cdecl;". An empty result name means void and gives a procedure; without
    // parameters there are no parentheses.
    const bool isFunction = !result.name.empty();
    const std::string line = " " + name + " = " + (isFunction ? "function" : "procedure") + text +
                             (isFunction ? ": " + result.name : std::string()) + "; " + directive + ";";
    // A typedef's comment documents the type; a parameter's or field's its own.
    callback.declaration = {name, {line},
                            clang_getCursorKind(declaration) == CXCursor_TypedefDecl ? types.DocOf(declaration) : DocLines()};
    return callback;
}

}  // namespace vintrel
