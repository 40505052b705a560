/*
 * Answers which Pascal type names the System units already declare and how many bytes they take.
 * Two fixed tables hold the knowledge: PointerTypes, from pointee to pointer, and the plain list
 * BuiltIn. SystemTypeNames joins the pointer table with the Windows typedefs, and SystemNamesUpper
 * merges that with BuiltIn into one upper-cased set for DeclaredBySystem. The size queries read
 * PointerTypes directly and compare names with their case.
 */
#include "pascal_types/system_types.h"

#include <array>
#include <unordered_set>

#include "pascal_types/windows_unit_types.h"
#include "table/latin1_case.h"

namespace vintrel {

namespace {

const std::unordered_map<std::string_view, std::string_view> PointerTypes = {
    {"AnsiChar", "PAnsiChar"},   {"Boolean", "PBoolean"},     {"Byte", "PByte"},
    {"Cardinal", "PCardinal"},   {"Double", "PDouble"},       {"Int64", "PInt64"},
    {"LongBool", "PLongBool"},   {"LongInt", "PLongInt"},     {"NativeInt", "PNativeInt"},
    {"NativeUInt", "PNativeUInt"}, {"PAnsiChar", "PPAnsiChar"}, {"PWideChar", "PPWideChar"},
    {"Pointer", "PPointer"},     {"ShortInt", "PShortInt"},   {"Single", "PSingle"},
    {"SmallInt", "PSmallInt"},   {"UInt64", "PUInt64"},       {"WideChar", "PWideChar"},
    {"Word", "PWord"},
};

// The types a parameter text names that Free Pascal's and Delphi's System
// units both declare, besides the mapping's own; Pascal's own type words
// (String, File) too.
constexpr std::array<std::string_view, 66> BuiltIn = {
    "AnsiString", "Byte", "ByteBool", "Cardinal", "Char", "Comp", "Currency", "Double", "Extended", "File",
    "HMODULE", "HRESULT", "IInterface", "IUnknown", "Int16", "Int32", "Int64", "Int8", "Integer", "IntPtr",
    "LongBool", "LongInt", "LongWord", "NativeInt", "NativeUInt", "OleVariant", "PAnsiString", "PByteBool",
    "PChar", "PCurrency", "PExtended", "PGUID", "PInteger", "PLongWord", "POleVariant", "PPChar",
    "PShortString", "PUnicodeString", "PVariant", "PWideString", "PWordBool", "Pointer", "RawByteString",
    "Real", "ShortString", "String", "TClass", "TDateTime", "TGUID", "THandle", "TObject", "Text", "TextFile",
    "UInt16", "UInt32", "UInt64", "UInt8", "UIntPtr", "UTF8String", "UnicodeString", "Variant", "WideChar",
    "WideString", "Word", "WordBool", "PDateTime",
};

const std::unordered_set<std::string>& SystemNamesUpper()
{
    // Built on the first call and kept for the program's life. The set drops names that occur in
    // more than one source.
    static const std::unordered_set<std::string> names = [] {
        std::unordered_set<std::string> upper;
        for (const std::string_view name : BuiltIn)
            upper.insert(UpperAscii(name));
        for (const std::string& name : SystemTypeNames())
            upper.insert(UpperAscii(name));
        return upper;
    }();
    return names;
}

}  // namespace

const std::unordered_map<std::string_view, std::string_view>& SystemPointerTypes()
{
    return PointerTypes;
}

std::vector<std::string> SystemTypeNames()
{
    // The loop below takes only the second name of each pair, and Boolean, ShortInt and SmallInt
    // stand in PointerTypes only as pointees, so they are put in by hand.
    std::vector<std::string> names = {"Boolean", "ShortInt", "SmallInt", "THandle"};
    for (const auto* table : {&WindowsTypedefs(), &PointerTypes}) {
        for (const auto& [cName, pascal] : *table)
            names.emplace_back(pascal);
    }
    return names;
}

bool DeclaredBySystem(std::string_view name)
{
    // "pbyte" is found as PBYTE, which comes from PointerTypes by way of SystemTypeNames, not from
    // BuiltIn.
    return SystemNamesUpper().count(UpperAscii(name)) != 0;
}

bool IsPointerSizedSystemType(std::string_view name)
{
    if (name == "Pointer" || name == "NativeInt" || name == "NativeUInt" || name == "THandle")
        return true;
    // The map is keyed by pointee, so a pointer's name is sought among the values, one by one.
    // Pointer itself is only a key there, hence its place in the test above.
    for (const auto& [pointee, pointer] : PointerTypes) {
        if (pointer == name)
            return true;
    }
    return false;
}

std::optional<unsigned> SystemTypeBytes(std::string_view name, unsigned pointerBytes)
{
    static const std::unordered_map<std::string_view, unsigned> fixed = {
        {"AnsiChar", 1}, {"Boolean", 1}, {"Byte", 1},     {"ShortInt", 1}, {"SmallInt", 2},
        {"WideChar", 2}, {"Word", 2},    {"Cardinal", 4}, {"LongBool", 4}, {"LongInt", 4},
        {"Single", 4},   {"Double", 8},  {"Int64", 8},    {"UInt64", 8},
    };
    // Asked first because `fixed` holds no pointer-sized type: with pointerBytes 4, NativeInt
    // gives 4 and with 8 it gives 8, while LongInt gives 4 on both.
    if (IsPointerSizedSystemType(name))
        return pointerBytes;
    const auto found = fixed.find(name);
    return found != fixed.end() ? std::optional<unsigned>(found->second) : std::nullopt;
}

}  // namespace vintrel
