/*
 * Turns a C header into Pascal declarations by a libclang parse for one Windows machine.
 * ParseHeader appends a snippet for the macros to the header's text in memory and parses the two
 * as one file, then walks the top level twice: LearnTypedefs first, VisitTopLevel after it. The
 * second walk fills a Collector with functions, macros and type names, while BindingTypes, shared
 * by both walks and the macro steps, keeps the Pascal types, constants and names given so far.
 * Macros are handled last, since their translation looks up the functions and types collected
 * before, and the results are then moved into the ParsedHeader.
 */
#include "header/header_parser.h"

#include <clang-c/Index.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <unordered_map>

#include "core/exception.h"
#include "platform/read_file.h"
#include "header/c_types.h"
#include "header/clang_text.h"
#include "header/compiler_errors.h"
#include "header/macro_definition.h"
#include "header/macro_constants.h"
#include "header/macro_name_guess.h"
#include "header/macro_routines.h"
#include "header/header_target.h"
#include "header/parameter_names.h"

namespace vintrel {

namespace {

using IndexHandle = std::unique_ptr<void, decltype(&clang_disposeIndex)>;
using UnitHandle = std::unique_ptr<CXTranslationUnitImpl, decltype(&clang_disposeTranslationUnit)>;

// Builds clang's command line, in which the order of the folders and macros decides which of two
// equal names is found.
std::vector<std::string> CompilerArguments(const HeaderTarget& target, const HeaderOptions& options,
                                           const MachineHeaderOptions* own)
{
    // No include folder of the build machine: only clang's own headers and
    // Windows' from mingw-w64, then the user's, the machine's own first.
    std::vector<std::string> args = {"-x", "c", "-target", target.triple, "-resource-dir",
                                     VINTREL_CLANG_RESOURCE_DIR, "-nostdlibinc", "-isystem", target.windowsHeaders,
                                     // Errors in the macros' snippet must not count: CompilerErrors
                                     // keeps the compiler's own limit for the header's.
                                     "-ferror-limit=0"};
    // Option and value make one argument ("-I" and "my inc" give "-Imy inc"). No shell splits it,
    // so blanks in a folder's name need no quotes.
    const auto add = [&args](const char* option, const std::vector<std::string>& values) {
        for (const std::string& value : values)
            args.push_back(option + value);
    };
    if (own)
        add("-I", own->includeDirs);
    add("-I", options.includeDirs);
    add("-D", options.defines);
    // The last -D of a name counts in clang: with a common "N=1" and the machine's own "N=2", N is
    // 2.
    if (own)
        add("-D", own->defines);
    return args;
}

// Conventions other than these two, fastcall for one, become Other, which ImportHeader leaves to
// the user instead of filling the row.
CallingConvention ConventionOf(CXType function)
{
    switch (clang_getFunctionTypeCallingConv(function)) {
    case CXCallingConv_C: return CallingConvention::Cdecl;
    case CXCallingConv_X86StdCall: return CallingConvention::StdCall;
    default: return CallingConvention::Other;
    }
}

// The bytes a parameter takes on the 32-bit x86 stack, its size rounded up to a multiple of 4: 1
// gives (1 + 3) / 4 * 4 = 4, 8 stays 8, 10 gives 12. libclang reports a type without a known size
// as a negative number, which counts as 0. The sum over the parameters is compared with the N of
// an export named f@N.
unsigned StackBytes(CXType type)
{
    const long long size = clang_Type_getSizeOf(type);
    return size <= 0 ? 0 : static_cast<unsigned>((size + 3) / 4 * 4);
}

// The first type without a Pascal name decides the function's problem.
void TakeType(DeclaredFunction& function, const PascalType& type, const std::string& where)
{
    if (!type.problem.empty() && function.problem.empty())
        function.problem = where + ": " + type.problem;
    // Needs are kept even for a function that has a problem.
    if (!type.needs.empty())
        function.needs.push_back(type.needs);
}

// A function pointer written in the parameter list gets a procedural type
// named after the function and the parameter.
PascalType ParameterType(CXCursor argument, const std::string& callbackName, BindingTypes& bindings)
{
    // Nothing comes back for a parameter that is not a callback written in place; its type is then
    // mapped like any other.
    if (std::optional<PascalType> callback = bindings.WrittenCallback(argument, callbackName))
        return *callback;
    return MapCType(clang_getCursorType(argument), &bindings);
}

// Describes what the declaration's type and parameters tell. The error, header name and comment
// are left to CollectFunction, as later declarations may supply them.
DeclaredFunction DescribeFunction(CXCursor cursor, const std::string& name, BindingTypes& bindings)
{
    DeclaredFunction function;
    function.name = name;
    const CXType type = clang_getCursorType(cursor);
    // Before C23, "int f();" says nothing of its parameters, so no Pascal heading can be derived;
    // the problem set here keeps the row from being filled.
    if (type.kind != CXType_FunctionProto) {
        function.problem = "declared without a parameter list";
        return function;
    }
    function.convention = ConventionOf(type);
    function.variadic = clang_isFunctionTypeVariadic(type) != 0;
    // The canonical type sees through typedefs, so a result declared as T after "typedef struct S
    // T" is recognised as a record too. ImportHeader uses the size to list results of 5 to 8 bytes
    // on 32-bit targets.
    const CXType resultCType = clang_getCanonicalType(clang_getResultType(type));
    if (resultCType.kind == CXType_Record)
        function.resultRecordBytes = clang_Type_getSizeOf(resultCType);
    const PascalType result = MapCType(clang_getResultType(type), &bindings);
    TakeType(function, result, "result");
    function.resultType = result.name;
    function.resultTypedef = result.typedefName;

    std::vector<std::string> headerNames;
    // The result's type stands first, so parameter i has its type at i + 1, while its name and
    // typedef name stand at i.
    std::vector<std::string> typeNames = {result.name};
    std::vector<std::string> typedefNames;
    const int count = clang_Cursor_getNumArguments(cursor);
    for (int i = 0; i < count; ++i) {
        const CXCursor argument = clang_Cursor_getArgument(cursor, static_cast<unsigned>(i));
        headerNames.push_back(TakeText(clang_getCursorSpelling(argument)));
        // Parameter "done" of function "run" gives "run_done"; a second parameter without a name
        // gives "run_A2".
        const std::string callbackName =
            name + "_" + (headerNames.back().empty() ? "A" + std::to_string(i + 1) : headerNames.back());
        const PascalType parameter = ParameterType(argument, callbackName, bindings);
        TakeType(function, parameter, "parameter " + std::to_string(i + 1));
        typeNames.push_back(parameter.name);
        typedefNames.push_back(parameter.typedefName);
        // The function's type has arrays already turned into pointers, as C passes them: "char
        // s[100]" counts 4 bytes on i686, not 100.
        function.stackBytes += StackBytes(clang_getArgType(type, static_cast<unsigned>(i)));
    }
    // Called after the loop because it takes the names and types of the whole heading together.
    const std::vector<std::string> names = PascalParameterNames(headerNames, typeNames, function.name);
    for (int i = 0; i < count; ++i)
        function.parameters.push_back({names[i], typeNames[i + 1], typedefNames[i]});
    return function;
}

// What VisitTopLevel gathers across its calls. It only refers to the errors and bindings, which
// must outlive it. ParseHeader initializes it by position, so a new or moved field changes that
// line too.
struct Collector {
    const CompilerErrors& errors;
    BindingTypes& bindings;
    std::vector<DeclaredFunction> functions;
    // Places in `functions` rather than pointers, which would dangle when the vector grows.
    std::unordered_map<std::string, std::size_t> indexOfName;
    std::vector<std::string> macros;  // object-like ones with a body
    std::vector<MacroDefinition> objectMacros;  // the same, with their tokens
    std::vector<MacroDefinition> functionMacros;
    // Every type name a macro may name: typedefs by name, records and enums
    // as "struct X", "union X", "enum X".
    std::unordered_map<std::string, CXType> typesByName;
};

void CollectMacro(Collector& collector, CXTranslationUnit unit, CXCursor cursor)
{
    MacroDefinition macro = ReadMacro(unit, cursor);
    if (DocLines doc = collector.bindings.DocOf(cursor); !doc.empty())
        collector.bindings.macroDocs.emplace(macro.name, std::move(doc));
    // An object-like macro without a body, such as an include guard, enters no list, so it is not
    // reported as a macro without a value either.
    if (clang_Cursor_isMacroFunctionLike(cursor)) {
        collector.functionMacros.push_back(std::move(macro));
    } else if (!macro.body.empty()) {
        // The name is copied before the next line moves the macro away.
        collector.macros.push_back(macro.name);
        collector.objectMacros.push_back(std::move(macro));
    }
}

// The header's names of the parameters of one declaration.
std::vector<std::string> ArgumentNames(CXCursor cursor)
{
    // An unnamed parameter gives an empty string, which keeps the later names at their places.
    std::vector<std::string> names;
    const int count = clang_Cursor_getNumArguments(cursor);
    for (int i = 0; i < count; ++i)
        names.push_back(TakeText(clang_getCursorSpelling(clang_Cursor_getArgument(cursor, static_cast<unsigned>(i)))));
    return names;
}

// The first of the user's declarations that has a comment documents it.
void TakeDoc(DeclaredFunction& function, CXCursor cursor, const BindingTypes& bindings)
{
    if (!function.doc.empty())
        return;
    function.doc = bindings.DocOf(cursor);
    std::vector<std::string> pascalNames;
    for (const DeclaredParameter& parameter : function.parameters)
        pascalNames.push_back(parameter.name);
    // The C names come from the declaration that has the comment, as it may name parameters
    // otherwise than the first one. After "void f(int a);", a documented "void f(int n);" has its
    // "\param n" renamed to the Pascal name made from a.
    RenameDocParameters(function.doc, ArgumentNames(cursor), pascalNames);
}

// The name, without its folder, of the file the cursor stands in.
std::string HeaderFileName(CXCursor cursor)
{
    // Stays null for a place in no file, and the result is then empty.
    CXFile file = nullptr;
    clang_getFileLocation(clang_getCursorLocation(cursor), &file, nullptr, nullptr, nullptr);
    return file == nullptr ? std::string() : std::filesystem::path(TakeText(clang_getFileName(file))).filename().string();
}

// The first declaration describes a function; every declaration may add an
// error or show that the user's headers declare it too.
void CollectFunction(Collector& collector, CXCursor cursor)
{
    // The size before the insertion is the index the new function will get, so the map and the
    // vector stay in step; for a known name the old index comes back.
    const auto [entry, added] =
        collector.indexOfName.emplace(TakeText(clang_getCursorSpelling(cursor)), collector.functions.size());
    if (added)
        collector.functions.push_back(DescribeFunction(cursor, entry->first, collector.bindings));
    // Taken only after push_back, which may move the functions.
    DeclaredFunction& function = collector.functions[entry->second];
    if (function.error.empty())
        function.error = collector.errors.FirstInFunction(cursor);
    if (clang_Location_isInSystemHeader(clang_getCursorLocation(cursor)) == 0) {
        // Tested before the flag is cleared below, so the header named is that of the first of the
        // user's declarations, not of a later one or of a system header.
        if (function.systemHeadersOnly)
            function.header = HeaderFileName(cursor);
        function.systemHeadersOnly = false;
        TakeDoc(function, cursor, collector.bindings);
    }
}

void NoteTypeName(Collector& collector, CXCursor cursor, CXCursorKind kind)
{
    const std::string name = TakeText(clang_getCursorSpelling(cursor));
    if (name.empty() || clang_Cursor_isAnonymous(cursor))
        return;
    // C keeps tags apart from typedefs: "typedef struct X { int a; } X;" is noted both as "struct
    // X" and as "X".
    const char* tag = kind == CXCursor_StructDecl ? "struct " : kind == CXCursor_UnionDecl ? "union "
                      : kind == CXCursor_EnumDecl ? "enum " : "";
    collector.typesByName.emplace(tag + name, clang_getCursorType(cursor));
}

// The macros that Pascal says otherwise than as values: a cast of a number to
// a pointer or procedural type as a constant of that type, a call of a
// function as a routine.
void TranslateMacros(const Collector& collector, BindingTypes& bindings, MacroValues& values, ParsedHeader& parsed)
{
    // The pointers lead into collector.functions, so that vector must not change or be moved
    // before the macros are translated.
    std::unordered_map<std::string, const DeclaredFunction*> functions;
    for (const DeclaredFunction& function : collector.functions)
        functions.emplace(function.name, &function);
    const auto typeNamed = [&](const std::string& cName) -> std::optional<NamedType> {
        const auto type = collector.typesByName.find(cName);
        if (type == collector.typesByName.end())
            return std::nullopt;
        PascalType pascal = MapCType(type->second, &bindings);
        // Handles are integers in Pascal.
        const bool pointer = clang_getCanonicalType(type->second).kind == CXType_Pointer && pascal.name != "THandle";
        return NamedType{std::move(pascal), pointer};
    };
    const MacroScope scope{functions, bindings.constantNames, typeNamed,
                           [&](const std::string& cName) { return bindings.Claim(cName); }};

    std::unordered_map<std::string, const MacroDefinition*> objectMacros;
    // Assignment lets the later definition of a name win where the header defines it twice.
    for (const MacroDefinition& macro : collector.objectMacros)
        objectMacros[macro.name] = &macro;
    // The predicate also does the work: a macro it translates is added to the pointer constants
    // and leaves the list of those without a value. The lookup with at() relies on CollectMacro
    // adding to both lists of object-like macros together.
    std::erase_if(values.withoutValue, [&](const std::string& name) {
        const std::optional<CastConstant> constant = TranslateCastConstant(*objectMacros.at(name), scope);
        if (!constant || bindings.constantNames.count(name) != 0)
            return false;
        // Claimed only after both checks, so a macro that stays untranslated takes no Pascal name.
        const std::string pascalName = bindings.Claim(name);
        bindings.constantNames.emplace(name, pascalName);
        parsed.pointerConstants.push_back({pascalName, constant->type, constant->value});
        parsed.pointerConstantNeeds.insert(parsed.pointerConstantNeeds.end(), constant->needs.begin(),
                                           constant->needs.end());
        return true;
    });

    MacroRoutines routines = TranslateMacroRoutines(collector.functionMacros, scope);
    parsed.macroRoutines = std::move(routines.translated);
    parsed.macrosWithArguments = std::move(routines.notTranslated);
}

// Never descends into a declaration, so fields and parameters are not visited as such. Static
// functions are passed over, having no external linkage.
CXChildVisitResult VisitTopLevel(CXCursor cursor, CXCursor, CXClientData data)
{
    auto& collector = *static_cast<Collector*>(data);
    const CXCursorKind kind = clang_getCursorKind(cursor);
    if (kind == CXCursor_FunctionDecl && clang_getCursorLinkage(cursor) == CXLinkage_External) {
        CollectFunction(collector, cursor);
    } else if (kind == CXCursor_MacroDefinition) {
        if (!InSystemHeader(cursor))
            CollectMacro(collector, clang_Cursor_getTranslationUnit(cursor), cursor);
    } else if (kind == CXCursor_StructDecl || kind == CXCursor_UnionDecl || kind == CXCursor_EnumDecl ||
               kind == CXCursor_TypedefDecl) {
        // Types of system headers are noted by name as well, since a user's macro may cast to one,
        // but only the user's own are handed to the bindings as declarations.
        NoteTypeName(collector, cursor, kind);
        if (!InSystemHeader(cursor))
            collector.bindings.AddUserDeclaration(cursor);
    }
    return CXChildVisit_Continue;
}

// A pass of its own, so that a typedef written after a function that uses its type is already
// known when the function is described.
CXChildVisitResult LearnTypedefs(CXCursor cursor, CXCursor, CXClientData data)
{
    if (clang_getCursorKind(cursor) == CXCursor_TypedefDecl)
        static_cast<BindingTypes*>(data)->LearnTypedef(cursor);
    return CXChildVisit_Continue;
}


std::string ReadHeader(const std::string& path)
{
    try {
        return ReadWholeFile(path);
    } catch (const Exception&) {
        throw Exception("Cannot open the header " + path);
    }
}

}  // namespace

ParsedHeader ParseHeader(const std::string& commonPath, std::uint16_t machine, const HeaderOptions& options,
                         const std::vector<std::string>& taken)
{
    const std::string& path = MachineHeaderPath(commonPath, options, machine);
    // With an error code the check does not throw on a path it cannot examine; that path, like a
    // folder, ends in the exception below.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw Exception("Cannot open the header " + path);

    const HeaderTarget target = TargetOfMachine(machine);
    const MachineHeaderOptions* own = MachineOptions(options, machine);
    const std::vector<std::string> args = CompilerArguments(target, options, own);
    // These point into the strings of `args`, which must stay unchanged until the parse is done.
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());

    // The macros are evaluated in the header's own parse, by a snippet after
    // its text; those the guess missed take a second parse.
    std::vector<std::string> folders = own ? own->includeDirs : std::vector<std::string>{};
    // The same order of folders as the compiler's arguments have, the machine's own first.
    folders.insert(folders.end(), options.includeDirs.begin(), options.includeDirs.end());
    const MacroNameGuess guess = GuessMacroNames(path, folders);
    std::string source = ReadHeader(path);
    // The header's length in bytes is where the snippet begins; CompilerErrors needs it to tell
    // the header's errors from the snippet's.
    const std::size_t snippetStart = source.size();
    source += MacroSnippet(guess.inOrder);
    // Under the header's own path, so clang reads this text in place of the file on disk and still
    // finds quoted includes beside the header. `source` must not change before the parse.
    CXUnsavedFile file{path.c_str(), source.c_str(), static_cast<unsigned long>(source.size())};

    // Declared before the unit, so it is destroyed after it: a translation unit must not outlive
    // its index.
    const IndexHandle index(clang_createIndex(0, 0), clang_disposeIndex);
    CXTranslationUnit raw = nullptr;
    // Macro definitions show up as cursors only with the detailed preprocessing record; without it
    // VisitTopLevel would see none.
    const CXErrorCode code = clang_parseTranslationUnit2(
        index.get(), path.c_str(), argv.data(), static_cast<int>(argv.size()), &file, 1,
        CXTranslationUnit_SkipFunctionBodies | CXTranslationUnit_DetailedPreprocessingRecord, &raw);
    // Ordinary compile errors do not end here: libclang still gives a unit, and they are returned
    // in parsed.errors.
    if (code != CXError_Success || raw == nullptr)
        throw Exception("Cannot parse the header " + path);
    const UnitHandle unit(raw, clang_disposeTranslationUnit);

    const CompilerErrors errors(unit.get(), path, static_cast<unsigned>(snippetStart));
    ParsedHeader parsed;
    parsed.errors = errors.All();
    BindingTypes bindings(target.pointerBytes, taken);
    const DocComments docs(unit.get());
    // Set before the second walk, which asks the bindings for comments. The pointer is to a local
    // object, so the bindings must not be used beyond this function.
    bindings.docs = &docs;
    const CXCursor top = clang_getTranslationUnitCursor(unit.get());
    clang_visitChildren(top, LearnTypedefs, &bindings);
    Collector collector{errors, bindings, {}, {}, {}, {}, {}, {}};
    clang_visitChildren(top, VisitTopLevel, &collector);
    MacroValueTexts values = FindMacroValues(unit.get());
    // Macros defined in the user's headers whose names the guess lacked, so the snippet did not
    // cover them.
    std::vector<std::string> missed;
    std::copy_if(collector.macros.begin(), collector.macros.end(), std::back_inserter(missed),
                 [&](const std::string& name) { return guess.names.count(name) == 0; });
    values.merge(EvaluateMacrosApart(index.get(), path, args, missed));
    MacroValues macros = NameMacroValues(collector.macros, values, bindings);
    TranslateMacros(collector, bindings, macros, parsed);
    // Moved only now, as TranslateMacros worked with pointers to these functions.
    parsed.functions = std::move(collector.functions);
    parsed.types = std::move(bindings.types);
    parsed.constants = std::move(bindings.constants);
    parsed.constants.insert(parsed.constants.end(), macros.constants.begin(), macros.constants.end());
    // Read after TranslateMacros has taken out the casts it could write as constants.
    parsed.macrosWithoutValue = std::move(macros.withoutValue);
    return parsed;
}

}  // namespace vintrel
