#include "header/c_types.h"

#include <string_view>
#include <unordered_map>

#include "header/binding_types.h"
#include "header/clang_text.h"

namespace vintrel {

namespace {

using PascalNames = std::unordered_map<std::string_view, std::string_view>;

// Windows' typedef names whose meaning their C type does not carry (a
// handle, a truth value, a pointer-sized integer) or that readers look for.
// mingw-w64 spells BOOL as WINBOOL in its declarations.
const PascalNames WindowsNames = {
    {"ATOM", "Word"},          {"BOOL", "LongBool"},       {"BYTE", "Byte"},
    {"CHAR", "AnsiChar"},      {"COLORREF", "Cardinal"},   {"DWORD", "Cardinal"},
    {"DWORD64", "UInt64"},     {"DWORDLONG", "UInt64"},    {"DWORD_PTR", "NativeUInt"},
    {"FLOAT", "Single"},       {"HANDLE", "THandle"},      {"HINSTANCE", "THandle"},
    {"HMODULE", "THandle"},    {"HRESULT", "LongInt"},     {"HWND", "THandle"},
    {"INT", "LongInt"},        {"INT_PTR", "NativeInt"},   {"LONG", "LongInt"},
    {"LONGLONG", "Int64"},     {"LONG_PTR", "NativeInt"},  {"LPARAM", "NativeInt"},
    {"LPCSTR", "PAnsiChar"},   {"LPCVOID", "Pointer"},     {"LPCWSTR", "PWideChar"},
    {"LPSTR", "PAnsiChar"},    {"LPVOID", "Pointer"},      {"LPWSTR", "PWideChar"},
    {"LRESULT", "NativeInt"},  {"PVOID", "Pointer"},       {"SHORT", "SmallInt"},
    {"SIZE_T", "NativeUInt"},  {"SSIZE_T", "NativeInt"},   {"UCHAR", "Byte"},
    {"UINT", "Cardinal"},      {"UINT_PTR", "NativeUInt"}, {"ULONG", "Cardinal"},
    {"ULONGLONG", "UInt64"},   {"ULONG_PTR", "NativeUInt"}, {"USHORT", "Word"},
    {"WCHAR", "WideChar"},     {"WINBOOL", "LongBool"},    {"WORD", "Word"},
    {"WPARAM", "NativeUInt"},
    // mingw-w64 declares these beside their pointee, as pointers to the
    // machine's own integer, so their pointee's name is lost.
    {"PDWORD_PTR", "PNativeUInt"}, {"PINT_PTR", "PNativeInt"},   {"PLONG_PTR", "PNativeInt"},
    {"PSIZE_T", "PNativeUInt"},    {"PSSIZE_T", "PNativeInt"},   {"PUINT_PTR", "PNativeUInt"},
    {"PULONG_PTR", "PNativeUInt"},
    {"intptr_t", "NativeInt"}, {"ptrdiff_t", "NativeInt"}, {"size_t", "NativeUInt"},
    {"ssize_t", "NativeInt"},  {"uintptr_t", "NativeUInt"}, {"wchar_t", "WideChar"},
};

// The pointer types that both compilers' System units declare.
const PascalNames PointerNames = {
    {"AnsiChar", "PAnsiChar"},   {"Boolean", "PBoolean"},     {"Byte", "PByte"},
    {"Cardinal", "PCardinal"},   {"Double", "PDouble"},       {"Int64", "PInt64"},
    {"LongBool", "PLongBool"},   {"LongInt", "PLongInt"},     {"NativeInt", "PNativeInt"},
    {"NativeUInt", "PNativeUInt"}, {"PAnsiChar", "PPAnsiChar"}, {"PWideChar", "PPWideChar"},
    {"Pointer", "PPointer"},     {"ShortInt", "PShortInt"},   {"Single", "PSingle"},
    {"SmallInt", "PSmallInt"},   {"UInt64", "PUInt64"},       {"WideChar", "PWideChar"},
    {"Word", "PWord"},
};

PascalType Named(std::string_view name)
{
    return {std::string(name), {}, {}};
}

PascalType Unsupported(std::string problem)
{
    return {{}, std::move(problem), {}};
}

std::string TypeSpelling(CXType type)
{
    return TakeText(clang_getTypeSpelling(type));
}

PascalType MapBuiltin(CXType type, BindingTypes* bindings)
{
    switch (type.kind) {
    case CXType_Void: return Named("");
    case CXType_Bool: return Named("Boolean");
    case CXType_Char_S:
    case CXType_Char_U: return Named("AnsiChar");
    case CXType_SChar: return Named("ShortInt");
    case CXType_UChar: return Named("Byte");
    case CXType_WChar:
    case CXType_Char16: return Named("WideChar");
    case CXType_Short: return Named("SmallInt");
    case CXType_UShort: return Named("Word");
    case CXType_Int:
    case CXType_Long: return Named("LongInt");
    case CXType_Enum:
        if (bindings != nullptr)
            return bindings->Enumeration(type);
        return MapCType(clang_getEnumDeclIntegerType(clang_getTypeDeclaration(type)));
    case CXType_UInt:
    case CXType_ULong:
    case CXType_Char32: return Named("Cardinal");
    case CXType_LongLong: return Named("Int64");
    case CXType_ULongLong: return Named("UInt64");
    case CXType_Float: return Named("Single");
    case CXType_Double: return Named("Double");
    case CXType_LongDouble: return Unsupported("long double has no Pascal type of the same size");
    case CXType_Record:
        if (bindings != nullptr)
            return bindings->Record(type);
        return Unsupported("a record passed by value (" + TypeSpelling(type) + ")");
    default: return Unsupported("no Pascal type for " + TypeSpelling(type));
    }
}

// mingw-w64's DECLARE_HANDLE(HWND) makes HWND a pointer to struct HWND__.
bool IsDeclaredHandle(CXType typedefType, const std::string& name)
{
    const CXType canonical = clang_getCanonicalType(typedefType);
    if (canonical.kind != CXType_Pointer)
        return false;
    const CXType pointee = clang_getPointeeType(canonical);
    return pointee.kind == CXType_Record && TakeText(clang_getCursorSpelling(clang_getTypeDeclaration(pointee))) == name + "__";
}

// A pointer to a function or to anything without a pointer type of its own
// is a Pointer.
PascalType MapPointer(CXType pointer, BindingTypes* bindings)
{
    const CXType target = clang_getPointeeType(pointer);
    const CXTypeKind kind = clang_getCanonicalType(target).kind;
    if (kind == CXType_FunctionProto || kind == CXType_FunctionNoProto)
        return Named("Pointer");
    if (kind == CXType_Record) {
        const std::optional<PascalType> typed = bindings != nullptr ? bindings->PointerTo(target) : std::nullopt;
        return typed ? *typed : Named("Pointer");
    }
    const PascalType pointee = MapCType(target, bindings);
    const auto found = pointee.problem.empty() ? PointerNames.find(pointee.name) : PointerNames.end();
    return Named(found != PointerNames.end() ? found->second : "Pointer");
}

}  // namespace

PascalType MapCType(CXType type, BindingTypes* bindings)
{
    switch (type.kind) {
    case CXType_Elaborated: return MapCType(clang_Type_getNamedType(type), bindings);
    case CXType_Attributed: return MapCType(clang_Type_getModifiedType(type), bindings);
    case CXType_Typedef: {
        const std::string name = TakeText(clang_getTypedefName(type));
        // A library's own typedef of a Windows name (its BOOL of one byte)
        // is its own type: only Windows' headers' typedefs are the Windows unit's.
        const bool windowsOwn = InSystemHeader(clang_getTypeDeclaration(type));
        if (const auto found = WindowsNames.find(name); found != WindowsNames.end() && windowsOwn)
            return Named(found->second);
        if (IsDeclaredHandle(type, name))
            return Named("THandle");
        if (bindings != nullptr) {
            if (const std::optional<PascalType> callback = bindings->Callback(type))
                return *callback;
        }
        PascalType seen = MapCType(clang_getTypedefDeclUnderlyingType(clang_getTypeDeclaration(type)), bindings);
        if (!windowsOwn && seen.problem.empty())
            seen.typedefName = name;
        return seen;
    }
    case CXType_Pointer: return MapPointer(type, bindings);
    case CXType_ConstantArray:
    case CXType_IncompleteArray:
    case CXType_VariableArray:
    case CXType_DependentSizedArray:
    case CXType_FunctionProto:
    case CXType_FunctionNoProto:
    case CXType_BlockPointer: return Named("Pointer");
    case CXType_Unexposed: {
        const CXType canonical = clang_getCanonicalType(type);
        return canonical.kind == CXType_Unexposed ? MapBuiltin(canonical, bindings) : MapCType(canonical, bindings);
    }
    default: return MapBuiltin(type, bindings);
    }
}

bool IsPointerSizedSystemType(std::string_view name)
{
    if (name == "Pointer" || name == "NativeInt" || name == "NativeUInt" || name == "THandle")
        return true;
    for (const auto& [pointee, pointer] : PointerNames) {
        if (pointer == name)
            return true;
    }
    return false;
}

std::vector<std::string> SystemTypeNames()
{
    std::vector<std::string> names = {"Boolean", "ShortInt", "SmallInt", "THandle"};
    for (const PascalNames* table : {&WindowsNames, &PointerNames}) {
        for (const auto& [cName, pascal] : *table)
            names.emplace_back(pascal);
    }
    return names;
}

}  // namespace vintrel
