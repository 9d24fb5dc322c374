// CRC-32 (the IEEE polynomial of zip and PNG), for the journal's records and the season file's
// merge mark: a torn or damaged record must never be taken for a whole one.
#pragma once

#include <cstdint>
#include <string_view>

namespace velt {

std::uint32_t crc32(std::string_view bytes);
// The CRC-32 of the bytes before and `bytes` together, from the CRC-32 of those before (0 for
// none): a file is checked in chunks without being held whole.
std::uint32_t crc32_update(std::uint32_t before, std::string_view bytes);

}  // namespace velt
