#include "formats/entry_list.hpp"

#include "formats/binary_field.hpp"
#include "formats/formats.hpp"

namespace velt::entry_list_io {

bool read_entry(host& h, file_id f, std::int64_t file_length, std::uint64_t& at,
                std::string& name) {
    std::uint32_t length = 0;
    if (!binary_field::read_u32(h, f, at, length)) return false;
    std::uint64_t start = at + entry_list::length_size;
    if (file_length < 0 || start + length > std::uint64_t(file_length)) return false;
    if (!binary_field::read_bytes(h, f, start, length, name)) return false;
    at = start + length;
    return true;
}

}  // namespace velt::entry_list_io
