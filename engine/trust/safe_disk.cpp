// Writes that a process crash or a full disk cannot turn into lost data: whole files replaced
// through a synced temporary file, the journal appended and synced before the change it guards,
// and every failed write told to the user as outcome 3.
#include "trust/safe_disk.hpp"

#include <algorithm>

#include "formats/dos_join.hpp"

#include "formats/ascii.hpp"
#include "formats/season_file.hpp"
#include "notices/trust_notices.hpp"

namespace velt::trust {

std::string safe_disk::temp_name(std::string_view path) {
    std::string out(path);
    std::size_t name_at = out.rfind('\\');
    name_at = name_at == std::string::npos ? 0 : name_at + 1;
    // The season file goes through the temporary file its design names.
    if (ascii::lower(out.substr(name_at)) == season_file::name)
        return out.substr(0, name_at) + std::string(season_file::temp_name);
    // Otherwise the last character becomes "~": never a name the simulator reads (.lst, .trk),
    // never a report's name, and still a DOS 8.3 name.
    if (!out.empty()) out.back() = '~';
    return out;
}

int safe_disk::write_failed(const std::string& path) {
    tell_.show(trust_notice::write_failed(path, hs_.last_error()));
    return write_failed_code;
}

int safe_disk::replace_file(const std::string& path, std::string_view bytes, name_sync names) {
    if (replace_whole_file(hs_, path, temp_name(path), bytes, names)) return 0;
    return write_failed(path);
}

std::string safe_disk::journal_path() const {
    return dos_join(util_dir_, journal::file_name);
}

namespace {

// The journal's bytes; nothing when it cannot be read or is longer than any journal can be.
whole_read read_journal(host& h, const std::string& path, std::string& bytes) {
    whole_read r = read_whole_file(h, path, bytes, journal::max_file_size);
    if (r != whole_read::done) bytes.clear();
    return r;
}

}  // namespace

journal::contents safe_disk::journal_read(std::size_t* valid_end) {
    std::string bytes;
    read_journal(hs_, journal_path(), bytes);
    return journal::parse(bytes, valid_end);
}

// The journal opened for reading and writing at once, so that a record is appended with one
// open: its bytes as long as it was when opened, none when it is longer than any journal can be.
safe_disk::open_journal::open_journal(host& h, const std::string& path) : hs(h) {
    f = h.open(path, open_mode::read_write);
    if (f == no_file) return;
    const std::int64_t length = h.length(f);
    if (length < 0) {
        read = whole_read::failed;
        return;
    }
    if (std::uint64_t(length) > journal::max_file_size) {
        read = whole_read::too_large;
        return;
    }
    bytes.resize(std::size_t(length));
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::int64_t n =
            h.read_at(f, at,
                      std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(bytes.data()) + at,
                                              bytes.size() - at));
        if (n < 0) {
            read = whole_read::failed;
            bytes.clear();
            return;
        }
        if (n == 0) break;
        at += std::size_t(n);
    }
    bytes.resize(at);
    read = whole_read::done;
}

void safe_disk::open_journal::close() {
    if (f != no_file) hs.close(f);
    f = no_file;
}

// Writes `data` at the journal's valid end. Bytes past that end (a record torn by a cut) are
// zeroed in the same write, so that no old bytes behind the new record are ever read as one.
int safe_disk::write_in_place(open_journal& j, std::size_t end, const std::string& data,
                              bool sync) {
    const std::string path = journal_path();
    std::string out = data;
    if (j.bytes.size() > end + out.size()) out.append(j.bytes.size() - end - out.size(), '\0');
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(out.data()),
                                        out.size());
    bool ok =
        hs_.write_at(j.f, end, bytes) == std::int64_t(out.size()) && (!sync || hs_.sync(j.f) == 0);
    j.close();
    if (!ok) return write_failed(path);
    if (sync) removal_pending_ = false;
    return 0;
}

// Empties the journal where it stands: its name stays, and no directory sync is needed for it.
int safe_disk::cut_back(bool sync) {
    const std::string path = journal_path();
    file_id f = hs_.open(path, open_mode::create_truncate);
    if (f == no_file) return write_failed(path);
    bool ok = !sync || hs_.sync(f) == 0;
    hs_.close(f);
    if (!ok) return write_failed(path);
    removal_pending_ = !sync;
    return 0;
}

// The journal written anew, whole, through its temporary file: a new journal (its name must be on
// the disk before the change it guards, and only the write-through rename commits a new name on
// Windows, which has no directory sync), one too long to be read, one grown past compact_size,
// and one that cannot be opened for writing in place.
int safe_disk::journal_anew(const std::string& bytes) {
    int r = replace_file(journal_path(), bytes);
    if (r == 0) removal_pending_ = false;
    return r;
}

int safe_disk::journal_append(const std::string& record, bool commit_names) {
    const std::string path = journal_path();
    open_journal j(hs_, path);
    if (j.f == no_file) return hs_.exists(path) ? write_failed(path) : journal_anew(record);
    // One too long to be a journal holds no record Veltora can read: an append to it could never
    // be read back either, so the record becomes the journal.
    if (j.read == whole_read::too_large) {
        j.close();
        return journal_anew(record);
    }
    // A journal whose bytes cannot be read has no valid end to append at.
    if (j.read != whole_read::done) {
        j.close();
        return write_failed(path);
    }
    std::size_t end = 0;
    journal::contents c = journal::parse(j.bytes, &end);
    if (end + record.size() > journal::compact_size) {
        j.close();
        return journal_anew(journal::encode(c) + record);
    }
    // The sync of the append also puts every removal written before it on the disk.
    if (int r = write_in_place(j, end, record, true); r != 0) return r;
    // The names of the directory's earlier replacements: an append changes no name.
    if (commit_names && hs_.sync_directory(util_dir_) != 0) return write_failed(path);
    return 0;
}

int safe_disk::end_records(open_journal& j, std::size_t end, const journal::contents& kept,
                           const journal::done_record& done, name_sync names) {
    const bool sync = names == name_sync::now;
    const std::string record = journal::encode(done);
    // One that cannot be opened for writing (read-only) is replaced whole, as before it was
    // kept in place.
    if (j.f == no_file || (!kept.empty() && end + record.size() > journal::compact_size)) {
        j.close();
        return journal_anew(journal::encode(kept));
    }
    if (kept.empty()) {
        j.close();
        return cut_back(sync);
    }
    if (int r = write_in_place(j, end, record, sync); r != 0) return r;
    if (!sync) removal_pending_ = true;
    return 0;
}

int safe_disk::journal_rewrite(const journal::contents& kept) {
    const std::string path = journal_path();
    if (!hs_.exists(path)) return kept.empty() ? 0 : journal_anew(journal::encode(kept));
    open_journal j(hs_, path);
    if (j.read != whole_read::done) {
        j.close();
        if (!kept.empty()) return journal_anew(journal::encode(kept));
        // A journal that cannot be read (a pipe, a file too long to be one) goes by its name.
        if (hs_.remove(path) != 0 || hs_.sync_directory(util_dir_) != 0) return write_failed(path);
        removal_pending_ = false;
        return 0;
    }
    std::size_t end = 0;
    const journal::contents c = journal::parse(j.bytes, &end);
    if (kept.empty()) {
        j.close();
        return j.bytes.empty() ? 0 : cut_back(true);
    }
    // What the journal holds beyond `kept` is ended by a done record; a journal that would not
    // then read as `kept` (a record kept that it does not hold) is written anew.
    const std::vector<journal::record_kind> keep = journal::kinds_in_force(kept);
    journal::done_record done;
    for (journal::record_kind k : journal::kinds_in_force(c))
        if (std::find(keep.begin(), keep.end(), k) == keep.end()) done.kinds.push_back(k);
    if (done.kinds.empty() && journal::encode(c) == journal::encode(kept)) {
        j.close();
        return 0;
    }
    const std::string ended = j.bytes.substr(0, end) + journal::encode(done);
    if (done.kinds.empty() || journal::encode(journal::parse(ended)) != journal::encode(kept)) {
        j.close();
        return journal_anew(journal::encode(kept));
    }
    return end_records(j, end, kept, done, name_sync::now);
}

int safe_disk::commit_names(bool tell) {
    if (!removal_pending_) return 0;
    const std::string path = journal_path();
    file_id f = hs_.open(path, open_mode::read_write);
    bool ok = f != no_file && hs_.sync(f) == 0;
    if (f != no_file) hs_.close(f);
    if (!ok) return tell ? write_failed(path) : write_failed_code;
    removal_pending_ = false;
    return 0;
}

int safe_disk::journal_drop(journal::record_kind kind, bool with_cars, name_sync names) {
    const std::string path = journal_path();
    open_journal j(hs_, path);
    if (j.f == no_file) {
        // One that cannot be opened for writing (read-only) is read and, when a record goes,
        // written anew; a missing or unreadable one holds no record to drop.
        if (!hs_.exists(path) || read_journal(hs_, path, j.bytes) != whole_read::done) return 0;
    } else if (j.read != whole_read::done) {
        j.close();
        return 0;
    }
    std::size_t end = 0;
    journal::contents c = journal::parse(j.bytes, &end);
    journal::done_record done;
    auto drop = [&done](auto& record, journal::record_kind k) {
        if (record.has_value()) done.kinds.push_back(k);
        record.reset();
    };
    if (with_cars) drop(c.cars, journal::record_kind::cars);
    switch (kind) {
        case journal::record_kind::options:
            drop(c.options, kind);
            break;
        case journal::record_kind::cars:
            drop(c.cars, kind);
            break;
        case journal::record_kind::slots:
            drop(c.slots, kind);
            break;
        case journal::record_kind::merge:
            drop(c.merge, kind);
            break;
        case journal::record_kind::undo:
            drop(c.undo, kind);
            break;
        case journal::record_kind::archive:
            drop(c.archive, kind);
            break;
        case journal::record_kind::redo:
            drop(c.redo, kind);
            break;
        case journal::record_kind::done:
            break;
    }
    if (done.kinds.empty()) {
        j.close();
        return 0;
    }
    return end_records(j, end, c, done, names);
}

}  // namespace velt::trust
