/*
 * Turns the TOML text of a binding file into a Binding. The text first passes a check of its own,
 * then toml++ parses it, and tables of key readers, run by BindingReader, copy the values into the
 * binding and refuse unknown keys. Values that depend on several keys, such as the order of the
 * sources and which DLL is opened first, are collected in locals and settled after all keys are
 * read. Failures found here leave as vintrel::Exception with the file's path in front.
 */
#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>

#include <toml++/toml.h>

#include "binding/binding_file.h"
#include "binding/latin1_text.h"
#include "binding/toml_guard.h"
#include "core/exception.h"
#include "naming/pascal_words.h"
#include "platform/read_file.h"
#include "table/doc_comment.h"
#include "table/kinds.h"

namespace vintrel {

namespace {

// The line the value begins on, so an array over several lines is reported at its opening bracket.
int LineOf(const toml::node& node)
{
    return static_cast<int>(node.source().begin.line);
}

// Reads one file's tables, each key checked, each failure naming the file,
// the line and the key.
class BindingReader {
public:
    // For a bare file name such as "lib.vintrel" the folder is empty, and Joined then leaves
    // relative paths as they are.
    explicit BindingReader(const std::string& path)
        : path_(path), folder_(std::filesystem::path(path).parent_path())
    {
    }

    // Being noreturn, it lets the checking methods below end in a failure without a return value.
    [[noreturn]] void Fail(int line, const std::string& key, const std::string& reason) const
    {
        throw Exception(path_ + ":" + std::to_string(line) + ": " + key + ": " + reason);
    }

    using KeyReader = std::function<void(const toml::node& value, const std::string& key)>;

    // Calls the reader of each key of `table` (named `prefix` + key in
    // messages); a key without a reader is an error.
    void ReadKeys(const toml::table& table, const std::string& prefix, const std::map<std::string, KeyReader>& readers)
    {
        // toml++ keeps a table sorted by key, so readers run in that order and not in the file's:
        // "header" comes before "read" wherever they stand. A reader must not count on another key
        // having been read, and of several mistakes the first in key order is reported.
        for (const auto& [key, value] : table) {
            const std::string name = prefix + std::string(key.str());
            const auto reader = readers.find(std::string(key.str()));
            // Reported at the key's own line, as it is the key and not its value that is wrong.
            if (reader == readers.end())
                Fail(static_cast<int>(key.source().begin.line), name, "unknown key");
            reader->second(value, name);
        }
    }

    const toml::table& Table(const toml::node& value, const std::string& key) const
    {
        if (!value.is_table())
            Fail(LineOf(value), key, "expected a table");
        return *value.as_table();
    }

    std::string Text(const toml::node& value, const std::string& key) const
    {
        if (!value.is_string())
            Fail(LineOf(value), key, "expected a string");
        return value.as_string()->get();
    }

    // A name or a parameter text: bytes in the program.
    std::string Latin1(const toml::node& value, const std::string& key) const
    {
        std::string latin1;
        // TOML strings are UTF-8, where U+00E9 is the two bytes C3 A9; in Latin-1 it is the single
        // byte E9.
        if (!Utf8ToLatin1(Text(value, key), latin1))
            Fail(LineOf(value), key, "holds a character past U+00FF, which a unit cannot hold");
        return latin1;
    }

    std::string Identifier(const toml::node& value, const std::string& key) const
    {
        std::string name = Text(value, key);
        // The name goes into the unit as it stands, so length, syntax and reserved words are all
        // checked here, where the line is still known.
        if (name.size() > MaxRoutineIdentifier || !IsIdentifierSyntax(name) || IsReservedWord(name))
            Fail(LineOf(value), key, "\"" + name + "\" is no Pascal identifier of at most " +
                                         std::to_string(MaxRoutineIdentifier) + " characters");
        return name;
    }

    bool Flag(const toml::node& value, const std::string& key) const
    {
        if (!value.is_boolean())
            Fail(LineOf(value), key, "expected true or false");
        return value.as_boolean()->get();
    }

    // The match is exact, case included. The list for the message grows while the choices are
    // tried: for win32 and win64 it ends as "win32", "win64", each in quotes.
    std::string Choice(const toml::node& value, const std::string& key,
                       const std::vector<std::string>& choices) const
    {
        std::string text = Text(value, key);
        std::string listed;
        for (const std::string& choice : choices) {
            if (text == choice)
                return text;
            listed += (listed.empty() ? "\"" : ", \"") + choice + "\"";
        }
        Fail(LineOf(value), key, "expected one of " + listed + ", found \"" + text + "\"");
    }

    std::vector<std::string> Texts(const toml::node& value, const std::string& key) const
    {
        if (!value.is_array())
            Fail(LineOf(value), key, "expected an array of strings");
        std::vector<std::string> texts;
        // Each item is checked as a node of its own, so one that is no string is reported at its
        // own line. An empty array gives an empty list.
        for (const toml::node& item : *value.as_array())
            texts.push_back(Text(item, key));
        return texts;
    }

    std::string Path(const toml::node& value, const std::string& key) const
    {
        std::string path = Text(value, key);
        // Refused before joining, since a folder joined with an empty path gives the folder
        // itself, which would then pass for a file.
        if (path.empty())
            Fail(LineOf(value), key, "the path is empty");
        return Joined(path);
    }

    std::vector<std::string> Paths(const toml::node& value, const std::string& key) const
    {
        std::vector<std::string> paths = Texts(value, key);
        for (std::string& path : paths) {
            // Only the strings are left at this point, so the message gives the line of the array,
            // not of the item.
            if (path.empty())
                Fail(LineOf(value), key, "a path is empty");
            path = Joined(path);
        }
        return paths;
    }

private:
    // With the file at /fuzz/project/lib.vintrel, "../inc/a.h" becomes "/fuzz/inc/a.h". The ".."
    // is resolved in the text alone, without looking at the disk, so the path need not exist.
    // Absolute paths come back exactly as given.
    std::string Joined(const std::string& path) const
    {
        const std::filesystem::path given(path);
        if (given.is_absolute() || folder_.empty())
            return path;
        return (folder_ / given).lexically_normal().generic_string();
    }

    std::string path_;
    std::filesystem::path folder_;
};

// A machine's table; its DLL goes to `dll`, with its place.
void ReadMachine(BindingReader& reader, const toml::node& value, const std::string& key, MachineBinding& machine,
                 std::string& dll, BindingPlace& dllPlace)
{
    const std::string prefix = key + ".";
    reader.ReadKeys(reader.Table(value, key), prefix, {
        {"dll", [&](const toml::node& v, const std::string& k) {
             // Goes to the caller's variable and not into the binding, because whether this DLL is
             // opened first depends on the other machine's table and on "first".
             dll = reader.Path(v, k);
             dllPlace = {LineOf(v), k};
         }},
        {"include", [&](const toml::node& v, const std::string& k) {
             machine.include = reader.Paths(v, k);
         }},
        {"defines", [&](const toml::node& v, const std::string& k) {
             machine.defines = reader.Texts(v, k);
         }},
        {"header", [&](const toml::node& v, const std::string& k) {
             machine.header = reader.Path(v, k);
             machine.headerPlace = {LineOf(v), k};
         }},
    });
}

void ReadHeaderTable(BindingReader& reader, const toml::node& value, const std::string& key, Binding& binding)
{
    reader.ReadKeys(reader.Table(value, key), key + ".", {
        {"files", [&](const toml::node& v, const std::string& k) {
             // Appended as headers in the order of the array, which is the order they are applied
             // in.
             for (std::string& path : reader.Paths(v, k))
                 binding.sources.push_back({true, std::move(path)});
         }},
        {"include", [&](const toml::node& v, const std::string& k) { binding.include = reader.Paths(v, k); }},
        {"defines", [&](const toml::node& v, const std::string& k) { binding.defines = reader.Texts(v, k); }},
    });
}

// Everything here is read as plain text: allow_headers and block_headers hold patterns for file
// names, so they must not be joined to the folder as paths are.
void ReadExports(BindingReader& reader, const toml::node& value, const std::string& key, Binding& binding)
{
    reader.ReadKeys(reader.Table(value, key), key + ".", {
        {"allow", [&](const toml::node& v, const std::string& k) { binding.allow = reader.Texts(v, k); }},
        {"block", [&](const toml::node& v, const std::string& k) { binding.block = reader.Texts(v, k); }},
        {"allow_headers", [&](const toml::node& v, const std::string& k) { binding.allowHeaders = reader.Texts(v, k); }},
        {"block_headers", [&](const toml::node& v, const std::string& k) { binding.blockHeaders = reader.Texts(v, k); }},
    });
}

void ReadParameters(BindingReader& reader, const toml::node& value, const std::string& key, RoutineBinding& routine)
{
    // The keys are the parameters' own names, so there is no fixed set to check them against; only
    // the table under each name goes through ReadKeys. The parameters arrive sorted by name, not
    // in the order of the file.
    for (const auto& [name, parameterValue] : reader.Table(value, key)) {
        const std::string parameterKey = key + "." + std::string(name.str());
        RoutineBinding::Parameter parameter;
        parameter.mode.name = std::string(name.str());
        parameter.place = {static_cast<int>(name.source().begin.line), parameterKey};
        reader.ReadKeys(reader.Table(parameterValue, parameterKey), parameterKey + ".", {
            {"mode", [&](const toml::node& v, const std::string& k) {
                 parameter.mode.mode = reader.Choice(v, k, ParameterModeWords);
             }},
            {"type", [&](const toml::node& v, const std::string& k) { parameter.mode.type = reader.Latin1(v, k); }},
        });
        // Checked after the table is read, since a missing key calls no reader. The type may be
        // left out, the mode may not.
        if (parameter.mode.mode.empty())
            reader.Fail(parameter.place.line, parameterKey, "gives no mode");
        routine.parameters.push_back(std::move(parameter));
    }
}

const std::vector<std::string> Kinds = {std::string(KindFunction), std::string(KindProcedure),
                                        std::string(KindComment), std::string(KindIgnore)};

void ReadRoutines(BindingReader& reader, const toml::node& value, const std::string& key, Binding& binding)
{
    for (const auto& [name, routineValue] : reader.Table(value, key)) {
        const std::string routineKey = key + "." + std::string(name.str());
        RoutineBinding routine;
        // The export name must be converted before the routine's keys are read, because the reader
        // of "name" uses it as the key in ChosenIdentifiers.
        if (!Utf8ToLatin1(name.str(), routine.exportName))
            reader.Fail(static_cast<int>(name.source().begin.line), routineKey,
                        "holds a character past U+00FF, which no export name holds");
        routine.place = {static_cast<int>(name.source().begin.line), routineKey};
        reader.ReadKeys(reader.Table(routineValue, routineKey), routineKey + ".", {
            {"kind", [&](const toml::node& v, const std::string& k) {
                 routine.kind = reader.Choice(v, k, Kinds);
                 // Marks the kind as given, so that an untouched one does not replace what the
                 // DLL, units or headers say.
                 routine.hasKind = true;
             }},
            {"name", [&](const toml::node& v, const std::string& k) {
                 routine.pascalName = reader.Identifier(v, k);
                 // The chosen name is stored twice, in the routine and in the options' map by
                 // export name; a change to one must be made to the other.
                 binding.options.ChosenIdentifiers[routine.exportName] = routine.pascalName;
             }},
            {"parms", [&](const toml::node& v, const std::string& k) {
                 routine.parms = reader.Latin1(v, k);
                 // Set even for an empty text, which is then still a choice of the user.
                 routine.hasParms = true;
             }},
            {"parameters", [&](const toml::node& v, const std::string& k) { ReadParameters(reader, v, k, routine); }},
        });
        binding.routines.push_back(std::move(routine));
    }
}

// The DLL opened first is `first`'s, by default win64's where both are given.
void PlaceDLLs(const BindingReader& reader, Binding& binding, const std::array<std::string, 2>& dlls,
               const std::array<BindingPlace, 2>& places, int firstLine)
{
    // Needs the whole file read, so no single line can be named in the message.
    if (dlls[0].empty() && dlls[1].empty())
        throw Exception(binding.file + ": names no DLL: give win32.dll or win64.dll");
    // With only win32.dll given this picks win32; with win64.dll or both it picks win64.
    if (binding.first.empty())
        binding.first = dlls[1].empty() ? "win32" : "win64";
    // Index 0 is win32 and 1 is win64, as in the arrays filled by ReadBindingText; 1 - first is
    // then the other machine.
    const std::size_t first = binding.first == "win32" ? 0 : 1;
    // Reached only when the file itself gives "first", as the default above picks a DLL that is
    // there. So firstLine holds a real line here.
    if (dlls[first].empty())
        reader.Fail(firstLine, "first", binding.first + ".dll is not given");
    binding.dll = dlls[first];
    binding.dllPlace = places[first];
    // Stays empty when the file names one DLL only.
    binding.other = dlls[1 - first];
    binding.otherPlace = places[1 - first];
}

}  // namespace

Binding ReadBindingFile(const std::string& path)
{
    return ReadBindingText(ReadWholeFile(path), path);
}

Binding ReadBindingText(const std::string& text, const std::string& path)
{
    // Runs ahead of the parser, which gets the text this returns and not the original. A non-null
    // error is the sign of a refusal.
    const AsciiToml ascii = AsciiTomlText(text);
    if (ascii.error != nullptr)
        throw Exception(path + ":" + std::to_string(ascii.errorLine) + ": " + ascii.error);
    toml::table document;
    try {
        document = toml::parse(ascii.text, path);
    } catch (const toml::parse_error& error) {
        // The parser's own exception is turned into ours, so callers need to catch only
        // vintrel::Exception for a malformed text.
        throw Exception(path + ":" + std::to_string(error.source().begin.line) + ": " +
                        std::string(error.description()));
    }
    BindingReader reader(path);
    Binding binding;
    binding.file = path;
    // Stays 0 unless the file has the key "first".
    int firstLine = 0;
    std::vector<std::string> reads;
    std::array<std::string, 2> dlls;  // win32's, win64's
    std::array<BindingPlace, 2> dllPlaces;
    // Makes a reader for one true-or-false key. It keeps a reference to the flag, which must
    // outlive the ReadKeys call; the flags used below are part of binding and do.
    const auto set = [&reader](bool& flag) {
        return [&reader, &flag](const toml::node& v, const std::string& k) { flag = reader.Flag(v, k); };
    };
    // A key left out calls no reader, so its field keeps the default from Binding.
    reader.ReadKeys(document, "", {
        {"unit", [&](const toml::node& v, const std::string& k) { binding.unit = reader.Latin1(v, k); }},
        {"output", [&](const toml::node& v, const std::string& k) { binding.output = reader.Path(v, k); }},
        {"form", [&](const toml::node& v, const std::string& k) {
             binding.options.UseExternal = reader.Choice(v, k, {"external", "loader"}) == "external";
         }},
        {"index", set(binding.options.UseIndex)},
        {"stdcall", set(binding.options.UseStdCall)},
        {"fpc", set(binding.options.UseFpcMode)},
        {"first", [&](const toml::node& v, const std::string& k) {
             binding.first = reader.Choice(v, k, {"win32", "win64"});
             firstLine = LineOf(v);
         }},
        {"read", [&](const toml::node& v, const std::string& k) { reads = reader.Paths(v, k); }},
        {"decls", [&](const toml::node& v, const std::string& k) { binding.decls = reader.Path(v, k); }},
        {"uses", [&](const toml::node& v, const std::string& k) {
             binding.uses = reader.Paths(v, k);
             binding.usesPlace = {LineOf(v), k};
         }},
        {"doc", [&](const toml::node& v, const std::string& k) {
             binding.doc = reader.Choice(v, k, {"plain", "xml", "none"});
             // The result is dereferenced unchecked, so a word added to the choices above must be
             // known to DocFormNamed as well.
             binding.options.Doc = *DocFormNamed(binding.doc);
         }},
        {"win32", [&](const toml::node& v, const std::string& k) {
             ReadMachine(reader, v, k, binding.win32, dlls[0], dllPlaces[0]);
         }},
        {"win64", [&](const toml::node& v, const std::string& k) {
             ReadMachine(reader, v, k, binding.win64, dlls[1], dllPlaces[1]);
         }},
        {"header", [&](const toml::node& v, const std::string& k) { ReadHeaderTable(reader, v, k, binding); }},
        {"exports", [&](const toml::node& v, const std::string& k) { ReadExports(reader, v, k, binding); }},
        {"routines", [&](const toml::node& v, const std::string& k) { ReadRoutines(reader, v, k, binding); }},
    });
    // Units read go before the headers, as a command line that reads them first.
    std::vector<UnitSource> sources;
    // The header files are already in binding.sources by now. With "read" giving a.pas and the
    // header table x.h and y.h, the list becomes a.pas, x.h, y.h.
    for (std::string& unit : reads)
        sources.push_back({false, std::move(unit)});
    sources.insert(sources.end(), binding.sources.begin(), binding.sources.end());
    binding.sources = std::move(sources);
    // Machines' headers alone stand where [header] files would.
    const bool anyHeader = std::any_of(binding.sources.begin(), binding.sources.end(),
                                       [](const UnitSource& source) { return source.header; });
    // Adds at most one header, win64's if it has one and otherwise win32's, and only if the header
    // table gave no files. The break keeps the second machine's header from being listed as a
    // further common one.
    for (const MachineBinding* machine : {&binding.win64, &binding.win32})
        if (!anyHeader && !machine->header.empty()) {
            binding.sources.push_back({true, machine->header});
            break;
        }
    // Comes last because it needs both machines' DLLs and "first", which the sorted keys deliver
    // at different times.
    PlaceDLLs(reader, binding, dlls, dllPlaces, firstLine);
    return binding;
}

}  // namespace vintrel
