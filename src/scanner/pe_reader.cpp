/*
 * Searches the file's bytes for zero bytes and builds the errors for damaged files. The header's
 * inline reads reach ThrowOutside through Require, and both kinds of failure end in ThrowDamaged,
 * which gives their messages one prefix.
 */
#include "scanner/pe_reader.h"

#include <cstring>
#include <string>

#include "core/exception.h"

namespace vintrel {

namespace {

[[noreturn]] void ThrowDamaged(std::string_view structure, std::string_view fault)
{
    std::string message(DamagedPeFile);
    message += "the ";
    message += structure;
    message += fault;
    throw Exception(message);
}

}  // namespace

void PeReader::ThrowOutside(std::string_view structure)
{
    ThrowDamaged(structure, " lies outside the file");
}

std::string_view PeReader::ZeroTerminated(std::int64_t pos, std::string_view structure) const
{
    // Requiring one byte leaves size_ - pos at least 1 for memchr; a pos equal to size_ fails
    // here.
    Require(pos, 1, structure);
    const auto* start = reinterpret_cast<const char*>(data_ + pos);
    const void* end = std::memchr(start, 0, static_cast<std::size_t>(size_ - pos));
    if (end == nullptr)
        ThrowDamaged(structure, " runs past the end of the file");
    return std::string_view(start, static_cast<std::size_t>(static_cast<const char*>(end) - start));
}

std::int64_t PeReader::LastZeroByte() const
{
    for (std::int64_t pos = size_ - 1; pos >= 0; --pos) {
        if (data_[pos] == 0)
            return pos;
    }
    return -1;
}

}  // namespace vintrel
