/*
 * Turns integers, strings and comments into Pascal source text. PascalString does the quoting, and
 * PascalStringInPieces cuts long text first and quotes each piece through it.
 */
#include "generator/pascal_text.h"

namespace vintrel {

namespace {

bool WrittenAsNumber(char c)
{
    // Where char is signed, a byte above 127 would be negative and pass the test below 32 without
    // this cast.
    const auto code = static_cast<unsigned char>(c);
    return code < 32 || c == ',' || c == ';';
}

}  // namespace

std::string PascalInteger(std::int64_t value)
{
    return std::to_string(value);
}

std::string PascalInteger(std::uint64_t magnitude, bool negative)
{
    // Zero never gets a minus sign, whatever the flag says.
    return (negative && magnitude != 0 ? "-" : "") + std::to_string(magnitude);
}

std::string PascalString(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    bool quoted = false;
    // For example, a,b becomes 'a'#44'b': the quote closes before the number and opens again after
    // it.
    for (const char c : text) {
        if (WrittenAsNumber(c)) {
            if (quoted)
                out += '\'';
            quoted = false;
            out += '#';
            out += std::to_string(static_cast<unsigned char>(c));
            continue;
        }
        if (!quoted)
            out += '\'';
        quoted = true;
        out += c;
        if (c == '\'')
            out += '\'';
    }
    if (text.empty())
        return "''";
    if (quoted)
        out += '\'';
    return out;
}

std::string PascalStringInPieces(std::string_view text)
{
    // Pieces are measured before quoting, so 600 characters give 255, 255 and 90.
    std::string pieces = PascalString(text.substr(0, LongestStringLiteral));
    for (std::size_t start = LongestStringLiteral; start < text.size(); start += LongestStringLiteral)
        pieces.append(" + ").append(PascalString(text.substr(start, LongestStringLiteral)));
    return pieces;
}

std::string PascalComment(std::string_view text)
{
    std::string out = "{";
    out.reserve(text.size() + 2);
    // For example, a}b becomes {a}(*}*){b}.
    for (const char c : text)
        out += c == '}' ? std::string_view("}(*}*){") : std::string_view(&c, 1);
    out += '}';
    return out;
}

}  // namespace vintrel
