/*
 * Records the errors of a parsed header by file and offset, and finds the one that spoils a given
 * declaration. The constructor fills the texts and the index of places in one pass, or throws when
 * the parse broke off or gathered too many errors. FirstIn looks up a cursor's range in that
 * index; FirstInFunction builds on it and goes on to the typedefs in the signature. Errors and
 * cursors are both reduced to expansion places, which makes their offsets comparable.
 */
#include "header/compiler_errors.h"

#include <limits>

#include "core/exception.h"
#include "header/clang_text.h"

namespace vintrel {

namespace {

// The clang driver's default -ferror-limit: the error after that many is
// fatal ("too many errors emitted").
constexpr std::size_t ErrorLimit = 19;

struct Place {
    CXFile file = nullptr;
    unsigned offset = 0;
};

Place ExpansionPlace(CXSourceLocation location)
{
    Place place;
    clang_getExpansionLocation(location, &place.file, nullptr, nullptr, &place.offset);
    return place;
}

// The first typedef that `type` is named through, also behind pointers,
// whose declaration clang marks invalid; else the null cursor.
CXCursor InvalidTypedefIn(CXType type)
{
    // Each turn peels one layer, and a typedef is tested before it is looked through, so the
    // outermost invalid one wins. Foo ** passes two pointers, then tests Foo. Arrays, records and
    // functions end the search.
    for (;;) {
        switch (type.kind) {
        case CXType_Elaborated: type = clang_Type_getNamedType(type); break;
        case CXType_Attributed: type = clang_Type_getModifiedType(type); break;
        case CXType_Pointer: type = clang_getPointeeType(type); break;
        case CXType_Typedef: {
            const CXCursor declaration = clang_getTypeDeclaration(type);
            if (clang_isInvalidDeclaration(declaration) != 0)
                return declaration;
            type = clang_getTypedefDeclUnderlyingType(declaration);
            break;
        }
        default: return clang_getNullCursor();
        }
    }
}

std::string DiagnosticText(CXDiagnostic diagnostic)
{
    return TakeText(clang_formatDiagnostic(diagnostic, CXDiagnostic_DisplaySourceLocation | CXDiagnostic_DisplayColumn));
}

}  // namespace

CompilerErrors::CompilerErrors(CXTranslationUnit unit, const std::string& path, unsigned ignoredFrom)
{
    const CXFile mainFile = clang_getFile(unit, path.c_str());
    const unsigned count = clang_getNumDiagnostics(unit);
    for (unsigned i = 0; i < count; ++i) {
        const CXDiagnostic diagnostic = clang_getDiagnostic(unit, i);
        const CXDiagnosticSeverity severity = clang_getDiagnosticSeverity(diagnostic);
        const Place place = ExpansionPlace(clang_getDiagnosticLocation(diagnostic));
        const bool appended = place.file == mainFile && place.offset >= ignoredFrom;
        if (severity >= CXDiagnostic_Error && !appended) {
            // The size before the push is the index the text is about to get, so this must come
            // first.
            places_[place.file].emplace(place.offset, texts_.size());
            texts_.push_back(DiagnosticText(diagnostic));
        }
        clang_disposeDiagnostic(diagnostic);
        // The 20th error kept throws, as does a fatal one outside the appended text. Either way a
        // text has been stored, so front() exists; it may be an earlier error than the fatal one.
        // The diagnostic is already disposed of, so the throw leaks nothing.
        if ((severity == CXDiagnostic_Fatal && !appended) || texts_.size() > ErrorLimit)
            throw Exception("Cannot parse the header " + path + ": " + texts_.front());
    }
}

std::string CompilerErrors::FirstIn(CXCursor cursor) const
{
    const CXSourceRange range = clang_getCursorExtent(cursor);
    const Place start = ExpansionPlace(clang_getRangeStart(range));
    const Place end = ExpansionPlace(clang_getRangeEnd(range));
    const auto file = places_.find(start.file);
    if (file == places_.end())
        return {};
    // Offsets of different files do not compare; a range ending in another file is taken to run to
    // the end of its first.
    const unsigned last = end.file == start.file ? end.offset : std::numeric_limits<unsigned>::max();
    // First by position in the file, not in the compiler's order. Both ends count: for a range of
    // 100 to 140, an error at 140 is found and one at 141 is not.
    const auto first = file->second.lower_bound(start.offset);
    if (first == file->second.end() || first->first > last)
        return {};
    return texts_[first->second];
}

std::string CompilerErrors::FirstInFunction(CXCursor function) const
{
    if (std::string error = FirstIn(function); !error.empty())
        return error;
    if (clang_isInvalidDeclaration(function) != 0)
        return "clang marks the declaration invalid";
    // The result is checked before the parameters, which follow from left to right; the first
    // invalid typedef decides the answer.
    std::vector<CXType> types = {clang_getCursorResultType(function)};
    const int count = clang_Cursor_getNumArguments(function);
    for (int i = 0; i < count; ++i)
        types.push_back(clang_getCursorType(clang_Cursor_getArgument(function, static_cast<unsigned>(i))));
    for (const CXType type : types) {
        const CXCursor typedefDeclaration = InvalidTypedefIn(type);
        if (clang_Cursor_isNull(typedefDeclaration) != 0)
            continue;
        if (std::string error = FirstIn(typedefDeclaration); !error.empty())
            return error;
        return "clang marks the declaration of " + TakeText(clang_getCursorSpelling(typedefDeclaration)) + " invalid";
    }
    return {};
}

}  // namespace vintrel
