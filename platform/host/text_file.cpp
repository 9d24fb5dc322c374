#include "text_file.hpp"

#include <vector>

namespace velt {

std::string dos_text_encode(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string dos_text_decode(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find(dos_end_of_file));
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        out += bytes[i];
    }
    return out;
}

bool read_whole_file(host& h, std::string_view dos_path, std::string& bytes) {
    bytes.clear();
    file_id f = h.open(dos_path, open_mode::read_only);
    if (f == no_file) return false;
    constexpr std::size_t chunk = 8192;
    std::vector<std::uint8_t> buf(chunk);
    std::uint64_t at = 0;
    bool ok = true;
    for (;;) {
        std::int64_t n = h.read_at(f, at, buf);
        if (n < 0) {
            ok = false;
            break;
        }
        bytes.append(reinterpret_cast<const char*>(buf.data()), std::size_t(n));
        at += std::uint64_t(n);
        if (std::size_t(n) < chunk) break;
    }
    h.close(f);
    return ok;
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

bool replace_whole_file(host& h, std::string_view dos_path, std::string_view temp_path,
                        std::string_view bytes) {
    file_id f = h.open(temp_path, open_mode::create_truncate);
    if (f == no_file) return false;
    std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       bytes.size());
    bool ok = h.write_at(f, 0, data) == std::int64_t(bytes.size()) && h.sync(f) == 0;
    h.close(f);
    // A read-only file is replaced all the same (Windows refuses to rename over one).
    if (ok && h.exists(dos_path)) ok = h.set_read_only(dos_path, false) == 0;
    if (!ok || h.rename(temp_path, dos_path) != 0) {
        // The host keeps the reason of the first failure: a successful remove does not reset it.
        h.remove(temp_path);
        return false;
    }
    return h.sync_directory(dos_directory_of(dos_path)) == 0;
}

std::string dos_directory_of(std::string_view dos_path) {
    std::size_t cut = dos_path.rfind('\\');
    if (cut == std::string_view::npos) return std::string(dos_path);
    if (cut == 2 && dos_path.size() > 1 && dos_path[1] == ':')
        return std::string(dos_path.substr(0, 3));
    return std::string(dos_path.substr(0, cut));
}

text_reader::text_reader(host& h, std::string_view dos_path) {
    std::string bytes;
    open_ = read_whole_file(h, dos_path, bytes);
    if (open_) text_ = dos_text_decode(bytes);
}

bool text_reader::next_line(std::string& line, std::size_t max_chars) {
    line.clear();
    if (!open_ || pos_ >= text_.size() || max_chars == 0) return false;
    while (pos_ < text_.size() && line.size() < max_chars) {
        char c = text_[pos_++];
        line += c;
        if (c == '\n') break;
    }
    return true;
}

}  // namespace velt
