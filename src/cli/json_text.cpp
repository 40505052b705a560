#include "cli/json_text.h"

#include <array>
#include <cstdio>

namespace vintrel::cli {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

void AppendEscapedControl(std::string& out, unsigned char byte)
{
    switch (byte) {
    case '\t': out += "\\t"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    default:
        out += "\\u00";
        out += HexDigits[byte >> 4];
        out += HexDigits[byte & 0xF];
    }
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view bytes)
{
    out += '"';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            out += static_cast<char>(0xC0 | byte >> 6);
            out += static_cast<char>(0x80 | (byte & 0x3F));
        } else if (byte < 0x20) {
            AppendEscapedControl(out, byte);
        } else {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
    }
    out += '"';
}

void AppendJsonHead(std::string& out, std::string_view fileName, std::uint16_t machine, std::uint32_t base,
                    std::string_view arrayName)
{
    out += "{\"file\":";
    AppendJsonString(out, fileName);
    out += ",\"machine\":";
    AppendJsonString(out, MachineName(machine));
    out += ",\"base\":";
    out += std::to_string(base);
    out += ",\"";
    out += arrayName;
    out += "\":[";
}

// One element a line, so that a long document stays readable and diffable.
void AppendJsonSeparator(std::string& out, std::size_t index)
{
    out += index == 0 ? "\n" : ",\n";
}

void AppendJsonTail(std::string& out)
{
    out += "\n]}\n";
}

std::string MachineName(std::uint16_t machine)
{
    switch (machine) {
    case 0x14C: return "i386";
    case 0x8664: return "amd64";
    case 0xAA64: return "arm64";
    case 0x1C4: return "armnt";
    case 0x200: return "ia64";
    default: {
        std::array<char, 8> hex{};
        std::snprintf(hex.data(), hex.size(), "0x%04X", machine);
        return hex.data();
    }
    }
}

}  // namespace vintrel::cli
