#include "reader/macro_routine_reader.h"

#include <optional>
#include <unordered_map>

#include "reader/line_reader.h"

namespace vintrel {

namespace {

// Build breaks a long line after a "," or ";" with a line end and one blank.
void JoinContinuation(std::string& line, const std::string& continuation)
{
    line.append(continuation, continuation.empty() ? 0 : 1);
}

// Which machine's branch the lines read stand in, from the directive lines
// a unit for both machines writes; none outside a branch.
class MachineBranch {
public:
    // Whether `line` is such a directive, which it then follows.
    bool Follow(const std::string& line)
    {
        if (line == Win64Condition) {
            machine_ = Win64;
        } else if (line == Win32Condition || (line == "{$ELSE}" && machine_ == Win64)) {
            machine_ = Win32;
        } else if (line == "{$IFEND}" && machine_) {
            machine_.reset();
        } else {
            return false;
        }
        return true;
    }
    std::optional<WindowsMachine> Machine() const { return machine_; }

private:
    std::optional<WindowsMachine> machine_;
};

// The routines of the headings up to the next empty line, each heading with
// its continuation lines (they start with a blank) joined to it, each of the
// machine whose branch it stands in.
std::vector<PascalRoutine> Headings(LineReader& lines)
{
    std::vector<PascalRoutine> routines;
    MachineBranch branch;
    for (std::string line = lines.ReadLine(); !line.empty(); line = lines.ReadLine()) {
        if (branch.Follow(line))
            continue;
        if (line[0] == ' ' && !routines.empty())
            JoinContinuation(routines.back().heading, line);
        else
            routines.push_back({{}, line, {}, branch.Machine()});
    }
    return routines;
}

// After "Function NAME;": " begin", the call line, maybe broken, " end;".
std::vector<std::string> Body(LineReader& lines)
{
    std::vector<std::string> body = {lines.ReadLine(), lines.ReadLine()};
    for (std::string line = lines.ReadLine(); line != " end;" && !lines.AtEnd(); line = lines.ReadLine())
        JoinContinuation(body.back(), line);
    body.push_back(" end;");
    return body;
}

std::string NameOf(const std::string& heading)
{
    const std::size_t start = heading.find(' ') + 1;
    return heading.substr(start, heading.find_first_of("(:;", start) - start);
}

using RoutinesByName = std::unordered_map<std::string, std::vector<PascalRoutine*>>;

// Gives the body to the routines of its name: the one of the body's machine
// where the body stands in a branch and the name is one of twins, else every
// one of that name (a body written once for twins).
void TakeBody(const RoutinesByName& routines, const std::string& name, std::optional<WindowsMachine> machine,
              const std::vector<std::string>& body)
{
    const auto named = routines.find(name);
    if (named == routines.end())
        return;
    const bool ofOneTwin = machine && named->second.size() > 1;
    for (PascalRoutine* routine : named->second) {
        if (!ofOneTwin || routine->machine == machine)
            routine->body = body;
    }
}

}  // namespace

std::vector<PascalRoutine> ReadMacroRoutines(const std::string& fileName)
{
    LineReader lines(fileName);
    while (!lines.AtEnd() && lines.ReadLine() != MacroRoutinesComment) {
    }
    std::vector<PascalRoutine> routines = Headings(lines);
    for (PascalRoutine& routine : routines)
        routine.name = NameOf(routine.heading);
    if (routines.empty())
        return routines;
    while (!lines.AtEnd() && lines.ReadLine() != MacroRoutinesComment) {
    }
    // Each routine, or branch of routines, ends at an empty line; the next
    // empty line ends them all.
    RoutinesByName byName;
    for (PascalRoutine& routine : routines)
        byName[routine.name].push_back(&routine);
    MachineBranch branch;
    bool afterRoutine = false;
    for (std::string line = lines.ReadLine(); !lines.AtEnd(); line = lines.ReadLine()) {
        if (branch.Follow(line))
            continue;
        if (line.empty() && !afterRoutine)
            break;
        afterRoutine = !line.empty();
        if (afterRoutine)
            TakeBody(byName, NameOf(line), branch.Machine(), Body(lines));
    }
    std::erase_if(routines, [](const PascalRoutine& routine) { return routine.body.empty(); });
    return routines;
}

}  // namespace vintrel
