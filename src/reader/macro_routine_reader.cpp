#include "reader/macro_routine_reader.h"

#include <algorithm>
#include <optional>

#include "table/kinds.h"
#include "table/machine_pair.h"

namespace vintrel {

namespace {

bool IsChar(std::string_view token, char c)
{
    return token.size() == 1 && token[0] == c;
}

bool IsWord(std::string_view token)
{
    const char c = token.empty() ? '\0' : token[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The keyword as the generator spells it, or nothing for another token.
std::string_view HeadingKind(std::string_view token)
{
    if (IsKeyword(token, "PROCEDURE"))
        return KindProcedure;
    return IsKeyword(token, "FUNCTION") ? KindFunction : std::string_view();
}

bool HasComment(const SourceTokenizer& source)
{
    return source.Comments().find(MacroRoutinesComment) != std::string::npos;
}

// Tokens joined as the generator writes them: two words with a blank, and a
// blank after each ",", and in a parameter list after each ":" and ";".
class TokenText {
public:
    explicit TokenText(bool parameterList = false) : parameterList_(parameterList) {}

    void Add(std::string_view token)
    {
        const bool blank = (IsWord(previous_) && IsWord(token)) || previous_ == "," ||
                           (parameterList_ && (previous_ == ":" || previous_ == ";"));
        if (blank)
            text_ += ' ';
        text_ += token;
        previous_ = text_.substr(text_.size() - token.size());
    }

    std::string Take() { return std::move(text_); }

private:
    bool parameterList_;
    std::string text_;
    std::string previous_;
};

}  // namespace

void MacroRoutineReader::MachineBranch::Follow(std::string_view comments)
{
    for (std::size_t at = comments.find("{$"); at != std::string_view::npos; at = comments.find("{$", at + 2)) {
        const std::string_view directive = comments.substr(at);
        if (directive.starts_with(Win64Condition))
            machine_ = Win64;
        else if (directive.starts_with(Win32Condition) || (directive.starts_with("{$ELSE}") && machine_ == Win64))
            machine_ = Win32;
        else if (directive.starts_with("{$IFEND}"))
            machine_.reset();
    }
}

bool MacroRoutineReader::ReadHeadings()
{
    while (!HeadingKind(source_.Token()).empty()) {
        if (!ReadHeading())
            return false;
    }
    return true;
}

// "Function NAME(a: T; b: U):R;": each part taken token by token, so that
// the generator's spacing comes back from any the file has.
bool MacroRoutineReader::ReadHeading()
{
    branch_.Follow(source_.Comments());
    PascalRoutine routine;
    routine.machine = branch_.Machine();
    routine.heading = std::string(HeadingKind(source_.Token())) + " ";
    if (!Next())
        return false;
    routine.name = source_.Token();
    routine.heading += routine.name;
    if (!Next())
        return false;
    if (IsChar(source_.Token(), '(')) {
        TokenText parameters(true);
        int depth = 0;
        do {
            depth += IsChar(source_.Token(), '(') ? 1 : IsChar(source_.Token(), ')') ? -1 : 0;
            parameters.Add(source_.Token());
            if (!Next())
                return false;
        } while (depth > 0);
        routine.heading += parameters.Take();
    }
    TokenText rest;
    while (!IsChar(source_.Token(), ';')) {
        rest.Add(source_.Token());
        if (!Next())
            return false;
    }
    routine.heading += rest.Take() + ";";
    routines_.push_back(std::move(routine));
    return Next();
}

void MacroRoutineReader::ReadBodies()
{
    if (routines_.empty())
        return;
    branch_ = {};
    while (HeadingKind(source_.Token()).empty() || !HasComment(source_)) {
        if (!Next())
            return;
    }
    while (!HeadingKind(source_.Token()).empty() && ReadBody()) {
    }
}

// "Function NAME;", "begin", statements each ended by ";", "end;": each
// statement one line of the body, as the generator writes it.
bool MacroRoutineReader::ReadBody()
{
    branch_.Follow(source_.Comments());
    const std::optional<WindowsMachine> machine = branch_.Machine();
    if (!Next())
        return false;
    const std::string name(source_.Token());
    if (!Next() || !IsChar(source_.Token(), ';') || !Next() || !IsKeyword(source_.Token(), "BEGIN"))
        return false;
    std::vector<std::string> body = {" begin"};
    TokenText statement;
    while (Next() && !IsKeyword(source_.Token(), "END")) {
        if (!IsChar(source_.Token(), ';')) {
            statement.Add(source_.Token());
            continue;
        }
        statement.Add(";");
        body.push_back("  " + statement.Take());
        statement = TokenText();
    }
    if (!Next() || !IsChar(source_.Token(), ';'))
        return false;
    body.emplace_back(" end;");
    TakeBody(name, machine, body);
    return Next();
}

// Gives the body to the routines of its name that have none: the one of the
// body's machine where the body stands in a branch and the name is one of
// twins (a routine for each machine), else every one (a body written once
// for twins).
void MacroRoutineReader::TakeBody(const std::string& name, std::optional<WindowsMachine> machine,
                                  const std::vector<std::string>& body)
{
    const auto named = [&](const PascalRoutine& r) { return r.name == name && r.body.empty(); };
    const bool ofOneTwin = machine && std::count_if(routines_.begin(), routines_.end(), named) > 1;
    for (PascalRoutine& routine : routines_) {
        if (named(routine) && (!ofOneTwin || routine.machine == machine))
            routine.body = body;
    }
}

std::vector<PascalRoutine> MacroRoutineReader::Routines() const
{
    std::vector<PascalRoutine> routines;
    std::copy_if(routines_.begin(), routines_.end(), std::back_inserter(routines),
                 [](const PascalRoutine& routine) { return !routine.body.empty(); });
    return routines;
}

std::vector<std::string> MacroRoutineReader::Unread() const
{
    std::vector<std::string> names;
    for (const PascalRoutine& routine : routines_) {
        if (routine.body.empty())
            names.push_back(routine.name);
    }
    return names;
}

}  // namespace vintrel
