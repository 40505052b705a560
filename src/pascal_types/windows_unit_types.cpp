#include "pascal_types/windows_unit_types.h"

#include <algorithm>
#include <array>

#include "table/latin1_case.h"

namespace vintrel {

namespace {

// Records that a routine of Windows' headers passes by value and that both
// compilers' Windows units declare with C's fields, sizes and offsets:
// checked against Free Pascal 3.2.2's rtl/win/wininc (struct.inc, redef.inc,
// inc/typshrdh.inc for TPoint) and Delphi's Winapi.Windows as documented.
// Delphi declares POINT only as TPoint; IN_ADDR is WinSock's, not Windows'.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> Mapped = {{
    {"BLENDFUNCTION", "BLENDFUNCTION"},
    {"COORD", "COORD"},
    {"LARGE_INTEGER", "LARGE_INTEGER"},
    {"POINT", "TPoint"},
}};

// mingw-w64 spells BOOL as WINBOOL in its declarations.
const std::unordered_map<std::string_view, std::string_view> Typedefs = {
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

// Every type name of Free Pascal's Windows unit (HDC, LPDWORD, TRect...),
// which texts written by hand name; upper-cased and sorted.
constexpr std::string_view WindowsUnitNames[] = {
#include "pascal_types/windows_unit_names.inc"
};

bool IsCName(std::string_view name)
{
    return !name.empty() && name.front() >= 'a' && name.front() <= 'z';
}

}  // namespace

std::optional<std::string_view> WindowsUnitType(std::string_view cName)
{
    for (const auto& [c, pascal] : Mapped) {
        if (c == cName)
            return pascal;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string_view, std::string_view>> WindowsUnitTypes()
{
    return {Mapped.begin(), Mapped.end()};
}

const std::unordered_map<std::string_view, std::string_view>& WindowsTypedefs()
{
    return Typedefs;
}

bool DeclaredByWindowsUnit(std::string_view pascalName)
{
    if (std::binary_search(std::begin(WindowsUnitNames), std::end(WindowsUnitNames), UpperAscii(pascalName)))
        return true;
    // Mapped's records are all in that list; a few of Windows' typedef names
    // (SIZE_T, PSIZE_T) Free Pascal declares in System, Delphi in Windows.
    for (const auto& [c, pascal] : Typedefs) {
        if (!IsCName(c) && EqualAsciiCaseBlind(c, pascalName))
            return true;
    }
    return false;
}

}  // namespace vintrel
