#include "reader/macro_routine_reader.h"

#include <unordered_map>

#include "reader/line_reader.h"

namespace vintrel {

namespace {

// Build breaks a long line after a "," or ";" with a line end and one blank.
void JoinContinuation(std::string& line, const std::string& continuation)
{
    line.append(continuation, continuation.empty() ? 0 : 1);
}

// The lines up to the next empty one, each heading with its continuation
// lines (they start with a blank) joined to it.
std::vector<std::string> Headings(LineReader& lines)
{
    std::vector<std::string> headings;
    for (std::string line = lines.ReadLine(); !line.empty(); line = lines.ReadLine()) {
        if (line[0] == ' ' && !headings.empty())
            JoinContinuation(headings.back(), line);
        else
            headings.push_back(line);
    }
    return headings;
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

}  // namespace

std::vector<PascalRoutine> ReadMacroRoutines(const std::string& fileName)
{
    LineReader lines(fileName);
    std::vector<PascalRoutine> routines;
    while (!lines.AtEnd() && lines.ReadLine() != MacroRoutinesComment) {
    }
    for (std::string& heading : Headings(lines)) {
        std::string name = NameOf(heading);
        routines.push_back({std::move(name), std::move(heading), {}});
    }
    if (routines.empty())
        return routines;
    while (!lines.AtEnd() && lines.ReadLine() != MacroRoutinesComment) {
    }
    std::unordered_map<std::string, PascalRoutine*> byName;
    for (PascalRoutine& routine : routines)
        byName.emplace(routine.name, &routine);
    for (std::string line = lines.ReadLine(); !line.empty() && !lines.AtEnd(); line = lines.ReadLine()) {
        std::vector<std::string> body = Body(lines);
        if (const auto routine = byName.find(NameOf(line)); routine != byName.end())
            routine->second->body = std::move(body);
        lines.ReadLine();  // the empty line after the body
    }
    std::erase_if(routines, [](const PascalRoutine& routine) { return routine.body.empty(); });
    return routines;
}

}  // namespace vintrel
