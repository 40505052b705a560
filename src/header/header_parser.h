#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "header/translated_type.h"
#include "header/declared_function.h"
#include "header/macro_routine.h"
#include "scanner/pe_layout.h"
#include "table/doc_comment.h"

namespace vintrel {

// Folders to search and macros to define, as a compiler takes them
// ("-I DIR", "-D NAME[=VALUE]"), and the units the new one uses.
// What one Windows machine's parse takes beside the common options: an SDK
// ships each machine's configuration header (glibconfig.h, gpg-error.h) in
// a folder of its own.
struct MachineHeaderOptions {
    std::vector<std::string> includeDirs;  // searched before the common ones
    std::vector<std::string> defines;      // after the common ones, so they win
    std::string header;                    // in place of the common header, when given
};

struct HeaderOptions {
    std::vector<std::string> includeDirs;
    std::vector<std::string> defines;
    MachineHeaderOptions win32{};  // the i686 parse's
    MachineHeaderOptions win64{};  // the x86_64 parse's
    // Units Vintrel wrote for base libraries ("--uses UNIT.pas"): the front
    // ends read them into the workspace's bindings (UseUnits) before the header.
    std::vector<std::string> usedUnits{};
    // How Build writes the headers' documentation: the parse does not look at
    // it; the window keeps it in the Header dialog beside the folders and macros.
    DocForm doc = DocForm::Plain;
};

// The machine's own options: win32's for i686 (and a table of no DLL), win64's
// for x86_64, none for ARM64.
inline const MachineHeaderOptions* MachineOptions(const HeaderOptions& options, std::uint16_t machine)
{
    switch (machine) {
    case pe::kMachineAmd64: return &options.win64;
    case pe::kMachineArm64: return nullptr;
    default: return &options.win32;
    }
}

// The header a machine's parse reads: its own where given, else `path`.
inline const std::string& MachineHeaderPath(const std::string& path, const HeaderOptions& options,
                                            std::uint16_t machine)
{
    const MachineHeaderOptions* own = MachineOptions(options, machine);
    return own && !own->header.empty() ? own->header : path;
}

struct ParsedHeader {
    // Every function declared with external linkage, in the order of first
    // declaration, each name once.
    std::vector<DeclaredFunction> functions;
    // The compiler's errors, as "FILE:LINE:COLUMN: message".
    std::vector<std::string> errors;
    // The types the functions use and the user's headers define, each after
    // the types it needs by value.
    std::vector<TranslatedType> types;
    // The user's headers' enumeration constants and macros with a value.
    std::vector<PascalDeclaration> constants;
    // The function-like macros of the user's headers that call a function,
    // as routines, and the names of the others.
    std::vector<MacroRoutine> macroRoutines;
    // Macros casting a number to a pointer or procedural type, and the
    // header's types they name.
    std::vector<PointerConstant> pointerConstants;
    std::vector<std::string> pointerConstantNeeds;
    std::vector<std::string> macrosWithArguments;
    std::vector<std::string> macrosWithoutValue;
};

// Parses the header as C for the Windows of a DLL whose file header names
// `machine` (see TargetOfMachine), against mingw-w64's Windows headers, with
// the machine's own header, folders and macros where `options` gives them. The
// names of `taken` (the unit's own and its rows') are not given to the
// header's types and constants.
// Throws vintrel::Exception when the header cannot be parsed at all (a file
// not found, a fatal error).
ParsedHeader ParseHeader(const std::string& path, std::uint16_t machine, const HeaderOptions& options,
                         const std::vector<std::string>& taken = {});

}  // namespace vintrel
