// The page's binding files: opened with the files they name given beside
// them, saved with the page's own work.
#include <algorithm>
#include <cstdint>

#include "binding/binding_file.h"
#include "binding/binding_paths.h"
#include "binding/binding_workspace.h"
#include "binding/work_overrides.h"
#include "core/exception.h"
#include "scanner/pe_layout.h"
#include "table/load_dll.h"
#include "web/page_session.h"

namespace vintrel::web {

namespace {

// A DLL's Machine field, 0 for bytes too short to hold one.
std::uint16_t MachineOf(std::string_view bytes)
{
    // Reads a little-endian number: the bytes 64 86 (hex) give 0x8664. The cast to unsigned char
    // keeps a byte such as 0x86 from being sign-extended over the higher bits. The caller has to
    // check the length first.
    const auto at = [&bytes](std::size_t offset, std::size_t size) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
        return value;
    };
    // The field is found in two steps: four bytes at this fixed position tell where the PE header
    // starts, and the Machine field lies kMachine bytes further on.
    const auto header = static_cast<std::size_t>(pe::kPeHeaderPosition);
    if (bytes.size() < header + 4)
        return 0;
    const std::size_t machine = std::size_t{at(header, 4)} + static_cast<std::size_t>(pe::kMachine);
    return bytes.size() < machine + 2 ? 0 : static_cast<std::uint16_t>(at(machine, 2));
}

// Puts the file a binding names at `path` in the page's files, taken from
// those the user gave by its name; of two of one name, the one for `machine`.
void PlaceNamedFile(const std::string& path, const std::vector<PageSession::NamedFile>& files,
                    const Binding& binding, std::uint16_t machine = 0)
{
    // Only the bare name is compared, and exactly, so letter case counts; the folders in `path`
    // play no part in the search.
    const std::string name = FileNamePart(path);
    const PageSession::NamedFile* found = nullptr;
    for (const PageSession::NamedFile& file : files) {
        if (file.name != name)
            continue;
        // The first file of the name is taken whatever its machine, and a later one replaces it
        // only when its machine fits. Given a 32-bit and then a 64-bit a.dll, a search for the
        // 64-bit one ends on the second; in the other order the first stays.
        if (!found || MachineOf(file.bytes) == machine)
            found = &file;
    }
    if (!found) {
        // The message shows the path relative to the binding file's folder: /w/app naming
        // /w/lib/a.dll gives "app names lib/a.dll: give a.dll with it".
        const std::filesystem::path folder = std::filesystem::path(binding.file).parent_path();
        throw Exception(FileNamePart(binding.file) + " names " +
                        std::filesystem::path(path).lexically_relative(folder).generic_string() + ": give " + name +
                        " with it");
    }
    // Written under the full path the binding names, not the bare name it was found by, so that
    // reading the binding's paths finds it.
    PageFiles::Write(path, found->bytes);
}

// Throws at the first file that was not given; the files placed before it stay written.
void PlaceNamedFiles(const Binding& binding, const std::vector<PageSession::NamedFile>& files)
{
    const auto machineOf = [](const std::string& key) {
        return key == "win32" ? pe::kMachineI386 : pe::kMachineAmd64;
    };
    // `first` tells which machine `dll` is for, and the other DLL gets the opposite one: "win32"
    // looks for an I386 `dll` and an AMD64 `other`. This matters when both have the same file
    // name.
    PlaceNamedFile(binding.dll, files, binding, machineOf(binding.first));
    if (!binding.other.empty())
        PlaceNamedFile(binding.other, files, binding, machineOf(binding.first == "win32" ? "win64" : "win32"));
    // Headers are not asked for, since the page only names them.
    for (const UnitSource& source : binding.sources)
        if (!source.header)
            PlaceNamedFile(source.path, files, binding);
    for (const std::string& unit : binding.uses)
        PlaceNamedFile(unit, files, binding);
    if (!binding.decls.empty())
        PlaceNamedFile(binding.decls, files, binding);
}

bool HasHeaders(const Binding& binding)
{
    return std::any_of(binding.sources.begin(), binding.sources.end(),
                       [](const UnitSource& source) { return source.header; });
}

// Parameter modes apply to the header's texts, which the page does not have:
// with headers, the page's table is made without them, and they are kept.
Binding AsThePageApplies(const Binding& binding)
{
    // Works on a copy, so the caller's binding still has the modes to write back later.
    Binding applied = binding;
    if (HasHeaders(binding))
        for (RoutineBinding& routine : applied.routines)
            routine.parameters.clear();
    return applied;
}

// Headers are the window's and vintrel-cli's: the page only names them.
HeaderImport NameHeaders(std::vector<std::string>& names)
{
    // The returned function holds a reference to `names`, which must therefore outlive it. It
    // leaves the workspace as it is.
    return [&names](Workspace&, const std::string& header, const Binding&) {
        names.push_back(FileNamePart(header));
    };
}

std::string KeptHeadersNotice(const std::vector<std::string>& headers, const Binding& binding)
{
    std::string names;
    for (const std::string& header : headers)
        names += (names.empty() ? "" : ", ") + header;
    std::string modes;
    for (const RoutineBinding& routine : binding.routines)
        if (!routine.parameters.empty())
            modes += (modes.empty() ? "" : ", ") + routine.exportName;
    // With the one header a.h and modes for f and g, the text ends "fills the rows from it, and
    // applies the parameter modes of f, g."
    std::string notice = "The page cannot read C headers: " + names + " kept in " + FileNamePart(binding.file) +
                         " as it is; the window or vintrel-cli fills the rows from " +
                         (headers.size() == 1 ? "it" : "them");
    if (!modes.empty())
        notice += ", and applies the parameter modes of " + modes;
    return notice + ".";
}

// The earlier file's parameter modes, kept for the rows whose text the user left.
void KeepParameterModes(std::vector<RoutineBinding>& overrides, const Binding& binding)
{
    // Without headers AsThePageApplies held no modes back, so there is nothing to restore.
    if (!HasHeaders(binding))
        return;
    // `overrides` must not be the binding's own routine list, because the loop may append to it.
    for (const RoutineBinding& routine : binding.routines) {
        if (routine.parameters.empty())
            continue;
        const auto entry = std::find_if(overrides.begin(), overrides.end(), [&routine](const RoutineBinding& e) {
            return e.exportName == routine.exportName;
        });
        // A row without an override gets an entry with just its names and modes. An existing entry
        // takes the modes only if it has no parameter text of its own, as that text replaces what
        // the modes applied to.
        if (entry == overrides.end()) {
            RoutineBinding kept;
            kept.exportName = routine.exportName;
            kept.pascalName = routine.pascalName;
            kept.parameters = routine.parameters;
            overrides.push_back(std::move(kept));
        } else if (!entry->hasParms) {
            entry->parameters = routine.parameters;
        }
    }
}

}  // namespace

void PageSession::OpenBinding(const std::string& fileName, std::string_view text, const std::vector<NamedFile>& files,
                              const NoticeCallback& notice)
{
    const std::filesystem::path folder = files_.NewFolder();
    const std::filesystem::path path = folder / std::filesystem::path(FileNamePart(fileName)).filename();
    PageFiles::Write(path, text);
    const Binding binding = ReadBindingFile(path.string());
    PlaceNamedFiles(binding, files);
    // Both lists are filled by callbacks while MakeWorkspace runs. The notices are held until the
    // new state is in place, so an open that fails there reports none of them.
    std::vector<std::string> headers;
    std::vector<std::string> notices;
    Workspace made = MakeWorkspace(AsThePageApplies(binding), NameHeaders(headers),
                                   [&notices](const std::string& line) { notices.push_back(line); });
    // The steps that read the binding and make its workspace come before this line, so if one
    // throws, the earlier workspace, paths and binding stay in use.
    workspace_ = std::move(made);
    // The unit text was built from the workspace just replaced.
    unit_.clear();
    folder_ = folder;
    dllPath_ = binding.dll;
    otherPath_ = binding.other;
    sources_ = binding.sources;
    // The full binding is kept, not the reduced one the table was made from, so BindingText can
    // still find the parameter modes.
    binding_ = binding;
    for (const std::string& line : notices)
        notice(line);
    if (!headers.empty())
        notice(KeptHeadersNotice(headers, binding));
}

std::optional<UnitOptions> PageSession::BindingOptions() const
{
    if (!binding_)
        return std::nullopt;
    return binding_->options;
}

std::string PageSession::BindingText(const std::string& fileName, const UnitOptions& options) const
{
    if (dllPath_.empty())
        throw Exception("Open a DLL first: a binding file records what its unit is made from");
    // The path only says where the file would lie, as a base for the relative paths; the text is
    // returned, not written there.
    const std::string path = (folder_ / std::filesystem::path(FileNamePart(fileName)).filename()).string();
    Binding binding = BindingOfWork(binding_, path, workspace_, dllPath_, otherPath_, sources_);
    // The caller's options replace the whole struct, so these two settings are set aside and put
    // back from the binding.
    const DocForm doc = binding.options.Doc;
    auto chosen = binding.options.ChosenIdentifiers;
    binding.options = options;
    binding.options.Doc = doc;
    binding.options.ChosenIdentifiers = std::move(chosen);
    if (binding.output.empty())
        binding.output = (folder_ / (UnitName() + ".pas")).string();
    std::vector<std::string> headers;
    // The work is compared with the same reduced binding that opening used, so modes the page
    // never applied do not count as the user's edits. The header names gathered here are not
    // needed.
    binding.routines = OverridesOfWork(AsThePageApplies(binding), workspace_.Procs, NameHeaders(headers));
    // Has to follow the line above, which replaces the routine list; without an opened binding an
    // empty one is passed and nothing is added.
    KeepParameterModes(binding.routines, binding_.value_or(Binding{}));
    // Done last, because the steps before it work with the paths as they stand in the page's
    // files.
    MakePathsRelativeTo(binding, path);
    return BindingFileText(binding, path);
}

}  // namespace vintrel::web
