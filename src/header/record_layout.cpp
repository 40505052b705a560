/*
 * Translates a C struct or union into the lines of a Pascal record meant to have the same field
 * offsets and size. TranslateRecord asks libclang for size and alignment, then a Layout collects
 * the members into a FieldList tree and turns that tree into text, writing gaps as explicit byte
 * arrays. Collecting has to finish before writing, since padding names are chosen around the field
 * names gathered by then. The first obstacle met is kept in `problem`, and the record then becomes
 * an opaque block of bytes. Both forms end in a compile-time size check.
 */
#include "header/record_layout.h"

#include <algorithm>
#include <unordered_set>

#include "header/clang_text.h"
#include "naming/pascal_words.h"
#include "table/latin1_case.h"

namespace vintrel {

namespace {

struct Field {
    std::string name;  // in Pascal
    std::string type;  // in Pascal
    long long offset = 0;
    long long size = 0;
};

// A struct's fields in order, ending in a variant part when the struct ends
// in a union; a union is a variant part alone. Offsets count from the start
// of the outermost record.
struct FieldList {
    std::vector<Field> fields;
    // Negative until a union is met. Write decides by `variants` being empty, so a union without
    // members still counts as having no variant part.
    long long variantOffset = -1;
    std::vector<FieldList> variants;
};

// What a variant part or a record's field list writes: the fixed fields, the
// variants' texts and the offset where it ends.
struct Written {
    // Entries carry no closing semicolon: TranslateRecord adds one per line, while Write joins
    // them with "; " inside a variant's parentheses.
    std::vector<std::string> fixed;
    std::vector<std::string> variants;
    long long end = 0;
};

std::vector<CXCursor> FieldsOf(CXType record)
{
    std::vector<CXCursor> fields;
    // The visitor is a plain C callback and can't capture, so the vector travels through the
    // client data pointer.
    clang_Type_visitFields(
        record,
        [](CXCursor field, CXClientData data) {
            static_cast<std::vector<CXCursor>*>(data)->push_back(field);
            return CXVisit_Continue;
        },
        &fields);
    return fields;
}

// Needs the canonical type, because a typedef has another kind than CXType_Record and would be
// missed.
bool IsAnonymousMember(CXType canonical)
{
    return canonical.kind == CXType_Record && clang_Cursor_isAnonymousRecordDecl(clang_getTypeDeclaration(canonical)) != 0;
}

bool IsUnion(CXType canonical)
{
    return clang_getCursorKind(clang_getTypeDeclaration(canonical)) == CXCursor_UnionDecl;
}

std::string Join(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// The upper bound is inclusive, so 8 bytes give "array[0..7] of Byte". `count` must be at least 1.
std::string Bytes(long long count)
{
    return "array[0.." + std::to_string(count - 1) + "] of Byte";
}

// Serves a single record: the claimed names, the padding counter and the first problem cover the
// whole tree, variants included, as Pascal puts all of them in one name scope.
class Layout {
public:
    Layout(const std::string& name, BindingTypes& types) : name_(name), types_(types) {}

    void AddMembers(CXType record, long long base, FieldList& list);
    Written Write(const FieldList& list, long long pos, long long tail);

    std::string problem;
    bool pointerSized = false;  // a field whose size is the machine's pointer size
    bool underAligned = false;  // a field below its natural alignment
    // The largest natural alignment among the fields; TranslateRecord compares it with the
    // record's own to decide on `packed`.
    long long fieldAlignment = 1;
    std::vector<std::string> needs;
    // The header's documentation of the fields, by their Pascal names.
    std::vector<std::pair<std::string, DocLines>> fieldDocs;

private:
    void AddMember(CXCursor field, long long offset, bool inUnion, FieldList& list);
    void AddField(CXCursor field, long long offset, FieldList& list);
    std::string TypeText(CXType type, const std::string& fieldName);
    std::string FieldName(const std::string& cName);
    std::string Padding(long long count);
    // Only the first reason is kept. Callers may carry on afterwards, as the text built from then
    // on is discarded.
    void Fail(const std::string& reason)
    {
        if (problem.empty())
            problem = reason;
    }

    const std::string& name_;
    BindingTypes& types_;
    std::unordered_set<std::string> fieldNames_;  // upper case
    int paddings_ = 0;
};

// libclang counts a field's offset from its immediate parent, so `base` shifts it to the outermost
// record: in an anonymous struct at byte 8, a field at bit 32 lands at 8 + 32 / 8 = 12.
void Layout::AddMembers(CXType record, long long base, FieldList& list)
{
    const bool inUnion = IsUnion(record);
    if (inUnion && list.variantOffset < 0)
        list.variantOffset = base;
    for (const CXCursor field : FieldsOf(record)) {
        if (clang_Cursor_isBitField(field)) {
            Fail("bit-fields");
            return;
        }
        const long long bits = clang_Cursor_getOffsetOfField(field);
        // Negative values are libclang's error codes, not offsets.
        if (bits < 0 || bits % 8 != 0) {
            Fail("a field without a byte offset");
            return;
        }
        AddMember(field, base + bits / 8, inUnion, list);
    }
}

// A union's member is a variant of its own; a struct's joins its fields. An
// anonymous struct or union lends its fields to the record around it, as C
// does.
void Layout::AddMember(CXCursor field, long long offset, bool inUnion, FieldList& list)
{
    const CXType canonical = clang_getCanonicalType(clang_getCursorType(field));
    const bool anonymous = IsAnonymousMember(canonical);
    if (inUnion) {
        // A union directly inside a union starts at the same byte, so its members join the same
        // list: `union { union { a; b; }; c; }` becomes three variants, not a nested case.
        if (anonymous && IsUnion(canonical))
            return AddMembers(canonical, offset, list);
        FieldList variant;
        if (anonymous)
            AddMembers(canonical, offset, variant);
        else
            AddField(field, offset, variant);
        list.variants.push_back(std::move(variant));
        return;
    }
    // Pascal allows nothing after a record's variant part, so a member that follows one can't be
    // expressed.
    if (!list.variants.empty())
        return Fail("fields after an anonymous union");
    // Assigned unconditionally, because AddMembers fills only a negative offset and an earlier
    // memberless union may have left its own here.
    if (anonymous && IsUnion(canonical))
        list.variantOffset = offset;
    if (anonymous)
        AddMembers(canonical, offset, list);
    else
        AddField(field, offset, list);
}

void Layout::AddField(CXCursor field, long long offset, FieldList& list)
{
    const CXType type = clang_getCursorType(field);
    const std::string cName = TakeText(clang_getCursorSpelling(field));
    const long long alignment = clang_Type_getAlignOf(type);
    if (alignment > 0) {
        // An int at offset 5 leaves 5 % 4 = 1, which marks the record as needing `packed`.
        underAligned = underAligned || offset % alignment != 0;
        fieldAlignment = std::max(fieldAlignment, alignment);
    }
    const std::optional<PascalType> callback = types_.WrittenCallback(field, name_ + "_" + cName);
    if (callback) {
        needs.push_back(callback->needs);
        pointerSized = true;
    }
    const std::string text = callback ? callback->name : TypeText(type, cName);
    list.fields.push_back({FieldName(cName), text, offset, clang_Type_getSizeOf(type)});
    // Documentation is filed under the name just claimed, which can differ from C's by trailing
    // underscores.
    if (DocLines doc = types_.DocOf(field); !doc.empty())
        fieldDocs.emplace_back(list.fields.back().name, std::move(doc));
}

// Recurses through array dimensions, so `T x[3][4]` becomes "array[0..2] of array[0..3] of" the
// Pascal type of T. Failures return an empty or unusable text, which is harmless only because
// `problem` makes the record opaque.
std::string Layout::TypeText(CXType type, const std::string& fieldName)
{
    const CXType canonical = clang_getCanonicalType(type);
    if (canonical.kind == CXType_ConstantArray) {
        const long long count = clang_getArraySize(canonical);
        // Taking the element from the type as written keeps its typedef name; an array hidden
        // behind a typedef has to be opened through the canonical type.
        const CXType element = type.kind == CXType_ConstantArray ? clang_getArrayElementType(type)
                                                                  : clang_getArrayElementType(canonical);
        if (count <= 0) {
            Fail("a zero-length array");
            return {};
        }
        return "array[0.." + std::to_string(count - 1) + "] of " + TypeText(element, fieldName);
    }
    if (canonical.kind == CXType_IncompleteArray) {
        Fail("a flexible array member");
        return {};
    }
    const PascalType mapped =
        canonical.kind == CXType_Record ? types_.Record(canonical, name_ + "_" + fieldName) : MapCType(type, &types_);
    if (!mapped.problem.empty())
        Fail("field " + fieldName + ": " + mapped.problem);
    if (!mapped.needs.empty())
        needs.push_back(mapped.needs);
    pointerSized = pointerSized || types_.IsPointerSized(mapped.name);
    return mapped.name;
}

// C's name; a reserved word or a name taken in the record, case ignored,
// gets "_" until it is free.
std::string Layout::FieldName(const std::string& cName)
{
    return ClaimFreeName(cName, fieldNames_);
}

// Padding fields are named after all C names are taken, so none clashes.
std::string Layout::Padding(long long count)
{
    std::string name;
    // The chosen name is not added to `fieldNames_`; the counter, which never goes back, is what
    // keeps paddings distinct.
    do {
        name = "_pad" + std::to_string(++paddings_);
    } while (fieldNames_.count(UpperAscii(name)) != 0);
    return name + ": " + Bytes(count);
}

// `pos` is the first byte not yet covered and `tail` the offset to fill up to, or -1 for none. For
// a char at 0 and an int at 4 in 8 bytes, `pos` is 1 when the int comes up, so 3 bytes of padding
// go between them, and it ends at 8 with nothing left to fill.
Written Layout::Write(const FieldList& list, long long pos, long long tail)
{
    Written written;
    for (const Field& field : list.fields) {
        if (field.offset < pos)
            Fail("overlapping fields");
        if (field.offset > pos)
            written.fixed.push_back(Padding(field.offset - pos));
        written.fixed.push_back(field.name + ": " + field.type);
        pos = field.offset + field.size;
    }
    if (list.variants.empty()) {
        if (tail > pos) {
            written.fixed.push_back(Padding(tail - pos));
            pos = tail;
        }
        written.end = pos;
        return written;
    }
    if (list.variantOffset < pos)
        Fail("overlapping fields");
    if (list.variantOffset > pos)
        written.fixed.push_back(Padding(list.variantOffset - pos));
    long long end = list.variantOffset;
    for (const FieldList& variant : list.variants) {
        // Each variant starts again at the union's offset and gets no tail, since a Pascal variant
        // part is as large as its longest variant.
        const Written inner = Write(variant, list.variantOffset, -1);
        std::vector<std::string> parts = inner.fixed;
        if (!inner.variants.empty())
            parts.push_back("case Integer of " + Join(inner.variants, "; "));
        written.variants.push_back(std::to_string(written.variants.size()) + ": (" + Join(parts, "; ") + ")");
        end = std::max(end, inner.end);
    }
    // Trailing padding can't follow the variant part, so it becomes one more variant spanning the
    // whole rest. With the union at 8, its longest variant ending at 20 and a record of 24 bytes,
    // that is an array of 24 - 8 = 16 bytes.
    if (tail > end) {
        written.variants.push_back(std::to_string(written.variants.size()) + ": (" +
                                   Padding(tail - list.variantOffset) + ")");
        end = tail;
    }
    written.end = end;
    return written;
}

std::string AlignmentType(long long alignment)
{
    return alignment >= 8 ? "Int64" : alignment >= 4 ? "LongInt" : alignment >= 2 ? "Word" : "Byte";
}

// C's size and alignment, nothing of its fields.
std::vector<std::string> OpaqueLines(const std::string& name, long long size, long long alignment)
{
    // Handled apart because Bytes(0) would yield the range 0..-1.
    if (size == 0)
        return {" " + name + " = record", " end;"};
    // The two variants overlap: `_align` contributes only its alignment, `_bytes` the size.
    return {" " + name + " = record", "  case Integer of", "   0: (_align: " + AlignmentType(alignment) + ");",
            "   1: (_bytes: " + Bytes(size) + ");", " end;"};
}

// Records are written for one machine; the reader of a unit for the other
// is told which ones to look at.
std::string MachineNote(const std::string& name, unsigned pointerBytes)
{
    return " { " + name + " holds pointer-sized fields: this is its layout on " + (pointerBytes == 8 ? "64" : "32") +
           std::string(MachineNoteTail);
}

// Shared by SizeCheck and IsRecordSizeCheck, so a change to the wording keeps the two in step.
constexpr std::string_view SizeCheckHead = " {$IF (SizeOf(Pointer) = ";

// The pointer size is part of the condition because the byte count was measured for one machine;
// on the other the check stays silent.
std::string SizeCheck(const std::string& name, long long size, unsigned pointerBytes)
{
    const std::string bytes = std::to_string(size);
    return std::string(SizeCheckHead) + std::to_string(pointerBytes) + ") and (SizeOf(" + name + ") <> " + bytes +
           ")}{$MESSAGE ERROR '" + name + " is not the " + bytes + " bytes of C'}{$IFEND}";
}

}  // namespace

bool IsRecordSizeCheck(std::string_view line)
{
    return line.starts_with(SizeCheckHead);
}

TranslatedType TranslateRecord(CXType canonicalRecord, const std::string& name, BindingTypes& types)
{
    const long long size = clang_Type_getSizeOf(canonicalRecord);
    const long long alignment = clang_Type_getAlignOf(canonicalRecord);
    Layout layout(name, types);
    FieldList top;
    layout.AddMembers(canonicalRecord, 0, top);
    const Written written = layout.Write(top, 0, size);
    // Write already fills a shortfall up to `size`, so a mismatch here means the fields run past
    // the end. An earlier problem keeps precedence.
    if (written.end != size)
        layout.problem = layout.problem.empty() ? "fields past the record's size" : layout.problem;

    TranslatedType translated;
    translated.kind = TypeKind::Record;
    translated.declaration.name = name;
    std::vector<std::string>& lines = translated.declaration.lines;
    if (layout.pointerSized) {
        types.MarkPointerSized(name);
        lines.push_back(MachineNote(name, types.PointerBytes()));
    }
    if (!layout.problem.empty()) {
        translated.opaque = layout.problem;
        // Assignment replaces the machine note added above, and `needs` and the field
        // documentation stay empty, as no field is written.
        lines = OpaqueLines(name, size, alignment);
    } else {
        translated.needs = layout.needs;
        translated.declaration.fieldDocs = std::move(layout.fieldDocs);
        // A lone int under one-byte packing sits at offset 0 and is not under-aligned, yet the
        // record's alignment of 1 differs from the field's 4, so the second test is needed too.
        const bool packed = layout.underAligned || alignment != layout.fieldAlignment;
        lines.push_back(" " + name + " = " + (packed ? "packed record" : "record"));
        for (const std::string& field : written.fixed)
            lines.push_back("  " + field + ";");
        if (!written.variants.empty()) {
            lines.push_back("  case Integer of");
            for (const std::string& variant : written.variants)
                lines.push_back("   " + variant + ";");
        }
        lines.push_back(" end;");
    }
    lines.push_back(SizeCheck(name, size, types.PointerBytes()));
    return translated;
}

}  // namespace vintrel
