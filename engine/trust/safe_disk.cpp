// Writes that a process crash or a full disk cannot turn into lost data: whole files replaced
// through a synced temporary file, the journal appended and synced before the change it guards,
// and every failed write told to the user as outcome 3.
#include "trust/safe_disk.hpp"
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

int safe_disk::journal_append(const std::string& record, bool commit_names) {
    const std::string path = journal_path();
    // A new journal's name must be on the disk before the change it guards. It is put in place
    // as a replacement: Windows has no directory sync, and only the write-through rename commits
    // a new name there (POSIX syncs the directory after the rename).
    // One too long to be a journal holds no record Veltora can read: an append to it could never
    // be read back either, so the record becomes the journal.
    std::string bytes;
    if (!hs_.exists(path) || read_journal(hs_, path, bytes) == whole_read::too_large) {
        int r = replace_file(path, record);
        if (r == 0) names_pending_ = false;
        return r;
    }
    std::size_t end = 0;
    journal::parse(bytes, &end);
    file_id f = hs_.open(path, open_mode::read_write);
    if (f == no_file) return write_failed(path);
    std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(record.data()),
                                       record.size());
    bool ok = hs_.write_at(f, end, data) == std::int64_t(record.size()) && hs_.sync(f) == 0;
    hs_.close(f);
    // A new journal's rename was followed by the directory's sync; an appended record was not.
    if (ok && commit_names) {
        ok = hs_.sync_directory(util_dir_) == 0;
        if (ok) names_pending_ = false;
    }
    return ok ? 0 : write_failed(path);
}

int safe_disk::journal_rewrite(const journal::contents& kept, name_sync names) {
    const std::string path = journal_path();
    if (!kept.empty()) {
        int r = replace_file(path, journal::encode(kept), names);
        if (r == 0) names_pending_ = names == name_sync::later;
        return r;
    }
    if (!hs_.exists(path)) return 0;
    if (hs_.remove(path) != 0) return write_failed(path);
    if (names == name_sync::later) {
        names_pending_ = true;
        return 0;
    }
    if (hs_.sync_directory(util_dir_) != 0) return write_failed(path);
    names_pending_ = false;
    return 0;
}

int safe_disk::commit_names(bool tell) {
    if (!names_pending_) return 0;
    if (hs_.sync_directory(util_dir_) != 0)
        return tell ? write_failed(journal_path()) : write_failed_code;
    names_pending_ = false;
    return 0;
}

int safe_disk::journal_drop(journal::record_kind kind, bool with_cars, name_sync names) {
    journal::contents c = journal_read();
    bool had = false;
    auto drop = [&had](auto& record) {
        had = had || record.has_value();
        record.reset();
    };
    if (with_cars) drop(c.cars);
    switch (kind) {
        case journal::record_kind::options:
            drop(c.options);
            break;
        case journal::record_kind::cars:
            drop(c.cars);
            break;
        case journal::record_kind::slots:
            drop(c.slots);
            break;
        case journal::record_kind::merge:
            drop(c.merge);
            break;
        case journal::record_kind::undo:
            drop(c.undo);
            break;
        case journal::record_kind::archive:
            drop(c.archive);
            break;
        case journal::record_kind::redo:
            drop(c.redo);
            break;
    }
    return had ? journal_rewrite(c, names) : 0;
}

}  // namespace velt::trust
