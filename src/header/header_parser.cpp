#include "header/header_parser.h"

#include <clang-c/Index.h>

#include <filesystem>
#include <memory>
#include <unordered_map>

#include "core/exception.h"
#include "header/c_types.h"
#include "header/clang_text.h"
#include "header/compiler_errors.h"
#include "header/macro_constants.h"
#include "header/header_target.h"
#include "header/parameter_names.h"

namespace vintrel {

namespace {

using IndexHandle = std::unique_ptr<void, decltype(&clang_disposeIndex)>;
using UnitHandle = std::unique_ptr<CXTranslationUnitImpl, decltype(&clang_disposeTranslationUnit)>;

std::vector<std::string> CompilerArguments(const HeaderTarget& target, const HeaderOptions& options)
{
    // No include folder of the build machine: only clang's own headers and
    // Windows' from mingw-w64, then the user's.
    std::vector<std::string> args = {"-x", "c", "-target", target.triple, "-resource-dir",
                                     VINTREL_CLANG_RESOURCE_DIR, "-nostdlibinc", "-isystem", target.windowsHeaders};
    for (const std::string& dir : options.includeDirs)
        args.push_back("-I" + dir);
    for (const std::string& define : options.defines)
        args.push_back("-D" + define);
    return args;
}

CallingConvention ConventionOf(CXType function)
{
    switch (clang_getFunctionTypeCallingConv(function)) {
    case CXCallingConv_C: return CallingConvention::Cdecl;
    case CXCallingConv_X86StdCall: return CallingConvention::StdCall;
    default: return CallingConvention::Other;
    }
}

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
    if (!type.needs.empty())
        function.needs.push_back(type.needs);
}

// A function pointer written in the parameter list gets a procedural type
// named after the function and the parameter.
PascalType ParameterType(CXCursor argument, const std::string& callbackName, BindingTypes& bindings)
{
    if (std::optional<PascalType> callback = bindings.WrittenCallback(argument, callbackName))
        return *callback;
    return MapCType(clang_getCursorType(argument), &bindings);
}

DeclaredFunction DescribeFunction(CXCursor cursor, const std::string& name, BindingTypes& bindings)
{
    DeclaredFunction function;
    function.name = name;
    const CXType type = clang_getCursorType(cursor);
    if (type.kind != CXType_FunctionProto) {
        function.problem = "declared without a parameter list";
        return function;
    }
    function.convention = ConventionOf(type);
    function.variadic = clang_isFunctionTypeVariadic(type) != 0;
    const CXType resultCType = clang_getCanonicalType(clang_getResultType(type));
    if (resultCType.kind == CXType_Record)
        function.resultRecordBytes = clang_Type_getSizeOf(resultCType);
    const PascalType result = MapCType(clang_getResultType(type), &bindings);
    TakeType(function, result, "result");
    function.resultType = result.name;

    std::vector<std::string> headerNames;
    std::vector<std::string> typeNames = {result.name};
    const int count = clang_Cursor_getNumArguments(cursor);
    for (int i = 0; i < count; ++i) {
        const CXCursor argument = clang_Cursor_getArgument(cursor, static_cast<unsigned>(i));
        headerNames.push_back(TakeText(clang_getCursorSpelling(argument)));
        const std::string callbackName =
            name + "_" + (headerNames.back().empty() ? "A" + std::to_string(i + 1) : headerNames.back());
        const PascalType parameter = ParameterType(argument, callbackName, bindings);
        TakeType(function, parameter, "parameter " + std::to_string(i + 1));
        typeNames.push_back(parameter.name);
        function.stackBytes += StackBytes(clang_getArgType(type, static_cast<unsigned>(i)));
    }
    const std::vector<std::string> names = PascalParameterNames(headerNames, typeNames, function.name);
    for (int i = 0; i < count; ++i)
        function.parameters.push_back({names[i], typeNames[i + 1]});
    return function;
}

struct Collector {
    const CompilerErrors& errors;
    BindingTypes& bindings;
    std::vector<DeclaredFunction> functions;
    std::unordered_map<std::string, std::size_t> indexOfName;
    std::vector<std::string> macros;  // object-like ones with a body
    std::vector<std::string> macrosWithArguments;
};

// A macro's body is more than its name.
bool HasBody(CXTranslationUnit unit, CXCursor macro)
{
    CXToken* tokens = nullptr;
    unsigned count = 0;
    clang_tokenize(unit, clang_getCursorExtent(macro), &tokens, &count);
    clang_disposeTokens(unit, tokens, count);
    return count > 1;
}

void CollectMacro(Collector& collector, CXTranslationUnit unit, CXCursor cursor)
{
    const std::string name = TakeText(clang_getCursorSpelling(cursor));
    if (clang_Cursor_isMacroFunctionLike(cursor))
        collector.macrosWithArguments.push_back(name);
    else if (HasBody(unit, cursor))
        collector.macros.push_back(name);
}

// The first declaration describes a function; every declaration may add an
// error or show that the user's headers declare it too.
void CollectFunction(Collector& collector, CXCursor cursor)
{
    const auto [entry, added] =
        collector.indexOfName.emplace(TakeText(clang_getCursorSpelling(cursor)), collector.functions.size());
    if (added)
        collector.functions.push_back(DescribeFunction(cursor, entry->first, collector.bindings));
    DeclaredFunction& function = collector.functions[entry->second];
    if (function.error.empty())
        function.error = collector.errors.FirstInFunction(cursor);
    if (clang_Location_isInSystemHeader(clang_getCursorLocation(cursor)) == 0)
        function.systemHeadersOnly = false;
}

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
        if (!InSystemHeader(cursor))
            collector.bindings.AddUserDeclaration(cursor);
    }
    return CXChildVisit_Continue;
}

CXChildVisitResult LearnTypedefs(CXCursor cursor, CXCursor, CXClientData data)
{
    if (clang_getCursorKind(cursor) == CXCursor_TypedefDecl)
        static_cast<BindingTypes*>(data)->LearnTypedef(cursor);
    return CXChildVisit_Continue;
}

}  // namespace

ParsedHeader ParseHeader(const std::string& path, std::uint16_t machine, const HeaderOptions& options,
                         const std::vector<std::string>& taken)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw Exception("Cannot open the header " + path);

    const HeaderTarget target = TargetOfMachine(machine);
    const std::vector<std::string> args = CompilerArguments(target, options);
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());

    const IndexHandle index(clang_createIndex(0, 0), clang_disposeIndex);
    CXTranslationUnit raw = nullptr;
    const CXErrorCode code = clang_parseTranslationUnit2(
        index.get(), path.c_str(), argv.data(), static_cast<int>(argv.size()), nullptr, 0,
        CXTranslationUnit_SkipFunctionBodies | CXTranslationUnit_DetailedPreprocessingRecord, &raw);
    if (code != CXError_Success || raw == nullptr)
        throw Exception("Cannot parse the header " + path);
    const UnitHandle unit(raw, clang_disposeTranslationUnit);

    const CompilerErrors errors(unit.get(), path);
    ParsedHeader parsed;
    parsed.errors = errors.All();
    BindingTypes bindings(target.pointerBytes, taken);
    const CXCursor top = clang_getTranslationUnitCursor(unit.get());
    clang_visitChildren(top, LearnTypedefs, &bindings);
    Collector collector{errors, bindings, {}, {}, {}, {}};
    clang_visitChildren(top, VisitTopLevel, &collector);
    parsed.functions = std::move(collector.functions);
    MacroValues macros = EvaluateMacros(index.get(), path, args, collector.macros, bindings);
    parsed.types = std::move(bindings.types);
    parsed.constants = std::move(bindings.constants);
    parsed.constants.insert(parsed.constants.end(), macros.constants.begin(), macros.constants.end());
    parsed.macrosWithArguments = std::move(collector.macrosWithArguments);
    parsed.macrosWithoutValue = std::move(macros.withoutValue);
    return parsed;
}

}  // namespace vintrel
