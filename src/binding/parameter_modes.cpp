/*
 * Rewrites a routine's Pascal parameter text so that chosen parameters become var, const or out
 * references. WithParameterModes cuts the list into groups, ApplyMode changes those groups once
 * for each mode, and GroupText writes them back. For a reference, ObjectType asks PointedType what
 * the parameter's pointer type points to: PointedType reads a "^" in the type itself, then the
 * table of number pointers, then the header's one-line declarations. A mode that cannot be applied
 * throws, so the caller gets no half-changed text.
 */
#include "binding/parameter_modes.h"

#include <algorithm>
#include <optional>

#include "core/exception.h"
#include "table/latin1_case.h"

namespace vintrel {

namespace {

std::string Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // Text of blanks alone ends here, since substr would throw on a start of npos.
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// One group of a parameter list: "var a, b: T = 0".
struct ParameterGroup {
    std::string modifier;  // var, const, out, constref or empty
    std::vector<std::string> names;
    std::string type;      // with its default value, if any
};

ParameterGroup ParseGroup(const std::string& text)
{
    ParameterGroup group;
    std::string rest = Trimmed(text);
    for (const char* modifier : {"var", "const", "out", "constref"}) {
        const std::size_t length = std::string_view(modifier).size();
        // The blank after the word is part of the test: a parameter named `variable` is not read
        // as var, and "const" does not match "constref", where an "r" follows. The size test comes
        // first so that rest[length] exists.
        if (rest.size() > length && EqualFolded(std::string_view(rest).substr(0, length), modifier) &&
            (rest[length] == ' ' || rest[length] == '\t')) {
            group.modifier = rest.substr(0, length);
            rest = Trimmed(std::string_view(rest).substr(length));
            break;
        }
    }
    const std::size_t colon = rest.find(':');
    // Without a colon the count is npos and the whole rest is names, as in the untyped "const
    // Buf".
    const std::string names = rest.substr(0, colon);
    group.type = colon == std::string::npos ? std::string() : Trimmed(std::string_view(rest).substr(colon + 1));
    for (std::size_t start = 0;;) {
        const std::size_t comma = names.find(',', start);
        // After the last comma the count is npos - start, which still reaches past the end, so
        // substr takes all that is left. Even an empty text gives one name, an empty one.
        group.names.push_back(Trimmed(std::string_view(names).substr(start, comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return group;
}

std::string GroupText(const ParameterGroup& group)
{
    std::string text = group.modifier.empty() ? std::string() : group.modifier + " ";
    for (std::size_t i = 0; i < group.names.size(); ++i)
        text += (i == 0 ? "" : ", ") + group.names[i];
    return group.type.empty() ? text : text + ": " + group.type;
}

// The list between the opening "(" and its ")", split at the semicolons
// outside parentheses and brackets.
std::vector<std::string> SplitList(std::string_view list)
{
    std::vector<std::string> groups;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        depth += (c == '(' || c == '[') ? 1 : (c == ')' || c == ']') ? -1 : 0;
        if (c == ';' && depth == 0) {
            groups.emplace_back(list.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last group has no semicolon behind it. A blank tail adds no group, so "()" gives an
    // empty list.
    if (!Trimmed(list.substr(start)).empty())
        groups.emplace_back(list.substr(start));
    return groups;
}

// Where the parameter list's ")" stands, or npos.
std::size_t ListEnd(std::string_view parms)
{
    // The text must start with "(": with another first character the depth is still 0 there and
    // the result is 0, not npos.
    int depth = 0;
    for (std::size_t i = 0; i < parms.size(); ++i) {
        depth += parms[i] == '(' ? 1 : parms[i] == ')' ? -1 : 0;
        if (depth == 0)
            return i;
    }
    return std::string_view::npos;
}

// The System types that point to one number.
constexpr std::pair<std::string_view, std::string_view> NumberPointers[] = {
    {"PByte", "Byte"},         {"PShortInt", "ShortInt"}, {"PWord", "Word"},       {"PSmallInt", "SmallInt"},
    {"PCardinal", "Cardinal"}, {"PLongWord", "LongWord"}, {"PLongInt", "LongInt"}, {"PInteger", "Integer"},
    {"PInt64", "Int64"},       {"PUInt64", "UInt64"},     {"PSingle", "Single"},   {"PDouble", "Double"},
    {"PNativeInt", "NativeInt"}, {"PNativeUInt", "NativeUInt"}, {"PDWORD", "DWORD"},
};

// "^T" or "T = ^X;" of the header's types gives X.
std::optional<std::string> PointedType(const std::string& type, const HeaderBindings& bindings)
{
    if (type.starts_with("^"))
        return Trimmed(std::string_view(type).substr(1));
    // The table is asked before the header's types, so a header's own declaration of one of these
    // names is not looked at.
    for (const auto& [pointer, target] : NumberPointers)
        if (EqualFolded(type, pointer))
            return std::string(target);
    for (const PascalDeclaration& declaration : bindings.types) {
        // A declaration of several lines, such as a record, cannot be the "T = ^X;" form.
        if (!EqualFolded(declaration.name, type) || declaration.lines.size() != 1)
            continue;
        const std::string& line = declaration.lines.front();
        const std::size_t caret = line.find("= ^");
        // In "z_streamp = ^z_stream;" the caret variable is 10 and the size 22: the name starts at
        // 13 and has 22 - 10 - 4 = 8 characters, the 4 being "= ^" and the final ";".
        if (caret != std::string::npos && line.ends_with(";"))
            return Trimmed(std::string_view(line).substr(caret + 3, line.size() - caret - 4));
    }
    return std::nullopt;
}

// What one object the pointer type points to; throws where it is no such pointer.
std::string ObjectType(const std::string& parameter, const std::string& type, const HeaderBindings& bindings)
{
    // The type still carries its default value here, so "PInteger = nil" matches no pointer name
    // and is refused.
    const std::optional<std::string> target = PointedType(type, bindings);
    if (!target)
        throw Exception("parameter " + parameter + ": its type " + (type.empty() ? "(none)" : type) +
                        " is no pointer to one object");
    static constexpr std::string_view noObject[] = {"Pointer", "AnsiChar", "WideChar", "Char"};
    const bool untyped = std::any_of(std::begin(noObject), std::end(noObject),
                                     [&](std::string_view name) { return EqualFolded(*target, name); });
    // A target that is itself a pointer is refused too: "^PInteger" gives PInteger, for which
    // PointedType finds Integer.
    if (untyped || PointedType(*target, bindings))
        throw Exception("parameter " + parameter + ": its type " + type + " points to " + *target +
                        ", no one object that var, const or out could stand for");
    return *target;
}

// Changes the first parameter with the mode's name, ignoring case, and throws when no group holds
// it.
void ApplyMode(std::vector<ParameterGroup>& groups, const ParameterMode& mode, const HeaderBindings& bindings)
{
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::vector<std::string>& names = groups[g].names;
        const auto found = std::find_if(names.begin(), names.end(),
                                        [&](const std::string& name) { return EqualFolded(name, mode.name); });
        if (found == names.end())
            continue;
        // The parameter becomes a group of its own, the others keep theirs.
        ParameterGroup own{groups[g].modifier, {*found}, groups[g].type};
        // `own` has its copy of the name by now; the erase makes `found` invalid.
        names.erase(found);
        // Mode "pointer" keeps the modifier and type as they are. The others need a parameter
        // without a modifier, so a second var, const or out for the same name throws on the
        // modifier the first one set.
        if (mode.mode != "pointer") {
            if (!own.modifier.empty())
                throw Exception("parameter " + mode.name + ": it is " + own.modifier + " already");
            // Called even when the mode names its own type, because the check that the parameter
            // is a typed pointer is made in there.
            const std::string object = ObjectType(mode.name, own.type, bindings);
            own.type = mode.type.empty() ? object : mode.type;
            own.modifier = mode.mode;
        }
        // In the group's place when it held only this name, else after it.
        const auto at = groups.begin() + static_cast<std::ptrdiff_t>(g);
        if (names.empty())
            *at = std::move(own);
        else
            groups.insert(at + 1, std::move(own));
        // The insert may have moved the groups, which leaves `names` dangling, so the loop must
        // not go on.
        return;
    }
    throw Exception("parameter " + mode.name + ": the routine's text has no parameter of that name");
}

}  // namespace

std::string WithParameterModes(const std::string& parms, const std::vector<ParameterMode>& modes,
                               const HeaderBindings& bindings)
{
    // With no modes the text goes back untouched, its blanks included, and need not hold a list at
    // all.
    if (modes.empty())
        return parms;
    const std::string text = Trimmed(parms);
    const std::size_t end = text.starts_with("(") ? ListEnd(text) : std::string::npos;
    if (end == std::string::npos)
        throw Exception("parameter " + modes.front().name + ": the routine's text has no parameter list");
    std::vector<ParameterGroup> groups;
    for (const std::string& group : SplitList(std::string_view(text).substr(1, end - 1)))
        groups.push_back(ParseGroup(group));
    // Each mode works on the groups as the modes before it left them.
    for (const ParameterMode& mode : modes)
        ApplyMode(groups, mode, bindings);
    std::string list;
    for (const ParameterGroup& group : groups)
        list += (list.empty() ? "" : "; ") + GroupText(group);
    // What follows the ")" is kept: "(a: PInteger): LongInt" has `end` 12, and with `a` as var it
    // becomes "(var a: Integer): LongInt".
    return "(" + list + ")" + text.substr(end + 1);
}

}  // namespace vintrel
