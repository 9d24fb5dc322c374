#include "formats/car_file.hpp"

#include <array>

#include "formats/binary_field.hpp"
#include "formats/formats.hpp"
#include "le.hpp"

namespace velt::car_file_io {
namespace {

// The eight values in the order the file stores them, 4 bytes each from car_file::values on.
std::array<std::uint32_t*, 8> values_of(cars& c) {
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

bool read(host& h, const std::string& path, const edition& ed, cars& c, bool* opened) {
    file_id f = h.open(path, open_mode::read_write);
    if (opened != nullptr) *opened = f != no_file;
    if (f == no_file) return false;
    bool ok = read_fields(h, f, ed, c);
    h.close(f);
    return ok;
}

write_result write_values(host& h, const std::optional<std::string>& path, const cars& c,
                          bool sync) {
    if (!path) return write_result::skipped;
    file_id f = h.open(*path, open_mode::read_write);
    // A car file that is there but cannot be opened for writing (read-only, held by another
    // program, a link that points outside TRUCKS) keeps the values it has: that is a failed write.
    if (f == no_file) return h.exists(*path) ? write_result::refused : write_result::skipped;
    if (h.length(f) < std::int64_t(car_file::values + car_file::values_size)) {
        h.close(f);
        return write_result::skipped;
    }
    bool ok = true;
    auto values = values_in(c);
    for (std::size_t k = 0; ok && k < values.size(); ++k)
        ok = binary_field::write_u32(h, f, car_file::values + 4 * k, values[k]);
    if (ok && sync) ok = h.sync(f) == 0;
    h.close(f);
    return ok ? write_result::written : write_result::failed;
}

bool read_values(host& h, const std::string& path,
                 std::array<std::uint8_t, car_file::values_size>& out) {
    file_id f = h.open(path, open_mode::read_only);
    if (f == no_file) return false;
    bool ok = h.read_at(f, car_file::values, out) == std::int64_t(out.size());
    h.close(f);
    return ok;
}

std::array<std::uint8_t, car_file::values_size> stored_values(const cars& c) {
    std::array<std::uint8_t, car_file::values_size> out{};
    auto values = values_in(c);
    for (std::size_t k = 0; k < values.size(); ++k) le::put_u32(out, 4 * k, values[k]);
    return out;
}

void take_values(cars& c, const std::array<std::uint8_t, car_file::values_size>& stored) {
    auto values = values_of(c);
    for (std::size_t k = 0; k < values.size(); ++k) *values[k] = le::get_u32(stored, 4 * k);
}

}  // namespace velt::car_file_io
