/*
 * Turns journal records into framed, checksummed bytes and back, in memory only. Each
 * single-record encode builds a payload with the put_ helpers and hands it to frame; parse walks
 * the bytes from the start, checks each frame and gives its payload to read_record, which sets or
 * ends records in one contents value. The two sides share no field table, so the order of fields
 * in an encode must match its case in read_record. Limits are enforced on reading only: whoever
 * fills a record keeps its fields within them.
 */
#include "trust/journal.hpp"

#include "formats/checksum.hpp"

namespace velt::journal {
namespace {

constexpr std::string_view magic = "VJ";
constexpr std::size_t kind_at = 2;
constexpr std::size_t length_at = 3;
constexpr std::size_t text_length_size = 2;
constexpr std::size_t max_text = 1024;

// Low byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void put_u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char(std::uint8_t(v >> (8 * i)));
}
void put_u16(std::string& out, std::uint16_t v) {
    out += char(std::uint8_t(v));
    out += char(std::uint8_t(v >> 8));
}
void put_text(std::string& out, std::string_view s) {
    put_u16(out, std::uint16_t(s.size()));
    out += s;
}

// Reads payload fields in order; any read past the end or past a limit spoils the whole record.
class reader {
  public:
    explicit reader(std::string_view b) : b_(b) {}
    // A failure sticks, so a caller may read several fields in a row and check once before using
    // them.
    bool ok() const { return ok_; }
    // Checked with ok(): a payload with bytes left over after its last field is refused too.
    bool at_end() const { return pos_ == b_.size(); }
    std::uint32_t u32() {
        if (!take(4)) return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(std::uint8_t(b_[pos_ - 4 + std::size_t(i)])) << (8 * i);
        return v;
    }
    std::uint16_t u16() {
        if (!take(text_length_size)) return 0;
        return std::uint16_t(std::uint8_t(b_[pos_ - 2]) | std::uint8_t(b_[pos_ - 1]) << 8);
    }
    std::uint8_t u8() {
        if (!take(1)) return 0;
        return std::uint8_t(b_[pos_ - 1]);
    }
    // The limit is checked before anything is copied, and a length over it spoils the reader even
    // when the bytes are there.
    std::string bytes(std::size_t n, std::size_t limit) {
        if (n > limit) ok_ = false;
        if (!ok_ || !take(n)) return {};
        return std::string(b_.substr(pos_ - n, n));
    }
    // When the length itself cannot be read, u16() gives 0 and has already spoiled the reader, so
    // the empty text is not taken for a real one.
    std::string text() { return bytes(u16(), max_text); }
    car_values values() {
        car_values v{};
        std::string s = bytes(car_values_size, car_values_size);
        for (std::size_t i = 0; i < s.size(); ++i) v[i] = std::uint8_t(s[i]);
        return v;
    }

  private:
    bool take(std::size_t n) {
        // pos_ never passes the size, so this subtraction cannot wrap, while pos_ + n could for a
        // huge n.
        if (!ok_ || b_.size() - pos_ < n) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }
    // A view, not a copy: the bytes must outlive the reader.
    std::string_view b_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

std::string frame(record_kind k, const std::string& payload) {
    std::string out(magic);
    out += char(k);
    put_u32(out, std::uint32_t(payload.size()));
    out += payload;
    // The checksum is computed before put_u32 appends it, so it covers header and payload only. An
    // undo record has a 4-byte payload and takes 7 + 4 + 4 = 15 bytes.
    put_u32(out, crc32(out));
    return out;
}

void put_values(std::string& out, const car_values& v) {
    out.append(reinterpret_cast<const char*>(v.data()), v.size());
}

// Ends the record of kind `k` (none need be in force); false for a kind no record has.
bool end_kind(record_kind k, contents& c) {
    switch (k) {
        case record_kind::options:
            c.options.reset();
            return true;
        case record_kind::cars:
            c.cars.reset();
            return true;
        case record_kind::slots:
            c.slots.reset();
            return true;
        case record_kind::merge:
            c.merge.reset();
            return true;
        case record_kind::undo:
            c.undo.reset();
            return true;
        case record_kind::archive:
            c.archive.reset();
            return true;
        case record_kind::redo:
            c.redo.reset();
            return true;
        case record_kind::done:
            return false;
    }
    // Reached for byte values that match no enumerator, since the kind is cast straight from the
    // file.
    return false;
}

// Each record is built in a local and stored in `c` only once its whole payload has passed, so a
// refused one leaves `c` as it was. An accepted one replaces an earlier record of its kind.
bool read_record(record_kind k, std::string_view payload, contents& c) {
    reader r(payload);
    switch (k) {
        case record_kind::options: {
            options_record o;
            o.path = r.text();
            // The length byte can say up to 255, but anything over max_options spoils the record.
            o.bytes = r.bytes(r.u8(), max_options);
            if (!r.ok() || !r.at_end()) return false;
            c.options = std::move(o);
            return true;
        }
        case record_kind::cars: {
            cars_record o;
            o.trucks_dir = r.text();
            std::size_t n = r.u8();
            if (n > max_cars) return false;
            // Stops at the first entry that cannot be read whole; the check after the loop then
            // refuses the record.
            for (std::size_t i = 0; i < n && r.ok(); ++i) {
                car_entry e;
                e.name = r.text();
                e.original = r.values();
                e.race = r.values();
                o.entries.push_back(std::move(e));
            }
            if (!r.ok() || !r.at_end()) return false;
            c.cars = std::move(o);
            return true;
        }
        case record_kind::slots: {
            slots_record o;
            o.path = r.text();
            o.offset = r.u32();
            o.bytes = r.bytes(r.u16(), max_slot_bytes);
            if (!r.ok() || !r.at_end()) return false;
            c.slots = std::move(o);
            return true;
        }
        case record_kind::merge: {
            merge_record o;
            o.race = r.u32();
            o.season_size = r.u32();
            o.season_crc = r.u32();
            if (!r.ok() || !r.at_end()) return false;
            c.merge = o;
            return true;
        }
        case record_kind::undo: {
            undo_record o;
            o.race = r.u32();
            if (!r.ok() || !r.at_end()) return false;
            c.undo = o;
            return true;
        }
        case record_kind::archive: {
            archive_record o;
            o.season = r.u32();
            if (!r.ok() || !r.at_end()) return false;
            c.archive = o;
            return true;
        }
        case record_kind::redo: {
            redo_record o;
            o.race = r.u32();
            if (!r.ok() || !r.at_end()) return false;
            c.redo = o;
            return true;
        }
        case record_kind::done: {
            // A damaged one ends nothing: every kind is checked before any record goes.
            if (payload.empty() || payload.size() > max_done_kinds) return false;
            // Kinds are ended in a copy: a payload of 2 then 9 clears the cars there, fails on 9,
            // and `c` keeps its cars.
            contents after = c;
            for (char ended : payload)
                if (!end_kind(record_kind(std::uint8_t(ended)), after)) return false;
            c = std::move(after);
            return true;
        }
    }
    return false;
}

}  // namespace

std::string encode(const options_record& r) {
    std::string p;
    put_text(p, r.path);
    p += char(std::uint8_t(r.bytes.size()));
    p += r.bytes;
    return frame(record_kind::options, p);
}

std::string encode(const cars_record& r) {
    std::string p;
    put_text(p, r.trucks_dir);
    p += char(std::uint8_t(r.entries.size()));
    for (const car_entry& e : r.entries) {
        put_text(p, e.name);
        put_values(p, e.original);
        put_values(p, e.race);
    }
    return frame(record_kind::cars, p);
}

std::string encode(const slots_record& r) {
    std::string p;
    put_text(p, r.path);
    put_u32(p, r.offset);
    put_u16(p, std::uint16_t(r.bytes.size()));
    p += r.bytes;
    return frame(record_kind::slots, p);
}

std::string encode(const merge_record& r) {
    std::string p;
    put_u32(p, r.race);
    put_u32(p, r.season_size);
    put_u32(p, r.season_crc);
    return frame(record_kind::merge, p);
}

std::string encode(const undo_record& r) {
    std::string p;
    put_u32(p, r.race);
    return frame(record_kind::undo, p);
}

std::string encode(const archive_record& r) {
    std::string p;
    put_u32(p, r.season);
    return frame(record_kind::archive, p);
}

std::string encode(const redo_record& r) {
    std::string p;
    put_u32(p, r.race);
    return frame(record_kind::redo, p);
}

std::string encode(const done_record& r) {
    std::string p;
    // No count is written: the frame's payload length gives it. An empty list makes a record that
    // parse refuses.
    for (record_kind k : r.kinds) p += char(k);
    return frame(record_kind::done, p);
}

// The order is fixed and no done record is written, so equal contents give equal bytes;
// safe_disk::journal_rewrite compares journals this way. Empty contents give an empty string.
std::string encode(const contents& c) {
    std::string out;
    if (c.options) out += encode(*c.options);
    if (c.cars) out += encode(*c.cars);
    if (c.slots) out += encode(*c.slots);
    if (c.merge) out += encode(*c.merge);
    if (c.undo) out += encode(*c.undo);
    if (c.archive) out += encode(*c.archive);
    if (c.redo) out += encode(*c.redo);
    return out;
}

// Stops at the first frame that fails and does not search for a later one. With a whole 15-byte
// record followed by 10 torn bytes, the 10 are fewer than the smallest frame's 11, so the loop
// ends and `valid_end` is 15.
contents parse(std::string_view file, std::size_t* valid_end) {
    contents c;
    std::size_t pos = 0;
    while (file.size() - pos >= header_size + checksum_size) {
        std::string_view rest = file.substr(pos);
        if (rest.substr(0, magic.size()) != magic) break;
        reader head(rest.substr(length_at, 4));
        std::uint32_t length = head.u32();
        // The length comes from the file, so it is checked before it is used to cut `rest`. The
        // loop condition keeps the subtraction from wrapping: 30 bytes left allow a payload of at
        // most 19.
        if (length > max_payload || rest.size() - header_size - checksum_size < length) break;
        std::string_view framed = rest.substr(0, header_size + length);
        reader sum(rest.substr(header_size + length, checksum_size));
        if (sum.u32() != crc32(framed)) break;
        auto k = record_kind(std::uint8_t(rest[kind_at]));
        // A good checksum is not enough: an unknown kind or a field over its limit also ends the
        // reading here, and pos stays before that record.
        if (!read_record(k, framed.substr(header_size), c)) break;
        pos += header_size + length + checksum_size;
    }
    if (valid_end != nullptr) *valid_end = pos;
    return c;
}

// Lists at most seven kinds and never done, so the result fits the payload of one done record.
std::vector<record_kind> kinds_in_force(const contents& c) {
    std::vector<record_kind> out;
    if (c.options) out.push_back(record_kind::options);
    if (c.cars) out.push_back(record_kind::cars);
    if (c.slots) out.push_back(record_kind::slots);
    if (c.merge) out.push_back(record_kind::merge);
    if (c.undo) out.push_back(record_kind::undo);
    if (c.archive) out.push_back(record_kind::archive);
    if (c.redo) out.push_back(record_kind::redo);
    return out;
}

// Each byte is judged alone: with original 10 20 and race 11 21, a file holding 11 20 passes and
// one holding 11 22 does not.
bool ours(const car_values& now, const car_entry& e) {
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] != e.original[i] && now[i] != e.race[i]) return false;
    return true;
}

}  // namespace velt::journal
