/*
 * Walks a list of length-prefixed names through a buffer of the file's start, so a list of
 * ordinary size costs one read. The constructors fill that buffer and settle the file length; each
 * call of next then takes a count and a name through take, which falls back to the file for bytes
 * outside the buffer. The file must stay open while the reader is in use.
 */
#include "formats/entry_list.hpp"

#include <algorithm>
#include <array>

#include "formats/formats.hpp"
#include "le.hpp"

namespace velt::entry_list_io {

entry_reader::entry_reader(host& h, file_id f, std::int64_t file_length)
    : h_(h), f_(f), length_(file_length) {
    if (file_length <= 0) return;
    head_.resize(std::size_t(
        std::min<std::uint64_t>(std::uint64_t(file_length), entry_list::max_file_size)));
    std::int64_t n = h.read_at(
        f, 0, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(head_.data()), head_.size()));
    head_.resize(n < 0 ? 0 : std::size_t(n));
}

entry_reader::entry_reader(host& h, file_id f) : h_(h), f_(f), length_(0) {
    head_.resize(std::size_t(entry_list::max_file_size));
    std::int64_t n = h.read_at(
        f, 0, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(head_.data()), head_.size()));
    if (n < 0) {
        // As a list whose length cannot be told: no entry.
        head_.clear();
        length_ = -1;
        return;
    }
    head_.resize(std::size_t(n));
    // A read that gave fewer bytes than asked met the file's end.
    length_ = head_.size() < entry_list::max_file_size ? std::int64_t(n) : h.length(f);
}

bool entry_reader::take(std::uint64_t at, std::span<std::uint8_t> out) {
    // The first test keeps the subtraction from wrapping. A range that straddles the buffer's end
    // is read wholly from the file.
    if (at <= head_.size() && out.size() <= head_.size() - at) {
        std::copy_n(head_.begin() + std::ptrdiff_t(at), out.size(),
                    reinterpret_cast<char*>(out.data()));
        return true;
    }
    return h_.read_at(f_, at, out) == std::int64_t(out.size());
}

bool entry_reader::next(std::string& name) {
    std::array<std::uint8_t, entry_list::length_size> count{};
    if (!take(at_, count)) return false;
    const std::uint32_t length = le::get_u32(count, 0);
    const std::uint64_t start = at_ + entry_list::length_size;
    // Checked before the string is allocated, so a damaged count cannot ask for up to 4 GB. The
    // sum is 64-bit and cannot wrap.
    if (length_ < 0 || start + length > std::uint64_t(length_)) return false;
    std::string bytes(length, '\0');
    if (!take(start,
              std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size())))
        return false;
    name = std::move(bytes);
    // Moves only after a whole entry: a 12-byte name at 0 puts the next entry at 16.
    at_ = start + length;
    return true;
}

}  // namespace velt::entry_list_io
