// Signature, ParmsToArgs and UsedTypeNames on arbitrary parameter texts. The
// first byte's lowest bit is the stdcall option; the rest is the text.

#include <algorithm>
#include <string>
#include <string_view>

#include "check.h"
#include "generator/declaration_text.h"
#include "pascal_types/used_type_names.h"

using vintrel::fuzz::Check;

namespace {

constexpr std::string_view StdCall = " stdcall;";

bool HoldsVarWord(std::string_view text)
{
    for (std::size_t pos = 0; pos + 4 <= text.size(); ++pos) {
        const char v = text[pos], a = text[pos + 1], r = text[pos + 2];
        if ((v == 'v' || v == 'V') && (a == 'a' || a == 'A') && (r == 'r' || r == 'R') && text[pos + 3] == ' ')
            return true;
    }
    return false;
}

// Whether `part` can be had from `whole` by dropping characters.
bool IsSubsequence(std::string_view part, std::string_view whole)
{
    std::size_t next = 0;
    for (const char c : whole) {
        if (next < part.size() && part[next] == c)
            ++next;
    }
    return next == part.size();
}

void CheckSignature(const std::string& parms, bool useStdCall)
{
    vintrel::DeclarationTable table;
    table.SetCell(vintrel::ParmsColumn, 1, parms);
    const std::string signature = vintrel::Signature(table, 1, useStdCall);
    const bool needsSemicolon = parms.empty() || parms.back() != ';';
    // A text that names its own calling convention takes none from the option.
    const bool addsStdCall = useStdCall && !vintrel::EndsWithCallingConvention(parms);
    const std::string expected = parms + (needsSemicolon ? ";" : "") + (addsStdCall ? std::string(StdCall) : "");
    Check(signature == expected, "the signature is not the text completed with \";\" and the directive");
}

void CheckArguments(std::string_view text)
{
    const std::string args = vintrel::ParmsToArgs(text);
    // A comment's ")" is no part of the call: the list is the text's without them.
    const std::string parms = vintrel::WithoutComments(text);
    const std::size_t close = parms.find(')');
    if (close == std::string_view::npos) {
        Check(args.empty(), "arguments from a text without \")\"");
        return;
    }
    std::string list = parms.substr(0, close + 1);
    std::replace(list.begin(), list.end(), ';', ',');
    Check(args.ends_with(')') && args.find(')') == args.size() - 1, "the arguments do not end at their only \")\"");
    Check(args.find_first_of(":;") == std::string::npos, "a type or \";\" left in the arguments");
    Check(!HoldsVarWord(args), "a \"var \" left in the arguments");
    // Blanks aside: one parts "(*" and "//", which would open a comment.
    std::string shown = args;
    std::erase(shown, ' ');
    Check(IsSubsequence(shown, list), "the arguments hold characters the list does not");
    Check(std::count(args.begin(), args.end(), ',') == std::count(list.begin(), list.end(), ','),
          "a separator was lost");
    // A quote or "{" left in the arguments (from a text no compiler takes,
    // where a string ran over the ")") starts a string or a comment when they
    // are read again.
    if (args.find_first_of("'{") == std::string::npos)
        Check(vintrel::ParmsToArgs(args) == args, "the arguments are not their own arguments");
}

// Every type name is an identifier that stands in the text itself.
void CheckTypeNames(std::string_view parms)
{
    for (const std::string_view name : vintrel::UsedTypeNames(parms)) {
        const bool inText = name.data() >= parms.data() && name.data() + name.size() <= parms.data() + parms.size();
        Check(inText && !name.empty(), "a type name that is not a piece of the text");
        const bool identifier = std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        });
        Check(identifier && !(name.front() >= '0' && name.front() <= '9'), "a type name that is no identifier");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool useStdCall = (data[0] & 1) != 0;
    const std::string parms(reinterpret_cast<const char*>(data) + 1, size - 1);
    CheckSignature(parms, useStdCall);
    CheckArguments(parms);
    CheckTypeNames(parms);
    return 0;
}
