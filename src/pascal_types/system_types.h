#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vintrel {

// The pointer types that both compilers' System units declare, by their
// pointee ("Byte" gives "PByte").
const std::unordered_map<std::string_view, std::string_view>& SystemPointerTypes();

// Every name the header's type mapping gives: no type of the header's may
// take one.
std::vector<std::string> SystemTypeNames();

// Whether the System unit of both Free Pascal and Delphi declares a type of
// this name (or it is one of Pascal's own, such as String), case ignored.
bool DeclaredBySystem(std::string_view name);

// Pointer, the pointer types of System, THandle and the pointer-sized
// integers: the types whose size is the machine's pointer size.
bool IsPointerSizedSystemType(std::string_view name);

// The size in bytes of a type that the header's mapping gives, on a machine
// of `pointerBytes`; nothing for other names.
std::optional<unsigned> SystemTypeBytes(std::string_view name, unsigned pointerBytes);

}  // namespace vintrel
