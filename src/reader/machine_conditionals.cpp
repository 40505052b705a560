#include "reader/machine_conditionals.h"

#include <algorithm>
#include <string>

#include "table/latin1_case.h"

namespace vintrel {

namespace {

// The directive's text after "{$" in capitals and without blanks:
// "IFSIZEOF(POINTER)=8".
std::string Compact(std::string_view directive)
{
    std::string compact;
    for (const char c : directive) {
        if (c != ' ' && c != '\t')
            compact += c;
    }
    return UpperAscii(compact);
}

BranchOf Opened(const std::string& directive)
{
    if (directive == "IFDEFWIN64" || directive == "IFDEFCPUX64" || directive == "IFNDEFCPU386" ||
        directive == "IFSIZEOF(POINTER)=8")
        return BranchOf::Win64;
    if (directive == "IFDEFCPU386" || directive == "IFNDEFWIN64" || directive == "IFNDEFCPUX64" ||
        directive == "IFSIZEOF(POINTER)=4")
        return BranchOf::Win32;
    return BranchOf::Other;
}

}  // namespace

void MachineConditionals::Take(std::string_view comments)
{
    for (std::size_t at = comments.find("{$"); at != std::string_view::npos; at = comments.find("{$", at)) {
        const std::size_t end = comments.find('}', at);
        if (end == std::string_view::npos)
            return;
        // A directive after "//" on its line is commented out.
        const std::size_t lineStart = comments.rfind('\n', at);
        const std::size_t from = lineStart == std::string_view::npos ? 0 : lineStart + 1;
        if (comments.substr(from, at - from).find("//") == std::string_view::npos)
            TakeDirective(comments.substr(at + 2, end - at - 2));
        at = end;
    }
}

void MachineConditionals::TakeDirective(std::string_view text)
{
    const std::string directive = Compact(text);
    const bool closes = directive.starts_with("ENDIF") || directive.starts_with("IFEND");
    if (directive.starts_with("IF") && !closes)
        open_.push_back(Opened(directive));
    else if (open_.empty())
        return;
    else if (closes)
        open_.pop_back();
    else if (directive.starts_with("ELSEIF"))
        open_.back() = BranchOf::Other;
    else if (directive.starts_with("ELSE"))
        open_.back() = open_.back() == BranchOf::Win64   ? BranchOf::Win32
                       : open_.back() == BranchOf::Win32 ? BranchOf::Win64
                                                         : open_.back();
}

BranchOf MachineConditionals::Current() const
{
    if (open_.empty())
        return BranchOf::Both;
    if (std::find(open_.begin(), open_.end(), BranchOf::Other) != open_.end())
        return BranchOf::Other;
    return open_.back();
}

}  // namespace vintrel
