#include "text_file.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace velt {

std::string dos_text_encode(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    // Whole lines at once, each "\n" after its "\r".
    for (std::size_t at = 0; at < text.size();) {
        std::size_t lf = text.find('\n', at);
        if (lf == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, lf - at));
        out += "\r\n";
        at = lf + 1;
    }
    return out;
}

namespace {

// Appends `bytes` decoded: each "\r\n" becomes "\n". Whole stretches between carriage returns
// are copied at once.
void decode_into(std::string& out, std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t cr = bytes.find('\r', at);
        if (cr == std::string_view::npos) {
            out.append(bytes.substr(at));
            return;
        }
        out.append(bytes.substr(at, cr - at));
        if (cr + 1 >= bytes.size() || bytes[cr + 1] != '\n') out += '\r';
        at = cr + 1;
    }
}

constexpr std::size_t text_chunk = 64 * 1024;

}  // namespace

std::string dos_text_decode(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find(dos_end_of_file));
    std::string out;
    out.reserve(bytes.size());
    decode_into(out, bytes);
    return out;
}

namespace {

constexpr std::uint64_t unbounded = UINT64_MAX;

// The file's bytes up to `max_bytes`; too_large as soon as more are found.
whole_read read_open_up_to(host& h, file_id f, std::string& bytes, std::uint64_t max_bytes) {
    bytes.clear();
    const bool bounded = max_bytes != unbounded;
    // As text_reader's chunks: a season file of thousands of lines in a few reads.
    constexpr std::size_t chunk = text_chunk;
    // Every read overwrites the buffer: it is not cleared first.
    auto buf = std::make_unique_for_overwrite<std::uint8_t[]>(chunk);
    std::uint64_t at = 0;
    whole_read result = whole_read::done;
    for (bool first = true;; first = false) {
        // A bounded read asks for one byte past the bound at the most: a file that gives it is
        // too long. A read that gives fewer bytes than asked met the file's end.
        const std::size_t want =
            bounded ? std::size_t(std::min<std::uint64_t>(chunk, max_bytes + 1 - at)) : chunk;
        std::int64_t n = h.read_at(f, at, std::span<std::uint8_t>(buf.get(), want));
        if (n < 0) {
            result = whole_read::failed;
            break;
        }
        bytes.append(reinterpret_cast<const char*>(buf.get()), std::min(std::size_t(n), want));
        at += std::uint64_t(n);
        if (at > max_bytes) {
            result = whole_read::too_large;
            break;
        }
        if (std::size_t(n) < want) break;
        if (first && bounded) {
            // A file longer than its first chunk: its length refuses one over the bound before
            // more of it is read, and gives room for the rest at once (a long season file is not
            // copied again each time the text outgrows its room). A file that grows meanwhile
            // still reads whole, the string growing as before.
            const std::int64_t length = h.length(f);
            if (length >= 0 && std::uint64_t(length) > max_bytes) {
                result = whole_read::too_large;
                break;
            }
            if (length > 0) bytes.reserve(std::size_t(length));
        }
    }
    if (result == whole_read::too_large) bytes = std::string();
    return result;
}

whole_read read_up_to(host& h, std::string_view dos_path, std::string& bytes,
                      std::uint64_t max_bytes) {
    bytes.clear();
    file_id f = h.open(dos_path, open_mode::read_only);
    if (f == no_file) return whole_read::failed;
    whole_read result = read_open_up_to(h, f, bytes, max_bytes);
    h.close(f);
    return result;
}

}  // namespace

bool read_whole_file(host& h, std::string_view dos_path, std::string& bytes) {
    return read_up_to(h, dos_path, bytes, unbounded) == whole_read::done;
}

whole_read read_whole_file(host& h, std::string_view dos_path, std::string& bytes,
                           std::uint64_t max_bytes) {
    return read_up_to(h, dos_path, bytes, max_bytes);
}

whole_read read_whole_open(host& h, file_id f, std::string& bytes, std::uint64_t max_bytes) {
    return read_open_up_to(h, f, bytes, max_bytes);
}

bool write_whole_file(host& h, std::string_view dos_path, std::string_view bytes) {
    file_id f = h.open(dos_path, open_mode::create_truncate);
    if (f == no_file) return false;
    std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       bytes.size());
    std::int64_t n = h.write_at(f, 0, data);
    h.close(f);
    return n == std::int64_t(bytes.size());
}

namespace {

bool write_all_at(host& h, file_id f, std::uint64_t at, std::string_view bytes) {
    std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       bytes.size());
    return h.write_at(f, at, data) == std::int64_t(bytes.size());
}

// The temporary file is filled by `fill` (false on a failure), synced and renamed over the file.
template <class Fill>
bool replace_through_temp(host& h, std::string_view dos_path, std::string_view temp_path, Fill fill,
                          name_sync names = name_sync::now) {
    file_id f = h.open(temp_path, open_mode::create_truncate);
    if (f == no_file) return false;
    bool ok = fill(f) && h.sync(f) == 0;
    h.close(f);
    // A read-only file is replaced all the same (Windows refuses to rename over one). A link
    // that leads outside is replaced by the rename itself: what it points at is not touched.
    if (ok && h.exists(dos_path) && !h.link_outside(dos_path))
        ok = h.set_read_only(dos_path, false) == 0;
    if (!ok || h.rename(temp_path, dos_path) != 0) {
        // The host keeps the reason of the first failure: a successful remove does not reset it.
        h.remove(temp_path);
        return false;
    }
    return names == name_sync::later || h.sync_directory(dos_directory_of(dos_path)) == 0;
}

constexpr std::size_t copy_chunk = 64 * 1024;
// A whole file copied behind a head (the race report) is read in larger chunks: the results the
// simulator leaves may run to megabytes, and each chunk is a read and a write of its own. The
// buffer is not filled in first, so a short file touches only the part it needs.
constexpr std::size_t whole_copy_chunk = 1024 * 1024;

}  // namespace

bool replace_whole_file(host& h, std::string_view dos_path, std::string_view temp_path,
                        std::string_view bytes, name_sync names) {
    return replace_through_temp(
        h, dos_path, temp_path, [&](file_id f) { return write_all_at(h, f, 0, bytes); }, names);
}

bool replace_whole_file(host& h, std::string_view dos_path, std::string_view temp_path,
                        std::span<const std::string> pieces, name_sync names) {
    return replace_through_temp(
        h, dos_path, temp_path,
        [&](file_id f) {
            std::uint64_t at = 0;
            for (const std::string& piece : pieces) {
                if (!write_all_at(h, f, at, piece)) return false;
                at += piece.size();
            }
            return true;
        },
        names);
}

bool replace_with_copy(host& h, std::string_view dos_path, std::string_view temp_path,
                       std::string_view head, std::string_view source_path) {
    return replace_through_temp(h, dos_path, temp_path, [&](file_id f) {
        if (!write_all_at(h, f, 0, head)) return false;
        file_id source = h.open(source_path, open_mode::read_only);
        // A source that is there but cannot be read (a pipe, a folder, a link leading outside)
        // is a failed copy: the head alone would file an empty copy as the whole one.
        if (source == no_file) return !h.exists(source_path);
        auto chunk = std::make_unique_for_overwrite<char[]>(whole_copy_chunk);
        std::span<std::uint8_t> buf(reinterpret_cast<std::uint8_t*>(chunk.get()), whole_copy_chunk);
        std::uint64_t from = 0, to = head.size();
        bool ok = true;
        for (;;) {
            std::int64_t n = h.read_at(source, from, buf);
            if (n < 0) {
                ok = false;
                break;
            }
            if (n > 0 && !write_all_at(h, f, to, std::string_view(chunk.get(), std::size_t(n)))) {
                ok = false;
                break;
            }
            from += std::uint64_t(n);
            to += std::uint64_t(n);
            if (std::size_t(n) < whole_copy_chunk) break;
        }
        h.close(source);
        return ok;
    });
}

bool replace_with_part(host& h, std::string_view dos_path, std::string_view temp_path,
                       const part_copy& part, name_sync names) {
    return replace_through_temp(
        h, dos_path, temp_path,
        [&](file_id f) {
            std::string chunk(copy_chunk, '\0');
            std::uint64_t done = 0;
            while (done < part.count) {
                const std::size_t want =
                    std::size_t(std::min<std::uint64_t>(copy_chunk, part.count - done));
                std::span<std::uint8_t> buf(reinterpret_cast<std::uint8_t*>(chunk.data()), want);
                if (h.read_at(part.source, part.offset + done, buf) != std::int64_t(want))
                    return false;
                std::string_view got(chunk.data(), want);
                if ((part.take && !part.take(got)) ||
                    !write_all_at(h, f, part.head_size + done, got))
                    return false;
                done += want;
            }
            std::string head;
            if (part.finish && !part.finish(head)) return false;
            return head.size() == part.head_size && (head.empty() || write_all_at(h, f, 0, head));
        },
        names);
}

std::string dos_directory_of(std::string_view dos_path) {
    std::size_t cut = dos_path.rfind('\\');
    if (cut == std::string_view::npos) return std::string(dos_path);
    if (cut == 2 && dos_path.size() > 1 && dos_path[1] == ':')
        return std::string(dos_path.substr(0, 3));
    return std::string(dos_path.substr(0, cut));
}

text_reader::text_reader(host& h, std::string_view dos_path) : h_(h) {
    f_ = h.open(dos_path, open_mode::read_only);
    if (f_ == no_file) return;
    open_ = true;
    // The first chunk is read at once, so that a file that cannot be read is not open, as before
    // any line is asked for.
    fill();
    if (failed_) {
        open_ = false;
        failed_ = false;
    }
}

text_reader::~text_reader() {
    if (f_ != no_file) h_.close(f_);
}

bool text_reader::fill() {
    if (end_ || failed_) return false;
    // The chunk buffer is the reader's own, made once and not cleared: every read overwrites it.
    if (!chunk_) chunk_ = std::make_unique_for_overwrite<std::uint8_t[]>(text_chunk);
    std::int64_t n = h_.read_at(f_, at_, std::span<std::uint8_t>(chunk_.get(), text_chunk));
    if (n < 0) {
        failed_ = true;
        return false;
    }
    std::string_view raw(reinterpret_cast<const char*>(chunk_.get()),
                         std::min(std::size_t(n), text_chunk));
    at_ += std::uint64_t(n);
    if (std::size_t(n) < text_chunk) end_ = true;
    // The end-of-file mark ends the text, as in the whole-file decoding.
    if (std::size_t mark = raw.find(dos_end_of_file); mark != std::string_view::npos) {
        raw = raw.substr(0, mark);
        end_ = true;
    }
    text_.erase(0, pos_);
    pos_ = 0;
    const bool held_before = cr_held_;
    // A "\r" that ends the chunk waits for the next one: it may be the first half of a line end.
    cr_held_ = !end_ && !raw.empty() && raw.back() == '\r';
    if (cr_held_) raw.remove_suffix(1);
    if (held_before) {
        // The held "\r" goes before this chunk: a line end when the chunk opens with "\n".
        if (raw.empty() || raw.front() != '\n') text_ += '\r';
    }
    decode_into(text_, raw);
    return !raw.empty() || held_before || cr_held_;
}

bool text_reader::next_line(std::string& line, std::size_t max_chars) {
    line.clear();
    if (!open_ || max_chars == 0) return false;
    while (line.size() < max_chars) {
        if (pos_ >= text_.size() && !fill()) break;
        if (pos_ >= text_.size()) continue;
        std::size_t want = max_chars - line.size();
        std::size_t avail = std::min(want, text_.size() - pos_);
        std::size_t lf = text_.find('\n', pos_);
        if (lf != std::string::npos && lf < pos_ + avail) {
            line.append(text_, pos_, lf + 1 - pos_);
            pos_ = lf + 1;
            return true;
        }
        line.append(text_, pos_, avail);
        pos_ += avail;
    }
    return !line.empty();
}

}  // namespace velt
