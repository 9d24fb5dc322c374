/*
 * Moves a truck's fields between its car file and a cars record, each at a fixed offset except the
 * short name, whose place depends on the full name's stored length. The read stops at the first
 * field that fails; the write checks the file's length, then touches the eight values alone. Both
 * close the file they opened on success and on failure.
 */
#include "car_file.hpp"

#include <array>

#include "binary_field.hpp"
#include "formats.hpp"

namespace velt::car_file_io {
namespace {

// The eight values in the order the file stores them, 4 bytes each from car_file::values on.
std::array<std::uint32_t*, 8> values_of(cars& c) {
    // The order must match values_in, since a value's index alone gives its offset: traction_min,
    // index 2, lies 8 bytes past car_file::values for reading and writing.
    return {&c.power_min, &c.power_max, &c.traction_min,  &c.traction_max,
            &c.drag_min,  &c.drag_max,  &c.agression_min, &c.agression_max};
}
std::array<std::uint32_t, 8> values_in(const cars& c) {
    return {c.power_min, c.power_max, c.traction_min,  c.traction_max,
            c.drag_min,  c.drag_max,  c.agression_min, c.agression_max};
}

bool read_fields(host& h, file_id f, const edition& ed, cars& c) {
    std::uint8_t number = 0;
    if (!binary_field::read_u8(h, f, car_file::truck_number, number)) return false;
    auto values = values_of(c);
    for (std::size_t k = 0; k < values.size(); ++k)
        if (!binary_field::read_u32(h, f, car_file::values + 4 * k, *values[k])) return false;
    c.car_number = ed.record_uint(number);
    if (!binary_field::read_counted_text(h, f, car_file::full_name_len, full_name_chars,
                                         c.full_name_len, c.full_name))
        return false;
    // The short name follows the stored full name, whatever part of it the record kept.
    std::uint64_t short_at = std::uint64_t(car_file::full_name) + c.full_name_len;
    return binary_field::read_counted_text(h, f, short_at, car_short_name_chars, c.name_len,
                                           c.name);
}

}  // namespace

bool read(host& h, const std::string& path, const edition& ed, cars& c) {
    file_id f = h.open(path, open_mode::read_write);
    if (f == no_file) return false;
    bool ok = read_fields(h, f, ed, c);
    h.close(f);
    return ok;
}

bool write_values(host& h, const std::string& dir, const std::string& name, const cars& c) {
    if (name.empty()) return false;  // an entry that was never loaded names no file
    file_id f = h.open(dir + name, open_mode::read_write);
    if (f == no_file) return false;
    // The last value, k = 7, starts 28 bytes past car_file::values, so a shorter file would be
    // extended by the loop below.
    bool ok = h.length(f) >= std::int64_t(car_file::values + car_file::values_size);
    auto values = values_in(c);
    // The first failed write ends the loop, and values written before it stay in the file: false
    // does not mean unchanged.
    for (std::size_t k = 0; ok && k < values.size(); ++k)
        ok = binary_field::write_u32(h, f, car_file::values + 4 * k, values[k]);
    h.close(f);
    return ok;
}

}  // namespace velt::car_file_io
