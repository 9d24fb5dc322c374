/*
 * Builds and checks copies of the season file: a header with its own CRC, then the season's bytes,
 * whose length and CRC the header holds. encode makes a whole copy in memory. open_checked goes
 * through check_open, which reads the header, compares it with the wanted kind and race, and then
 * runs the payload through the CRC in chunks. An undo file that does not start with the magic goes
 * to check_old instead and is judged as plain season text. Refusals travel as a problem in
 * `checked`, and a file stays open only when there is none.
 */
#include "formats/undo_copy.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <span>

#include "formats/binary_field.hpp"
#include "formats/checksum.hpp"
#include "le.hpp"

namespace velt::undo_copy {
namespace {

constexpr std::size_t chunk_size = 64 * 1024;
constexpr std::uint8_t known_flags = had_season_flag;

// Tabs and NUL are refused along with the other control characters; "\r" and "\n" are the two let
// through.
bool plain_byte(std::uint8_t b) {
    // Names may hold the letters of a code page above 0x7F; control characters are no text.
    return b >= 0x20 || b == '\r' || b == '\n';
}

// Reads `count` bytes of `f` from `at` on in chunks, each given to `see`; false when a read fails
// or comes short.
template <class See>
bool each_chunk(host& h, file_id f, std::uint64_t at, std::uint64_t count, See see) {
    // The one buffer is reused for each chunk, so `see` must not keep its view. A count of 150000
    // is read as 65536, 65536 and 18928 bytes; a count of 0 reads nothing and succeeds. `see` can
    // also end the reading by returning false, which the caller has to tell apart from a failed
    // read.
    auto buf = std::make_unique_for_overwrite<std::uint8_t[]>(chunk_size);
    for (std::uint64_t done = 0; done < count;) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(chunk_size, count - done));
        if (h.read_at(f, at + done, std::span<std::uint8_t>(buf.get(), want)) != std::int64_t(want))
            return false;
        if (!see(std::string_view(reinterpret_cast<const char*>(buf.get()), want))) return false;
        done += want;
    }
    return true;
}

checked refused(problem p) {
    checked c;
    c.p = p;
    return c;
}

// Judges a file without a header. Having no stored CRC to compare with, it goes by the content:
// plain bytes, lines within the limit and a closing line end. An empty file passes for race 1
// alone.
checked check_old(host& h, file_id f, std::uint64_t size, int race) {
    if (size == 0) {
        if (race != 1) return refused(problem::old_refused);
        checked c;
        c.old_copy = true;
        c.h.race = std::uint8_t(race);
        return c;
    }
    if (size > max_season_size) return refused(problem::too_large);
    std::uint32_t crc = 0;
    std::size_t line = 0;
    bool text = true;
    char last = 0;
    bool read = each_chunk(h, f, 0, size, [&](std::string_view chunk) {
        for (char ch : chunk) {
            if (!plain_byte(std::uint8_t(ch))) return text = false;
            // Counts the characters since the last "\n" across chunk borders, since `line` lives
            // outside the lambda. A "\r" is counted too, hence the one extra allowed below.
            line = ch == '\n' ? 0 : line + 1;
            if (line > max_line_chars + 1) return text = false;  // its "\r" aside
        }
        last = chunk.back();
        crc = crc32_update(crc, chunk);
        return true;
    });
    // Text is asked about first because a refused byte also makes each_chunk return false, and
    // would otherwise be reported as unreadable. `last` tells the file's end only when the whole
    // file was read.
    if (!text || (read && last != '\n')) return refused(problem::old_refused);
    if (!read) return refused(problem::unreadable);
    checked c;
    c.old_copy = true;
    // The header is made up from what was just read, so the caller gets length and CRC as for a
    // copy that has one.
    c.h = header{copy_kind::undo, std::uint8_t(race), true, std::uint32_t(size), crc};
    return c;
}

}  // namespace

std::string encode_header(const header& h) {
    std::array<std::uint8_t, header_size> b{};
    std::copy(magic.begin(), magic.end(), b.begin() + field::magic);
    b[field::kind] = std::uint8_t(h.kind);
    b[field::race] = h.race;
    b[field::flags] = h.had_season ? had_season_flag : 0;
    b[field::reserved] = 0;
    le::put_u32(b, field::length, h.length);
    le::put_u32(b, field::crc, h.crc);
    // The header's CRC is taken last, once the bytes it covers are in place; a field put in
    // afterwards would make decode_header refuse the copy.
    std::string_view covered(reinterpret_cast<const char*>(b.data()), header_crc_covers);
    le::put_u32(b, field::header_crc, crc32(covered));
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// Looks at the first header_size bytes only and ignores what follows. The magic and the CRC are
// checked before any other field is used.
std::optional<header> decode_header(std::string_view bytes) {
    if (bytes.size() < header_size || bytes.substr(field::magic, magic.size()) != magic)
        return std::nullopt;
    std::span<const std::uint8_t> b(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                    header_size);
    if (le::get_u32(b, field::header_crc) != crc32(bytes.substr(0, header_crc_covers)))
        return std::nullopt;
    // The kind is compared as a raw byte, so that only a known value is cast to copy_kind.
    const std::uint8_t kind = b[field::kind];
    if (kind != std::uint8_t(copy_kind::undo) && kind != std::uint8_t(copy_kind::redo))
        return std::nullopt;
    // A flag bit this code does not know, or a reserved byte in use, refuses the copy rather than
    // being ignored. A new flag therefore has to be added to known_flags as well.
    if ((b[field::flags] & ~known_flags) != 0 || b[field::reserved] != 0) return std::nullopt;
    header h;
    h.kind = copy_kind(kind);
    h.race = b[field::race];
    h.had_season = (b[field::flags] & had_season_flag) != 0;
    h.length = le::get_u32(b, field::length);
    h.crc = le::get_u32(b, field::crc);
    // No season and a length contradict each other; an empty season that did exist is allowed.
    if (!h.had_season && h.length != 0) return std::nullopt;
    return h;
}

std::string encode(copy_kind kind, int race, bool had_season, std::string_view season) {
    // The race must fit in 8 bits and the season's length in 32, as the casts keep only the low
    // bits.
    header h{kind, std::uint8_t(race), had_season, std::uint32_t(season.size()), crc32(season)};
    // One buffer of the copy's length: a long season's file is copied into it once.
    std::string out;
    out.reserve(header_size + season.size());
    out += encode_header(h);
    out += season;
    return out;
}

checked check_open(host& h, file_id f, copy_kind kind, int race) {
    const std::int64_t size = h.length(f);
    if (size < 0) return refused(problem::unreadable);
    std::string head;
    const std::size_t first = std::size_t(std::min<std::int64_t>(size, std::int64_t(header_size)));
    if (!binary_field::read_bytes(h, f, 0, first, head)) return refused(problem::unreadable);
    // A file shorter than the magic is compared with as much of it as there is, so a copy cut
    // after two bytes counts as cut short, not as foreign. Any text starts with an empty one, so
    // an empty file needs its own test: for undo it goes to check_old, for redo it is cut short.
    if (!head.starts_with(magic.substr(0, std::min(head.size(), magic.size()))) || head.empty()) {
        if (kind == copy_kind::undo) return check_old(h, f, std::uint64_t(size), race);
        return refused(size == 0 ? problem::cut_short : problem::damaged);
    }
    if (head.size() < header_size) return refused(problem::cut_short);
    std::optional<header> hd = decode_header(head);
    if (!hd) return refused(problem::damaged);
    if (hd->kind != kind || hd->race != race) return refused(problem::other_race);
    if (hd->length > max_season_size) return refused(problem::too_large);
    // Added in 64 bits, so the sum cannot wrap. The file must end exactly with the payload: one
    // byte less is cut short, one more too large.
    const std::uint64_t want = header_size + std::uint64_t(hd->length);
    if (std::uint64_t(size) < want) return refused(problem::cut_short);
    if (std::uint64_t(size) > want) return refused(problem::too_large);
    std::uint32_t crc = 0;
    if (!each_chunk(h, f, header_size, hd->length, [&](std::string_view chunk) {
            crc = crc32_update(crc, chunk);
            return true;
        }))
        return refused(problem::unreadable);
    if (crc != hd->crc) return refused(problem::damaged);
    checked c;
    c.h = *hd;
    c.payload_at = header_size;
    return c;
}

file_id open_checked(host& h, std::string_view path, copy_kind kind, int race, checked& c) {
    c = checked{};
    const entry_kind k = h.kind_of(path);
    if (k != entry_kind::regular) {
        c.p = k == entry_kind::missing ? problem::missing : problem::not_a_file;
        return no_file;
    }
    file_id f = h.open(path, open_mode::read_only);
    if (f == no_file) {
        c.p = problem::unreadable;
        return no_file;
    }
    c = check_open(h, f, kind, race);
    if (c.p == problem::none) return f;
    h.close(f);
    return no_file;
}

std::string_view problem_text(problem p) {
    switch (p) {
        case problem::none:
            return "whole";
        case problem::missing:
            return "not there";
        case problem::not_a_file:
            return "not a plain file";
        case problem::cut_short:
            return "cut short";
        case problem::too_large:
            return "larger than a season file can be";
        case problem::damaged:
            return "damaged";
        case problem::other_race:
            return "not the copy of this race";
        case problem::unreadable:
            return "not readable";
        case problem::old_refused:
            return "not a season file";
    }
    // Reached only by a value outside the enumerators. Without a default case, a compiler that
    // checks switches can point out a new problem that has no text.
    return "damaged";
}

}  // namespace velt::undo_copy
