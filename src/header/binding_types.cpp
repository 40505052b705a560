/*
 * Translates the declarations libclang reports for a header into Pascal types and constants, and
 * settles the names they go by. Entries keyed by USR remember each declaration's name and whether
 * its translation has started, so a repeated request returns the name without declaring the type
 * again. Function pointers written without a typedef have no entry and are translated at each
 * call. Typedef names must be learned before their record or enumeration is first requested, since
 * a claimed name is never changed. Results collect in `types` and `constants`, each type with the
 * names it needs, from which a later selection can follow dependencies.
 */
#include "header/binding_types.h"

#include "header/callback_type.h"
#include "header/clang_text.h"
#include "header/record_layout.h"
#include "naming/pascal_words.h"
#include "pascal_types/system_types.h"
#include "pascal_types/windows_unit_types.h"
#include "table/latin1_case.h"

namespace vintrel {

namespace {

// The USR is the same string for each cursor that refers to one declaration, so it can key the
// maps where cursors come from different places.
std::string Usr(CXCursor cursor)
{
    return TakeText(clang_getCursorUSR(cursor));
}

bool IsRecordDeclaration(CXCursor cursor)
{
    const CXCursorKind kind = clang_getCursorKind(cursor);
    return kind == CXCursor_StructDecl || kind == CXCursor_UnionDecl;
}

// Decides whether an enumeration's values are read from libclang as signed or unsigned.
bool IsUnsignedInteger(const std::string& pascalName)
{
    return pascalName == "Byte" || pascalName == "Word" || pascalName == "Cardinal" || pascalName == "UInt64";
}

}  // namespace

bool InSystemHeader(CXCursor cursor)
{
    const CXSourceLocation location = clang_getCursorLocation(cursor);
    CXFile file = nullptr;
    clang_getFileLocation(location, &file, nullptr, nullptr, nullptr);
    // A declaration without a file, such as a compiler built-in, counts as a system one, so no
    // user type is made from it.
    return file == nullptr || clang_Location_isInSystemHeader(location) != 0;
}

BindingTypes::BindingTypes(unsigned pointerBytes, const std::vector<std::string>& taken) : pointerBytes_(pointerBytes)
{
    for (const std::string& name : taken)
        taken_.insert(UpperAscii(name));
    // Kept free whether or not the header uses them, so that no type of the
    // user's, claimed before, hides the Windows unit's.
    for (const auto& [cName, pascal] : WindowsUnitTypes())
        taken_.insert(UpperAscii(std::string(pascal)));
}

bool BindingTypes::IsPointerSized(const std::string& pascalName) const
{
    // The first test covers the system's own types, the second those marked while this header was
    // translated. Marked names are compared in exact case, as they were claimed.
    return IsPointerSizedSystemType(pascalName) || pointerSized_.count(pascalName) != 0;
}

std::string BindingTypes::Claim(const std::string& cName)
{
    return ClaimFreeName(cName, taken_);
}

void BindingTypes::LearnTypedef(CXCursor typedefDecl)
{
    const std::string name = TakeText(clang_getCursorSpelling(typedefDecl));
    // The canonical type sees through chains of typedefs. A pointer typedef is canonically a
    // pointer, so it gives its record no name.
    const CXType canonical = clang_getCanonicalType(clang_getTypedefDeclUnderlyingType(typedefDecl));
    if (canonical.kind == CXType_Record || canonical.kind == CXType_Enum)
        typedefNames_.emplace(Usr(clang_getTypeDeclaration(canonical)), name);
}

// The name a record goes by: its typedef's, else its tag, else the one made
// for it from where it stands.
BindingTypes::Entry& BindingTypes::EntryOf(CXCursor declaration, const std::string& nameIfAnonymous)
{
    const std::string usr = Usr(declaration);
    // References into an unordered_map survive later insertions, so callers may hold the entry
    // while nested translations add others.
    Entry& entry = entries_[usr];
    // The test is on the name, not on `started`, because AddEnumeration marks its entry as started
    // before a name is claimed.
    if (entry.name.empty()) {
        const auto typedefName = typedefNames_.find(usr);
        std::string cName = typedefName != typedefNames_.end() ? typedefName->second
                            : clang_Cursor_isAnonymous(declaration) ? nameIfAnonymous
                                                                    : TakeText(clang_getCursorSpelling(declaration));
        // A record with no typedef, tag or name from the caller still needs something to claim,
        // hence the fixed word.
        entry.name = Claim(cName.empty() ? "anonymous" : cName);
    }
    return entry;
}

// A record of Windows' headers that the Windows unit declares alike is
// that unit's type.
std::optional<PascalType> BindingTypes::WindowsRecord(CXCursor declaration)
{
    // A user's record is never replaced by the Windows unit's, even when the names match.
    if (!InSystemHeader(declaration))
        return std::nullopt;
    const std::string usr = Usr(declaration);
    const auto typedefName = typedefNames_.find(usr);
    const std::optional<std::string_view> pascal = WindowsUnitType(
        typedefName != typedefNames_.end() ? typedefName->second : TakeText(clang_getCursorSpelling(declaration)));
    if (!pascal)
        return std::nullopt;
    const std::string name(*pascal);
    // The name is not claimed, since the constructor has already reserved it. The type is listed
    // without lines: it tells the selection to use the Windows unit, and `started` keeps it from
    // being listed twice.
    if (!entries_[usr].started) {
        entries_[usr].started = true;
        types.push_back({{name, {}}, TypeKind::FromWindows, {}, false, {}});
    }
    return PascalType{name, {}, name};
}

PascalType BindingTypes::Record(CXType record, const std::string& nameIfAnonymous)
{
    const CXType canonical = clang_getCanonicalType(record);
    // libclang gives a negative size for a type it cannot lay out, such as a struct that is only
    // declared forward. The result then carries a problem text in place of a name.
    if (clang_Type_getSizeOf(canonical) < 0)
        return {{}, "an incomplete record by value", {}};
    const CXCursor declaration = clang_getTypeDeclaration(canonical);
    if (const std::optional<PascalType> fromWindows = WindowsRecord(declaration))
        return *fromWindows;
    Entry& entry = EntryOf(declaration, nameIfAnonymous);
    const std::string name = entry.name;
    if (!entry.started) {
        // Set before the translation so that a self-reference ends. If translating `struct Node {
        // struct Node* next; }` asks for PointerTo, the nested Record call finds the entry started
        // and returns the name at once.
        entry.started = true;
        TranslatedType translated = TranslateRecord(canonical, name, *this);
        // Types marked as a user header's are wanted by the selection even when no function uses
        // them.
        translated.userHeader = !InSystemHeader(declaration);
        types.push_back(std::move(translated));
    }
    return {name, {}, name};
}

std::optional<PascalType> BindingTypes::PointerTo(CXType record)
{
    const CXType canonical = clang_getCanonicalType(record);
    const CXCursor declaration = clang_getTypeDeclaration(canonical);
    if (InSystemHeader(declaration) || clang_Type_getSizeOf(canonical) < 0)
        return std::nullopt;
    // Record runs first so that the record claims its own name before the P name is derived from
    // it: Node gives PNode, declared as `PNode = ^Node`.
    const std::string target = Record(canonical).name;
    Entry& entry = entries_[Usr(declaration)];
    if (entry.pointerName.empty()) {
        // Named after the record, not after whichever typedef of a pointer
        // to it the header declares (GObject's T_autoptr for every class).
        entry.pointerName = Claim("P" + target);
        AddPointer(entry.pointerName, target);
    }
    return PascalType{entry.pointerName, {}, entry.pointerName};
}

std::optional<PascalType> BindingTypes::PointerTypedef(CXType typedefType)
{
    // This is the typedef's own declaration, not the record's, so the entry below belongs to the
    // typedef. Two pointer typedefs to one record therefore get two declarations.
    const CXCursor declaration = clang_getTypeDeclaration(typedefType);
    const CXType canonical = clang_getCanonicalType(typedefType);
    if (InSystemHeader(declaration) || canonical.kind != CXType_Pointer ||
        clang_getCanonicalType(clang_getPointeeType(canonical)).kind != CXType_Record)
        return std::nullopt;
    // As PointerTo: an incomplete record or one of Windows' stays Pointer.
    const CXType record = clang_getCanonicalType(clang_getPointeeType(canonical));
    if (InSystemHeader(clang_getTypeDeclaration(record)) || clang_Type_getSizeOf(record) < 0)
        return std::nullopt;
    // The header's own name is claimed before any P name made for the record.
    Entry& entry = EntryOf(declaration, {});
    const std::string name = entry.name;
    if (!entry.started) {
        entry.started = true;
        // Record may translate the target here. The pointer's name is already claimed by then, so
        // nothing declared on the way can take it.
        AddPointer(name, Record(record).name);
    }
    return PascalType{name, {}, name};
}

// " P = ^T;", declared where a declaration of the unit uses it.
void BindingTypes::AddPointer(const std::string& name, const std::string& target)
{
    // The type needs its target, so choosing the pointer also brings in the record. It may come
    // before the record in `types`, as Pascal lets `^T` precede T within one type section.
    MarkPointerSized(name);
    types.push_back({{name, {" " + name + " = ^" + target + ";"}}, TypeKind::Pointer, {target}, false, {}});
}

std::optional<PascalType> BindingTypes::Callback(CXType typedefType)
{
    const CXCursor declaration = clang_getTypeDeclaration(typedefType);
    if (InSystemHeader(declaration) || !IsFunctionPointer(typedefType))
        return std::nullopt;
    const std::string usr = Usr(declaration);
    if (const auto known = entries_.find(usr); known != entries_.end()) {
        const std::string& name = known->second.name;
        // An empty name means that the translation is still running or has failed. Both give
        // nothing, and a failed callback is not tried again.
        return name.empty() ? std::nullopt : std::optional<PascalType>({name, {}, name});
    }
    entries_[usr].started = true;  // a callback taking itself stays Pointer
    std::optional<TranslatedType> translated =
        TranslateCallback(declaration, TakeText(clang_getCursorSpelling(declaration)), *this);
    if (!translated)
        return std::nullopt;
    translated->userHeader = true;
    // The name is read back from the translation, as the claimed one may differ from C's spelling,
    // and copied before the move below.
    const std::string name = translated->declaration.name;
    entries_[usr].name = name;
    MarkPointerSized(name);
    types.push_back(std::move(*translated));
    return PascalType{name, {}, name};
}

PascalType BindingTypes::OwnTypedef(CXType typedefType, const PascalType& underlying)
{
    // An underlying type that could not be translated passes its problem on, and nothing is
    // declared or claimed.
    if (!underlying.problem.empty())
        return underlying;
    return DeclareTypedef(typedefType, underlying, TypeKind::OwnTypedef, true);
}

PascalType BindingTypes::NamedTypedef(CXType typedefType, const PascalType& underlying)
{
    return DeclareTypedef(typedefType, underlying, TypeKind::NamedTypedef, false);
}

// The typedef under its own name, declared once as `underlying`: with every
// header's types where `always`, else where a declaration needs it.
PascalType BindingTypes::DeclareTypedef(CXType typedefType, const PascalType& underlying, TypeKind kind, bool always)
{
    const CXCursor declaration = clang_getTypeDeclaration(typedefType);
    Entry& entry = EntryOf(declaration, {});
    const std::string name = entry.name;
    if (!entry.started) {
        entry.started = true;
        // An alias is as wide as what it names, so the mark is handed on; otherwise a record
        // holding the alias would not be seen to depend on the machine.
        if (IsPointerSized(underlying.name))
            MarkPointerSized(name);
        std::vector<std::string> needs;
        if (!underlying.needs.empty())
            needs.push_back(underlying.needs);
        types.push_back({{name, {" " + name + " = " + underlying.name + ";"}}, kind, std::move(needs),
                         always && !InSystemHeader(declaration), {}});
    }
    PascalType named{name, {}, name};
    // The base is the type at the end of the chain. If A is declared over Integer and B over A,
    // then A's base is Integer, and B takes that base rather than A.
    if (kind == TypeKind::NamedTypedef)
        named.base = underlying.base.empty() ? underlying.name : underlying.base;
    return named;
}

PascalType BindingTypes::Enumeration(CXType enumType)
{
    const CXCursor declaration = clang_getTypeDeclaration(clang_getCanonicalType(enumType));
    // In `typedef enum { Red } Color;` the enum has no tag, but the learned typedef name makes it
    // a named one.
    const bool named = !clang_Cursor_isAnonymous(declaration) || typedefNames_.count(Usr(declaration)) != 0;
    if (!named || InSystemHeader(declaration))
        return MapCType(clang_getEnumDeclIntegerType(declaration));
    // The constants are added along with the type, so using the enumeration in a declaration is
    // enough to bring them in.
    AddEnumeration(declaration);
    const std::string name = EntryOf(declaration, {}).name;
    return PascalType{name, {}, name};
}

// The enumeration's type, of the C enum's size, when it has a name, and its
// constants; Pascal enumerations would take values one unit each.
void BindingTypes::AddEnumeration(CXCursor declaration)
{
    const std::string usr = Usr(declaration);
    // An enumeration can be reached both as a declaration and through a use; a second pass would
    // claim its constants again under altered names.
    if (entries_[usr].started)
        return;
    entries_[usr].started = true;
    const bool named = !clang_Cursor_isAnonymous(declaration) || typedefNames_.count(usr) != 0;
    const PascalType integer = MapCType(clang_getEnumDeclIntegerType(declaration));
    if (named) {
        const std::string name = EntryOf(declaration, {}).name;
        types.push_back({{name, {" " + name + " = " + integer.name + ";"}}, TypeKind::Enumeration, {}, true, {}});
    }
    // clang_visitChildren takes a plain function pointer, so the lambda cannot capture and gets
    // its state through this pair. The pair lives on the stack, which suffices because the visit
    // ends before the call returns.
    std::pair<BindingTypes*, bool> context(this, IsUnsignedInteger(integer.name));
    clang_visitChildren(
        declaration,
        [](CXCursor child, CXCursor, CXClientData data) {
            auto& self = *static_cast<std::pair<BindingTypes*, bool>*>(data);
            if (clang_getCursorKind(child) != CXCursor_EnumConstantDecl)
                return CXChildVisit_Continue;
            const std::string cName = TakeText(clang_getCursorSpelling(child));
            const std::string name = self.first->Claim(cName);
            // The claimed name can differ from C's, so the pair is kept for finding a constant by
            // its C name.
            self.first->constantNames.emplace(cName, name);
            // The sign matters at the top of the range: 0xFFFFFFFF in an enum of type Cardinal is
            // written as 4294967295, where the signed reading would give -1.
            const std::string value = self.second ? std::to_string(clang_getEnumConstantDeclUnsignedValue(child))
                                                  : std::to_string(clang_getEnumConstantDeclValue(child));
            self.first->constants.push_back({name, {" " + name + " = " + value + ";"}});
            return CXChildVisit_Continue;
        },
        &context);
}

std::optional<PascalType> BindingTypes::WrittenCallback(CXCursor declaration, const std::string& name)
{
    // No entry is kept for these, so each call that succeeds adds another type, even for the same
    // declaration.
    if (InSystemHeader(declaration) || !IsWrittenFunctionPointer(clang_getCursorType(declaration)))
        return std::nullopt;
    std::optional<TranslatedType> translated = TranslateCallback(declaration, name, *this);
    if (!translated)
        return std::nullopt;
    const std::string claimed = translated->declaration.name;
    MarkPointerSized(claimed);
    types.push_back(std::move(*translated));
    return PascalType{claimed, {}, claimed};
}

void BindingTypes::AddUserDeclaration(CXCursor cursor)
{
    // A forward declaration such as `struct Foo;` has nothing to translate yet and is passed over.
    // Typedefs are let through by their kind.
    if (!clang_isCursorDefinition(cursor) && clang_getCursorKind(cursor) != CXCursor_TypedefDecl)
        return;
    const CXType type = clang_getCursorType(cursor);
    if (IsRecordDeclaration(cursor)) {
        // The returned type is not needed here; the call is made for what it adds to `types`.
        Record(type);
    } else if (clang_getCursorKind(cursor) == CXCursor_EnumDecl) {
        AddEnumeration(cursor);
    } else if (clang_getCursorKind(cursor) == CXCursor_TypedefDecl) {
        // A typedef is either a pointer to a record or a function pointer, so Callback is asked
        // only when the first finds nothing. Typedefs of neither kind add nothing here.
        if (!PointerTypedef(type))
            Callback(type);
    }
}

}  // namespace vintrel
