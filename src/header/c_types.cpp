#include "header/c_types.h"

#include <optional>
#include <string_view>

#include "header/binding_types.h"
#include "header/clang_text.h"
#include "pascal_types/system_types.h"
#include "pascal_types/windows_unit_types.h"
#include "table/latin1_case.h"

namespace vintrel {

namespace {

// C's base types, each by a spelling a C compiler takes, and the System
// type of Windows' size for it.
struct BaseType {
    CXTypeKind kind;
    std::string_view c;
    std::string_view pascal;
};

constexpr BaseType BaseTypes[] = {
    {CXType_Bool, "_Bool", "Boolean"},
    {CXType_Char_S, "char", "AnsiChar"},
    {CXType_Char_U, "char", "AnsiChar"},
    {CXType_SChar, "signed char", "ShortInt"},
    {CXType_UChar, "unsigned char", "Byte"},
    {CXType_WChar, "wchar_t", "WideChar"},
    {CXType_Char16, "__CHAR16_TYPE__", "WideChar"},
    {CXType_Short, "short", "SmallInt"},
    {CXType_UShort, "unsigned short", "Word"},
    {CXType_Int, "int", "LongInt"},
    {CXType_Long, "long", "LongInt"},
    {CXType_UInt, "unsigned int", "Cardinal"},
    {CXType_ULong, "unsigned long", "Cardinal"},
    {CXType_Char32, "__CHAR32_TYPE__", "Cardinal"},
    {CXType_LongLong, "long long", "Int64"},
    {CXType_ULongLong, "unsigned long long", "UInt64"},
    {CXType_Float, "float", "Single"},
    {CXType_Double, "double", "Double"},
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
    for (const BaseType& base : BaseTypes) {
        if (base.kind == type.kind)
            return Named(base.pascal);
    }
    switch (type.kind) {
    case CXType_Void: return Named("");
    case CXType_Enum:
        if (bindings != nullptr)
            return bindings->Enumeration(type);
        return MapCType(clang_getEnumDeclIntegerType(clang_getTypeDeclaration(type)));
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

// A typedef of a number or of a typedef of one (not of an enum, a record, a
// pointer or a function): a library's own name for it (uInt, gsize) is a
// type of the unit, where a difference between the machines is one branch.
bool IsNumber(CXType typedefType)
{
    const CXTypeKind kind = clang_getCanonicalType(typedefType).kind;
    return kind >= CXType_Bool && kind <= CXType_LongDouble;
}

CXType UnderlyingType(CXType typedefType)
{
    return clang_getTypedefDeclUnderlyingType(clang_getTypeDeclaration(typedefType));
}

// A typedef of a Windows name is Windows' type only when Windows' headers
// declare it and it has that type's size: a library's own BOOL of one byte
// is its own type, which LongBool would read three bytes beyond.
bool IsWindowsOwn(CXType typedefType, std::string_view pascal, const BindingTypes* bindings)
{
    if (!InSystemHeader(clang_getTypeDeclaration(typedefType)))
        return false;
    if (bindings == nullptr)
        return true;
    const std::optional<unsigned> bytes = SystemTypeBytes(pascal, bindings->PointerBytes());
    return bytes && static_cast<long long>(*bytes) == clang_Type_getSizeOf(typedefType);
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
    const auto& pointers = SystemPointerTypes();
    const auto found = pointee.problem.empty() ? pointers.find(pointee.base.empty() ? pointee.name : pointee.base)
                                               : pointers.end();
    return Named(found != pointers.end() ? found->second : "Pointer");
}

}  // namespace

PascalType MapCType(CXType type, BindingTypes* bindings)
{
    switch (type.kind) {
    case CXType_Elaborated: return MapCType(clang_Type_getNamedType(type), bindings);
    case CXType_Attributed: return MapCType(clang_Type_getModifiedType(type), bindings);
    case CXType_Typedef: {
        const std::string name = TakeText(clang_getTypedefName(type));
        if (const auto found = WindowsTypedefs().find(name); found != WindowsTypedefs().end()) {
            if (IsWindowsOwn(type, found->second, bindings))
                return Named(found->second);
            if (bindings != nullptr)
                return bindings->OwnTypedef(type, MapCType(UnderlyingType(type), bindings));
        }
        if (IsDeclaredHandle(type, name))
            return Named("THandle");
        if (bindings != nullptr) {
            if (const std::optional<PascalType> pointer = bindings->PointerTypedef(type))
                return *pointer;
            if (const std::optional<PascalType> callback = bindings->Callback(type))
                return *callback;
        }
        PascalType seen = MapCType(UnderlyingType(type), bindings);
        if (!seen.problem.empty())
            return seen;
        if (bindings != nullptr && IsNumber(type) && !InSystemHeader(clang_getTypeDeclaration(type)) &&
            UpperAscii(name) != UpperAscii(seen.name))
            return bindings->NamedTypedef(type, seen);
        // Seen through, but named where the machines differ (time_t, pid_t).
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

std::vector<TypeMapping> TypeMappings()
{
    std::vector<TypeMapping> mappings;
    for (const BaseType& base : BaseTypes) {
        if (base.kind != CXType_Char_U)
            mappings.push_back({std::string(base.c), std::string(base.pascal)});
    }
    for (const auto& [c, pascal] : WindowsTypedefs())
        mappings.push_back({std::string(c), std::string(pascal)});
    mappings.push_back({"void *", "Pointer"});
    // A pointer to each, in C spelled through the first mapping to its pointee.
    for (const auto& [pointee, pointer] : SystemPointerTypes()) {
        for (std::size_t i = 0; i < mappings.size(); ++i) {
            if (mappings[i].pascal == pointee) {
                mappings.push_back({mappings[i].c + " *", std::string(pointer)});
                break;
            }
        }
    }
    return mappings;
}

}  // namespace vintrel
