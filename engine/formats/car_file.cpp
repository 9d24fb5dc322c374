#include "formats/car_file.hpp"

#include <algorithm>
#include <array>
#include <span>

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

// What the reader takes in one read from the truck number on: the number, the values, the full
// name's length, the full name as far as the record keeps it and the short name's length and
// name after it. A full name stored longer than the record keeps puts the short name further
// on, where it is read on its own.
constexpr std::size_t block_size =
    car_file::header_read + full_name_chars + car_file::name_len_size + car_short_name_chars;

// The car file's bytes from the truck number on, as one read found them, and the file beyond.
class car_block {
  public:
    car_block(host& h, file_id f) : h_(h), f_(f) {
        std::int64_t n = h.read_at(f, car_file::truck_number, bytes_);
        got_ = n < 0 ? 0 : std::size_t(n);
        // A read that gave fewer bytes than asked met the file's end (or failed): nothing lies
        // beyond what it gave.
        ended_ = got_ < bytes_.size();
    }

    // The bytes at `at`, from the block or read where it does not reach; false when the file
    // ends before them.
    bool take(std::uint64_t at, std::span<std::uint8_t> out) {
        const std::uint64_t from = car_file::truck_number, to = from + got_;
        if (at >= from && at + out.size() <= to) {
            std::copy_n(bytes_.begin() + std::ptrdiff_t(at - from), out.size(), out.begin());
            return true;
        }
        if (ended_ && at + out.size() > to) return false;
        return h_.read_at(f_, at, out) == std::int64_t(out.size());
    }
    bool take_u32(std::uint64_t at, std::uint32_t& v) {
        std::array<std::uint8_t, 4> b{};
        if (!take(at, b)) return false;
        v = le::get_u32(b, 0);
        return true;
    }
    std::int64_t length() {
        return ended_ ? std::int64_t(car_file::truck_number + got_) : h_.length(f_);
    }

    // A counted text at `at` as binary_field::read_counted_text reads it: false when the file
    // ends before the text does; only the bytes kept are taken.
    bool counted_text(std::uint64_t at, std::size_t max_chars, std::uint32_t& length,
                      std::string& text) {
        std::uint32_t stored = 0;
        if (!take_u32(at, stored)) return false;
        const std::uint64_t start = at + car_file::name_len_size;
        std::int64_t size = this->length();
        if (size < 0 || start + stored > std::uint64_t(size)) return false;
        std::string kept(std::min<std::size_t>(stored, max_chars), '\0');
        if (!take(start, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(kept.data()),
                                                 kept.size())))
            return false;
        length = stored;
        text = binary_field::c_text(kept, max_chars);
        return true;
    }

  private:
    host& h_;
    file_id f_;
    std::array<std::uint8_t, block_size> bytes_{};
    std::size_t got_ = 0;
    bool ended_ = false;
};

bool read_fields(host& h, file_id f, const edition& ed, cars& c) {
    car_block block(h, f);
    std::array<std::uint8_t, 1> number{};
    if (!block.take(car_file::truck_number, number)) return false;
    auto values = values_of(c);
    for (std::size_t k = 0; k < values.size(); ++k)
        if (!block.take_u32(car_file::values + 4 * k, *values[k])) return false;
    c.car_number = ed.record_uint(number[0]);
    if (!block.counted_text(car_file::full_name_len, full_name_chars, c.full_name_len, c.full_name))
        return false;
    // The short name follows the stored full name, whatever part of it the record kept.
    std::uint64_t short_at = std::uint64_t(car_file::full_name) + c.full_name_len;
    return block.counted_text(short_at, car_short_name_chars, c.name_len, c.name);
}

}  // namespace

bool read_open(host& h, file_id f, const edition& ed, cars& c) {
    return read_fields(h, f, ed, c);
}

bool read(host& h, const std::string& path, const edition& ed, cars& c, bool* opened) {
    file_id f = h.open(path, open_mode::read_write);
    if (opened != nullptr) *opened = f != no_file;
    if (f == no_file) return false;
    bool ok = read_fields(h, f, ed, c);
    h.close(f);
    return ok;
}

write_result write_values_kept(host& h, const std::optional<std::string>& path, const cars& c,
                               file_id& kept) {
    kept = no_file;
    if (!path) return write_result::skipped;
    file_id f = h.open(*path, open_mode::read_write);
    // A car file that is there but cannot be opened for writing (read-only, held by another
    // program, a link that points outside TRUCKS) keeps the values it has: that is a failed write.
    if (f == no_file) return h.exists(*path) ? write_result::refused : write_result::skipped;
    if (h.length(f) < std::int64_t(car_file::values + car_file::values_size)) {
        h.close(f);
        return write_result::skipped;
    }
    kept = f;
    return write_values_open(h, f, c);
}

write_result write_values_open(host& h, file_id f, const cars& c) {
    // The eight values lie side by side: one write of the stretch.
    const auto stored = stored_values(c);
    if (h.write_at(f, car_file::values, stored) == std::int64_t(stored.size()))
        return write_result::written;
    return write_result::failed;
}

write_result write_values(host& h, const std::optional<std::string>& path, const cars& c,
                          bool sync) {
    file_id f = no_file;
    write_result r = write_values_kept(h, path, c, f);
    if (r == write_result::written && sync && h.sync(f) != 0) r = write_result::failed;
    if (f != no_file) h.close(f);
    return r;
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
