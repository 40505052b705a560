#include "binding/toml_guard.h"

#include <cstdio>
#include <utility>

namespace vintrel {

namespace {

bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix)
{
    return text.substr(at, prefix.size()) == prefix;
}

bool IsAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// The code point of the UTF-8 sequence at `at` and its length; length 0 for
// bytes that are no UTF-8.
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead >= 0xF5 || at + length > text.size())
        return {0, 0};
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return {0, 0};
        code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {0, 0};
    return {code, length};
}

std::string Escape(char32_t code)
{
    char escape[11];
    std::snprintf(escape, sizeof escape, code <= 0xFFFF ? "\\u%04X" : "\\U%08X", static_cast<unsigned>(code));
    return escape;
}

// Where the scan stands: outside strings, in a comment, or in a string.
struct Scan {
    std::string_view closing;  // the quotes that end the string it is in; empty outside one
    bool literal = false;      // a literal string, written out as a basic one
    bool comment = false;
    bool escapeOpen = false;  // a basic string's "\" whose escaped character is beyond ASCII
    int line = 1;
};

// One ASCII character, copied or, in a literal string, escaped.
void TakeAscii(std::string_view text, std::size_t& i, Scan& scan, std::string& out)
{
    const char c = text[i];
    if (c == '\n') {
        out += c;
        ++scan.line;
        scan.comment = false;
        if (scan.closing.size() == 1)  // a one-line string ends at the line's end (toml++ then refuses it)
            scan.closing = {};
    } else if (scan.comment) {
        out += c;
    } else if (scan.closing.empty()) {
        if (c == '"' || c == '\'') {
            const std::string_view triple = c == '"' ? "\"\"\"" : "'''";
            scan.closing = StartsWith(text, i, triple) ? triple : triple.substr(0, 1);
            scan.literal = c == '\'';
            out.append(scan.closing.size(), '"');
            i += scan.closing.size() - 1;
            return;
        }
        scan.comment = c == '#';
        out += c;
    } else if (StartsWith(text, i, scan.closing)) {
        out.append(scan.closing.size(), '"');
        i += scan.closing.size() - 1;
        scan.closing = {};
    } else if (scan.literal) {
        // What a literal string holds as it is, a basic string escapes.
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    } else {
        out += c;
        if (c != '\\' || i + 1 == text.size())
            return;
        if (!IsAscii(text[i + 1])) {
            scan.escapeOpen = true;
            return;
        }
        out += text[++i];  // a quote or a backslash escaped stays inside
        scan.line += text[i] == '\n';
    }
}

}  // namespace

AsciiToml AsciiTomlText(std::string_view text)
{
    AsciiToml result;
    Scan scan;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsAscii(text[i])) {
            TakeAscii(text, i, scan, result.text);
            continue;
        }
        if (scan.comment) {
            result.text += '?';
            continue;
        }
        const char* error = nullptr;
        if (scan.closing.empty())
            error = "a character beyond ASCII outside a string or a comment (names and texts go in quotes)";
        else if (scan.escapeOpen)
            error = "an escape of a character beyond ASCII, which TOML has none for";
        const auto [code, length] = DecodeUtf8(text, i);
        if (error == nullptr && length == 0)
            error = "the text is not UTF-8";
        if (error != nullptr)
            return {{}, scan.line, error};
        result.text += Escape(code);
        i += length - 1;
    }
    return result;
}

}  // namespace vintrel
