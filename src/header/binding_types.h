#pragma once

#include <clang-c/Index.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "header/c_types.h"
#include "header/translated_type.h"

namespace vintrel {

// The records, typed pointers, procedural types and enumerations of one
// header, each translated once, on first use, for one machine. Names are C's
// own, made valid and unique (case ignored) against `taken` and each other.
class BindingTypes {
public:
    BindingTypes(unsigned pointerBytes, const std::vector<std::string>& taken);

    // Learns the name a typedef gives a record or an enumeration.
    void LearnTypedef(CXCursor typedefDecl);
    // A struct, union, enum or typedef that a user's header defines.
    void AddUserDeclaration(CXCursor cursor);

    // A record by value, translated on first use.
    PascalType Record(CXType record, const std::string& nameIfAnonymous = {});
    // The typed pointer to a record of the user's headers, "P" and the
    // record's name, declared once beside it; nothing for other records and
    // incomplete ones (they stay Pointer).
    std::optional<PascalType> PointerTo(CXType record);
    // A pointer typedef of the user's headers to such a record, by its own
    // name where a declaration spells it; nothing for other typedefs.
    std::optional<PascalType> PointerTypedef(CXType typedefType);
    // The procedural type of a function-pointer typedef of the user's
    // headers; nothing for other typedefs.
    std::optional<PascalType> Callback(CXType typedefType);
    // The procedural type named `name` of a parameter or field of the user's
    // headers declared as a function pointer without a typedef.
    std::optional<PascalType> WrittenCallback(CXCursor declaration, const std::string& name);

    // A typedef of a Windows name that is not Windows' type (a library's own
    // BOOL of one byte), declared under its own name as `underlying`.
    PascalType OwnTypedef(CXType typedefType, const PascalType& underlying);
    // A typedef of a number of the user's headers, declared under its own
    // name as `underlying` where a declaration of the unit uses it.
    PascalType NamedTypedef(CXType typedefType, const PascalType& underlying);

    // An enumeration of the user's headers by its own name, a type of the C
    // enum's size and signedness; another (anonymous, or Windows') as that
    // integer type.
    PascalType Enumeration(CXType enumType);

    // Claims a unique name of the unit's scope for `cName`.
    std::string Claim(const std::string& cName);
    unsigned PointerBytes() const { return pointerBytes_; }
    // Whether a type's size or layout is another on the other Windows
    // machine: pointers, pointer-sized integers, procedural types and the
    // records that hold them.
    bool IsPointerSized(const std::string& pascalName) const;
    void MarkPointerSized(const std::string& pascalName) { pointerSized_.insert(pascalName); }

    std::vector<TranslatedType> types;
    std::vector<PascalDeclaration> constants;
    std::unordered_map<std::string, std::string> constantNames;  // C's name to Pascal's

private:
    struct Entry {
        std::string name;
        std::string pointerName;
        bool started = false;
    };
    Entry& EntryOf(CXCursor declaration, const std::string& nameIfAnonymous);
    std::optional<PascalType> WindowsRecord(CXCursor declaration);
    void AddEnumeration(CXCursor declaration);
    void AddPointer(const std::string& name, const std::string& target);
    PascalType DeclareTypedef(CXType typedefType, const PascalType& underlying, TypeKind kind, bool always);

    unsigned pointerBytes_;
    std::unordered_set<std::string> taken_;  // upper case
    std::unordered_set<std::string> pointerSized_;
    std::unordered_map<std::string, Entry> entries_;  // by the declaration's USR
    std::unordered_map<std::string, std::string> typedefNames_;
};

// True when the cursor lies in a system header (Windows', clang's) or nowhere.
bool InSystemHeader(CXCursor cursor);

}  // namespace vintrel
