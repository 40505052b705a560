#include "cli/json_text.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vintrel::cli {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// Bytes that stand for themselves inside a JSON string, as a table: one
// load a byte keeps the scan of a long plain name short.
constexpr std::array<bool, 256> PlainBytes = [] {
    std::array<bool, 256> plain{};
    for (int byte = 0x20; byte < 0x80; ++byte)
        plain[static_cast<std::size_t>(byte)] = byte != '"' && byte != '\\';
    return plain;
}();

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

// Whether any of the eight bytes in `word` needs escaping: a high bit, a
// byte below 0x20, a quote or a backslash. Exact for the word as a whole
// (the classic "has a zero byte" test), which is all the scan asks.
bool HasSpecialByte(std::uint64_t word)
{
    constexpr std::uint64_t Ones = 0x0101010101010101;
    constexpr std::uint64_t Highs = 0x8080808080808080;
    const auto hasZero = [](std::uint64_t v) { return (v - Ones) & ~v & Highs; };
    const std::uint64_t below20 = (word - 0x20 * Ones) & ~word & Highs;
    return ((word & Highs) | below20 | hasZero(word ^ ('"' * Ones)) | hasZero(word ^ ('\\' * Ones))) != 0;
}

// The first byte from `from` on that needs escaping, or the end: eight bytes
// a step while none does, which is most of every name.
std::size_t FirstSpecialByte(std::string_view bytes, std::size_t from)
{
    std::size_t i = from;
    for (std::uint64_t word; i + sizeof word <= bytes.size(); i += sizeof word) {
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if (HasSpecialByte(word))
            break;
    }
    while (i < bytes.size() && PlainBytes[static_cast<unsigned char>(bytes[i])])
        ++i;
    return i;
}

}  // namespace

// Runs of plain bytes go out whole; names are mostly such runs.
void AppendJsonString(ChunkedOutput& out, std::string_view bytes)
{
    out.Append('"');
    for (std::size_t runStart = 0;;) {
        const std::size_t special = FirstSpecialByte(bytes, runStart);
        out.Append(bytes.substr(runStart, special - runStart));
        if (special == bytes.size())
            break;
        AppendEscaped(out, static_cast<unsigned char>(bytes[special]));
        runStart = special + 1;
    }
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
