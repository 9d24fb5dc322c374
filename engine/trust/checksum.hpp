// CRC-32 (the IEEE polynomial of zip and PNG), for the journal's records and the season file's
// merge mark: a torn or damaged record must never be taken for a whole one.
#pragma once

#include <cstdint>
#include <string_view>

namespace velt {

std::uint32_t crc32(std::string_view bytes);

}  // namespace velt
