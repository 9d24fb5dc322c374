/*
 * Packs season records into one byte string and reads them back. A header with magic, version and
 * record count comes first, then for each record a length, a body and a CRC over both. encode_body
 * and parse_body go through the same fields in the same order, so they have to change together.
 * The bytes parse hands back for a record can go into encode again as they are, and set_stand_mark
 * changes one mark in an encoded file without encoding the rest.
 */
#include "formats/season_digest.hpp"

#include <span>

#include "formats/checksum.hpp"
#include "le.hpp"

namespace velt::season_digest {
namespace {

std::span<const std::uint8_t> bytes_of(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A record's body written field by field.
class writer {
  public:
    explicit writer(std::string& out) : out_(out) {}
    void u8(std::uint8_t v) { out_ += char(v); }
    void flag(bool v) { u8(v ? 1 : 0); }
    void u16(std::uint16_t v) {
        u8(std::uint8_t(v));
        u8(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(std::uint8_t(v >> (8 * i)));
    }
    void i32(std::int32_t v) { u32(std::uint32_t(v)); }
    // The length takes one byte, so a text must be within 255 characters for the reader to find
    // its end. Nothing here tests that; fits is where text lengths are checked.
    void text(std::string_view s) {
        u8(std::uint8_t(s.size()));
        out_ += s;
    }
    void mark(const report_mark& m) {
        flag(m.present);
        u32(m.size);
        u32(m.covered);
        u32(m.crc);
    }

  private:
    std::string& out_;
};

// A record's body read field by field: every read is checked against the body's end, and a
// failed one leaves the reader failed.
class reader {
  public:
    explicit reader(std::string_view body) : b_(body) {}
    bool ok() const { return ok_; }
    bool at_end() const { return at_ == b_.size(); }
    std::uint8_t u8() {
        if (!room(1)) return 0;
        return std::uint8_t(b_[at_++]);
    }
    bool flag() {
        std::uint8_t v = u8();
        if (v > 1) ok_ = false;
        return v == 1;
    }
    std::uint16_t u16() {
        if (!room(2)) return 0;
        std::uint16_t v = le::get_u16(bytes_of(b_), at_);
        at_ += 2;
        return v;
    }
    std::uint32_t u32() {
        if (!room(4)) return 0;
        std::uint32_t v = le::get_u32(bytes_of(b_), at_);
        at_ += 4;
        return v;
    }
    std::int32_t i32() { return std::int32_t(u32()); }
    std::string_view text() {
        std::size_t n = u8();
        if (!room(n)) return {};
        std::string_view s = b_.substr(at_, n);
        at_ += n;
        return s;
    }
    report_mark mark() {
        report_mark m;
        m.present = flag();
        m.size = u32();
        m.covered = u32();
        m.crc = u32();
        return m;
    }
    // A count of rows, each at least `row_bytes` long: more than `most`, or more than the body
    // can hold, fails.
    std::size_t count(std::size_t n, std::size_t most, std::size_t row_bytes) {
        // The position stays within the body, so the subtraction cannot wrap. With 30 bytes left,
        // 4 qualifying rows of at least 7 bytes pass and 5 fail, before a table is resized for
        // them. After an earlier failure the count is 0 too.
        if (n > most || n * row_bytes > b_.size() - at_) ok_ = false;
        return ok_ ? n : 0;
    }

  private:
    // After a failure the position stands still and each later read gives zero or an empty text,
    // so parse_body can read on and test ok once at its end.
    bool room(std::size_t n) {
        if (!ok_ || n > b_.size() - at_) ok_ = false;
        return ok_;
    }
    std::string_view b_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The fewest bytes a row of each table takes (its numbers and its texts' lengths).
constexpr std::size_t qual_row_least = 4 + 3;
constexpr std::size_t result_row_least = 16 + 2;
constexpr std::size_t stand_row_least = 9 + 1;

void encode_body(const record& r, writer& w) {
    w.u16(r.race);
    // The marks have to stay in front of the first text, where their places are fixed: 13 bytes
    // each after the 2 of the race number, which puts the stand mark 28 bytes into the body for
    // set_stand_mark to overwrite.
    for (const report_mark* m : {&r.qual_mark, &r.result_mark, &r.stand_mark, &r.before_mark})
        w.mark(*m);
    w.text(r.player);
    w.flag(r.qual_found);
    w.flag(r.speed_mode);
    w.u16(std::uint16_t(r.qual.size()));
    for (const qual_line& q : r.qual) {
        w.i32(q.position);
        w.text(q.name);
        w.text(q.speed);
        w.text(q.time);
    }
    w.flag(r.result_found);
    w.text(r.result_event);
    w.text(r.result_track);
    w.u16(std::uint16_t(r.result.size()));
    for (const result_line& l : r.result) {
        w.i32(l.finish);
        w.i32(l.start);
        w.text(l.number);
        w.text(l.name);
        w.i32(l.laps_completed);
        w.i32(l.laps_led);
    }
    w.flag(r.stand_found);
    w.text(r.stand_event);
    w.text(r.stand_track);
    w.flag(r.player_present);
    w.i32(r.player_position);
    w.i32(r.player_points);
    w.u32(std::uint32_t(r.stand.size()));
    for (const standing& s : r.stand) {
        w.flag(s.present);
        w.i32(s.position);
        w.i32(s.points);
        w.text(s.key);
    }
}

bool parse_body(std::string_view body, record& r) {
    reader in(body);
    r.race = in.u16();
    for (report_mark* m : {&r.qual_mark, &r.result_mark, &r.stand_mark, &r.before_mark})
        *m = in.mark();
    r.player = in.text();
    r.qual_found = in.flag();
    r.speed_mode = in.flag();
    r.qual.resize(in.count(in.u16(), max_qual_rows, qual_row_least));
    for (qual_line& q : r.qual) {
        q.position = in.i32();
        q.name = in.text();
        q.speed = in.text();
        q.time = in.text();
    }
    r.result_found = in.flag();
    r.result_event = in.text();
    r.result_track = in.text();
    r.result.resize(in.count(in.u16(), max_result_rows, result_row_least));
    for (result_line& l : r.result) {
        l.finish = in.i32();
        l.start = in.i32();
        l.number = in.text();
        l.name = in.text();
        l.laps_completed = in.i32();
        l.laps_led = in.i32();
    }
    r.stand_found = in.flag();
    r.stand_event = in.text();
    r.stand_track = in.text();
    r.player_present = in.flag();
    r.player_position = in.i32();
    r.player_points = in.i32();
    r.stand.resize(in.count(in.u32(), max_stand_rows, stand_row_least));
    for (standing& s : r.stand) {
        s.present = in.flag();
        s.position = in.i32();
        s.points = in.i32();
        s.key = in.text();
    }
    // Bytes left over after the last standing reject the body just as a short one does.
    return in.ok() && in.at_end() && r.race >= 1 && r.race <= max_races;
}

bool text_fits(std::string_view s) {
    return s.size() <= max_text;
}

}  // namespace

// encode does not call this, so the caller has to: parse stops at a record whose race number or
// row counts are outside these limits, and the records after it are lost too.
bool fits(const record& r) {
    if (r.race < 1 || r.race > max_races || r.qual.size() > max_qual_rows ||
        r.result.size() > max_result_rows || r.stand.size() > max_stand_rows)
        return false;
    for (std::string_view s :
         {r.player, r.result_event, r.result_track, r.stand_event, r.stand_track})
        if (!text_fits(s)) return false;
    for (const qual_line& q : r.qual)
        if (!text_fits(q.name) || !text_fits(q.speed) || !text_fits(q.time)) return false;
    for (const result_line& l : r.result)
        if (!text_fits(l.number) || !text_fits(l.name)) return false;
    for (const standing& s : r.stand)
        if (!text_fits(s.key)) return false;
    return true;
}

std::string encode(const std::vector<record>& records) {
    std::vector<entry> entries;
    entries.reserve(records.size());
    for (const record& r : records) entries.push_back({&r, {}});
    return encode(entries);
}

std::string encode(std::span<const entry> records, std::size_t* last_at) {
    std::size_t size = header::size;
    for (const entry& e : records) size += e.bytes.size();
    std::string out;
    out.reserve(size);
    out.assign(header::size, '\0');
    out.replace(header::magic_at, magic.size(), magic);
    out[header::version_at] = char(version & 0xff);
    out[header::version_at + 1] = char(version >> 8);
    out[header::records_at] = char(records.size() & 0xff);
    out[header::records_at + 1] = char(records.size() >> 8);
    std::string body;
    for (const entry& e : records) {
        // Overwritten for each record, so it ends as the start of the last one, an offset
        // set_stand_mark can take; with no records it is left as it was.
        if (last_at != nullptr) *last_at = out.size();
        // Ready bytes are a whole record with its length and checksum, and e.r is not looked at.
        if (!e.bytes.empty()) {
            out += e.bytes;
            continue;
        }
        body.clear();
        writer w(body);
        encode_body(*e.r, w);
        const std::size_t at = out.size();
        writer(out).u32(std::uint32_t(body.size()));
        out += body;
        // The checksum is worked out before its own bytes are appended, so it covers this record's
        // length and body and nothing else.
        writer(out).u32(crc32(std::string_view(out).substr(at)));
    }
    return out;
}

// The offset is that of a record's length field in an encoded file. The new mark is as long as the
// old, so nothing after it moves. The checksum has to be worked out again after the change, or
// parse would stop at this record.
void set_stand_mark(std::string& file, std::size_t at, const report_mark& m) {
    std::string mark;
    writer(mark).mark(m);
    file.replace(at + stand_mark_at, mark_size, mark);
    const std::size_t body_size = le::get_u32(bytes_of(file), at);
    const std::size_t crc_at = at + length_size + body_size;
    std::string crc;
    writer(crc).u32(crc32(std::string_view(file).substr(at, crc_at - at)));
    file.replace(crc_at, checksum_size, crc);
}

std::vector<record> parse(std::string_view file, std::vector<std::string_view>* bytes) {
    std::vector<record> out;
    if (bytes != nullptr) bytes->clear();
    if (file.size() < header::size || file.substr(header::magic_at, magic.size()) != magic ||
        le::get_u16(bytes_of(file), header::version_at) != version)
        return out;
    const std::size_t count = le::get_u16(bytes_of(file), header::records_at);
    if (count > max_races) return out;
    std::size_t at = header::size;
    // Damage ends the reading at the record it is found in and keeps the ones before it: where the
    // next record starts is known only from this one's length.
    for (std::size_t k = 0; k < count; ++k) {
        if (file.size() - at < length_size + checksum_size) break;
        const std::size_t body_size = le::get_u32(bytes_of(file), at);
        // The check above leaves room for the length and the checksum, so these subtractions
        // cannot wrap.
        if (body_size > max_record_size ||
            body_size > file.size() - at - length_size - checksum_size)
            break;
        const std::string_view whole = file.substr(at, length_size + body_size);
        // For a body of 100 bytes the checksum covers 104, is stored 104 bytes after the record's
        // start, and the next record starts at 108.
        if (le::get_u32(bytes_of(file), at + whole.size()) != crc32(whole)) break;
        record r;
        if (!parse_body(whole.substr(length_size), r)) break;
        out.push_back(std::move(r));
        // The views point into the file's text, which has to outlive them; they match the returned
        // records index by index.
        if (bytes != nullptr) bytes->push_back(file.substr(at, whole.size() + checksum_size));
        at += whole.size() + checksum_size;
    }
    return out;
}

}  // namespace velt::season_digest
