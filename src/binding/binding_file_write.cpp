/*
 * Turns a Binding into the text of a TOML binding file, which BindingFileText returns without
 * writing it to disk. The document is built as nested toml++ tables: helpers make one table per
 * machine and per routine, and BindingFileText joins them to the plain keys. File paths pass
 * through one PathWriter, set up from the target file's own path. The source order is checked
 * first, since the format keeps units and headers in two separate lists.
 */
#include <filesystem>
#include <sstream>

#include <toml++/toml.h>

#include "binding/binding_file.h"
#include "binding/latin1_text.h"
#include "core/exception.h"

namespace vintrel {

namespace {

// Paths as a file at `filePath` names them: relative ones (to the working
// folder) made relative to its folder, absolute ones kept.
class PathWriter {
public:
    explicit PathWriter(const std::string& filePath)
        : folder_(std::filesystem::absolute(std::filesystem::path(filePath)).parent_path())
    {
    }

    // Callers holding a single path test it for emptiness before calling, because an unset path
    // has to stay out of the file instead of being resolved against the working folder.
    std::string operator()(const std::string& path) const
    {
        const std::filesystem::path given(path);
        if (given.is_absolute())
            return path;
        // With the working folder /work/proj and a file in /work/proj/bind, "include/a.h" becomes
        // /work/proj/include/a.h and then "../include/a.h". generic_string writes forward slashes
        // on Windows too.
        return std::filesystem::absolute(given).lexically_normal().lexically_relative(folder_).generic_string();
    }

    toml::array operator()(const std::vector<std::string>& paths) const
    {
        toml::array written;
        for (const std::string& path : paths)
            written.push_back((*this)(path));
        return written;
    }

private:
    std::filesystem::path folder_;
};

toml::array TextArray(const std::vector<std::string>& texts)
{
    toml::array written;
    for (const std::string& text : texts)
        written.push_back(text);
    return written;
}

// Puts a value in the table unless it is empty (the default).
template <typename Value>
void PutUnlessEmpty(toml::table& table, std::string_view key, const Value& value)
{
    if (!value.empty())
        table.insert(key, value);
}

// `dll` comes as an argument because the binding stores its DLLs as first and other, not by
// machine. A machine with nothing set yields an empty table, which the caller's PutUnlessEmpty
// drops.
toml::table MachineTable(const MachineBinding& machine, const std::string& dll, const PathWriter& paths)
{
    toml::table table;
    if (!dll.empty())
        table.insert("dll", paths(dll));
    PutUnlessEmpty(table, "include", paths(machine.include));
    PutUnlessEmpty(table, "defines", TextArray(machine.defines));
    if (!machine.header.empty())
        table.insert("header", paths(machine.header));
    return table;
}

toml::table RoutinesTable(const std::vector<RoutineBinding>& routines)
{
    toml::table table;
    for (const RoutineBinding& routine : routines) {
        toml::table entry;
        // The flag decides, not the text, so a kind that was given is written whatever its value.
        // The same holds for `parms` below.
        if (routine.hasKind)
            entry.insert("kind", routine.kind);
        PutUnlessEmpty(entry, "name", routine.pascalName);
        if (routine.hasParms)
            entry.insert("parms", Latin1ToUtf8(routine.parms));
        toml::table parameters;
        for (const RoutineBinding::Parameter& parameter : routine.parameters) {
            // The mode is written for each listed parameter, the type just when there is one. Text
            // is turned from Latin-1 into UTF-8 because TOML documents are UTF-8.
            toml::table written{{"mode", parameter.mode.mode}};
            if (!parameter.mode.type.empty())
                written.insert("type", Latin1ToUtf8(parameter.mode.type));
            parameters.insert(parameter.mode.name, std::move(written));
        }
        PutUnlessEmpty(entry, "parameters", parameters);
        // Inserted even when `entry` is empty, so a routine that sets nothing still keeps its
        // place in the file. toml++'s insert leaves an existing key alone: of two routines with
        // one export name, the first stays.
        table.insert(Latin1ToUtf8(routine.exportName), std::move(entry));
    }
    return table;
}

// The form is written in either case; the three switches appear just when they are on.
void PutOptions(toml::table& document, const UnitOptions& options)
{
    document.insert("form", options.UseExternal ? "external" : "loader");
    if (options.UseIndex)
        document.insert("index", true);
    if (options.UseStdCall)
        document.insert("stdcall", true);
    if (options.UseFpcMode)
        document.insert("fpc", true);
}

std::vector<std::string> SourcePaths(const Binding& binding, bool headers)
{
    std::vector<std::string> found;
    for (const UnitSource& source : binding.sources)
        if (source.header == headers)
            found.push_back(source.path);
    return found;
}

// A file reads its units before its headers.
void CheckSourceOrder(const Binding& binding)
{
    bool headerSeen = false;
    for (const UnitSource& source : binding.sources) {
        if (!source.header && headerSeen)
            throw Exception("A binding file reads its units before its headers: give each --read before the first --header");
        headerSeen = headerSeen || source.header;
    }
}

}  // namespace

std::string BindingFileText(const Binding& binding, const std::string& path)
{
    CheckSourceOrder(binding);
    const PathWriter paths(path);
    toml::table document;
    PutUnlessEmpty(document, "unit", Latin1ToUtf8(binding.unit));
    if (!binding.output.empty())
        document.insert("output", paths(binding.output));
    PutOptions(document, binding.options);
    // With first "win32", `dll` goes to the win32 table and `other` to win64; any other value
    // swaps them.
    const bool win32First = binding.first == "win32";
    // The key matters when both tables name a DLL, since nothing else in the file then tells which
    // one was opened first.
    if (!binding.other.empty())
        document.insert("first", binding.first);
    PutUnlessEmpty(document, "read", paths(SourcePaths(binding, false)));
    if (!binding.decls.empty())
        document.insert("decls", paths(binding.decls));
    PutUnlessEmpty(document, "uses", paths(binding.uses));
    PutUnlessEmpty(document, "doc", binding.doc);
    PutUnlessEmpty(document, "win32", MachineTable(binding.win32, win32First ? binding.dll : binding.other, paths));
    PutUnlessEmpty(document, "win64", MachineTable(binding.win64, win32First ? binding.other : binding.dll, paths));
    toml::table header;
    PutUnlessEmpty(header, "files", paths(SourcePaths(binding, true)));
    PutUnlessEmpty(header, "include", paths(binding.include));
    PutUnlessEmpty(header, "defines", TextArray(binding.defines));
    PutUnlessEmpty(document, "header", header);
    toml::table exports;
    PutUnlessEmpty(exports, "allow", TextArray(binding.allow));
    PutUnlessEmpty(exports, "block", TextArray(binding.block));
    PutUnlessEmpty(exports, "allow_headers", TextArray(binding.allowHeaders));
    PutUnlessEmpty(exports, "block_headers", TextArray(binding.blockHeaders));
    PutUnlessEmpty(document, "exports", exports);
    PutUnlessEmpty(document, "routines", RoutinesTable(binding.routines));
    std::ostringstream text;
    text << document << '\n';
    return text.str();
}

}  // namespace vintrel
