#pragma once

#include <clang-c/Index.h>

#include <string>
#include <string_view>

#include "header/binding_types.h"

namespace vintrel {

// A C struct or union as a Pascal record of the same size and field offsets
// for the parsed machine: every hole in C's layout is an explicit padding
// field, so the offsets do not rest on the Pascal compiler's alignment rules;
// unions and a trailing anonymous union become variant parts; a record whose
// fields sit below their natural alignment (#pragma pack) is packed. A
// record that Pascal cannot lay out so (bit-fields, overlapping fields, a
// field without a Pascal type) is written as bytes of C's size and alignment,
// with the reason. A compile-time check after each record compares its size
// with C's on the machine of the same pointer size.
TranslatedType TranslateRecord(CXType canonicalRecord, const std::string& name, BindingTypes& types);

// Which lines of a record's declaration belong to one machine alone: its size
// check and the note that its layout is one machine's.
bool IsRecordSizeCheck(std::string_view line);
bool IsRecordMachineNote(std::string_view line);

}  // namespace vintrel
