#include "cli/json_text.h"

#include <array>
#include <cstdio>

namespace vintrel::cli {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// Bytes that stand for themselves inside a JSON string.
bool IsPlain(unsigned char byte)
{
    return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
}

void AppendEscaped(ChunkedOutput& out, unsigned char byte)
{
    if (byte >= 0x80) {
        out.Append(static_cast<char>(0xC0 | byte >> 6));
        out.Append(static_cast<char>(0x80 | (byte & 0x3F)));
        return;
    }
    switch (byte) {
    case '"': out.Append("\\\""); break;
    case '\\': out.Append("\\\\"); break;
    case '\t': out.Append("\\t"); break;
    case '\n': out.Append("\\n"); break;
    case '\r': out.Append("\\r"); break;
    default:
        out.Append("\\u00");
        out.Append(HexDigits[byte >> 4]);
        out.Append(HexDigits[byte & 0xF]);
    }
}

}  // namespace

// Runs of plain bytes go out whole; names are mostly such runs.
void AppendJsonString(ChunkedOutput& out, std::string_view bytes)
{
    out.Append('"');
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (IsPlain(byte))
            continue;
        out.Append(bytes.substr(runStart, i - runStart));
        AppendEscaped(out, byte);
        runStart = i + 1;
    }
    out.Append(bytes.substr(runStart));
    out.Append('"');
}

void AppendJsonHead(ChunkedOutput& out, std::string_view fileName, std::uint16_t machine, std::uint32_t base,
                    std::string_view arrayName)
{
    out.Append("{\"file\":");
    AppendJsonString(out, fileName);
    out.Append(",\"machine\":");
    AppendJsonString(out, MachineName(machine));
    out.Append(",\"base\":");
    out.AppendNumber(base);
    out.Append(",\"");
    out.Append(arrayName);
    out.Append("\":[");
}

// One element a line, so that a long document stays readable and diffable.
void AppendJsonSeparator(ChunkedOutput& out, std::size_t index)
{
    out.Append(index == 0 ? "\n" : ",\n");
}

void AppendJsonTail(ChunkedOutput& out)
{
    out.Append("\n]}\n");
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
