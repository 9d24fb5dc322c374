// Writes that a process crash or a full disk cannot turn into lost data: whole files replaced
// through a synced temporary file, the journal appended and synced before the change it guards,
// and every failed write told to the user as outcome 3.
#include "engine.hpp"
#include "formats/season_file.hpp"
#include "notices/trust_notices.hpp"
#include "text_file.hpp"

namespace velt {

std::string engine::temp_name(std::string_view path) {
    std::string out(path);
    std::size_t name_at = out.rfind('\\');
    name_at = name_at == std::string::npos ? 0 : name_at + 1;
    // The season file goes through the temporary file its design names.
    if (lower(out.substr(name_at)) == season_file::name)
        return out.substr(0, name_at) + std::string(season_file::temp_name);
    // Otherwise the last character becomes "~": never a name the simulator reads (.lst, .trk),
    // never a report's name, and still a DOS 8.3 name.
    if (!out.empty()) out.back() = '~';
    return out;
}

int engine::write_failed(const std::string& path) {
    show(trust_notice::write_failed(path, hs.last_error()));
    return outcome_write_failed;
}

int engine::replace_file(const std::string& path, std::string_view bytes, name_sync names) {
    if (replace_whole_file(hs, path, temp_name(path), bytes, names)) return 0;
    return write_failed(path);
}

std::string engine::journal_path() const {
    return util_file(journal::file_name);
}

namespace {

// The journal's bytes; nothing when it cannot be read or is longer than any journal can be.
whole_read read_journal(host& h, const std::string& path, std::string& bytes) {
    whole_read r = read_whole_file(h, path, bytes, journal::max_file_size);
    if (r != whole_read::done) bytes.clear();
    return r;
}

}  // namespace

journal::contents engine::journal_read(std::size_t* valid_end) {
    std::string bytes;
    read_journal(hs, journal_path(), bytes);
    return journal::parse(bytes, valid_end);
}

int engine::journal_append(const std::string& record, bool commit_names) {
    const std::string path = journal_path();
    // A new journal's name must be on the disk before the change it guards. It is put in place
    // as a replacement: Windows has no directory sync, and only the write-through rename commits
    // a new name there (POSIX syncs the directory after the rename).
    // One too long to be a journal holds no record Veltora can read: an append to it could never
    // be read back either, so the record becomes the journal.
    std::string bytes;
    if (!hs.exists(path) || read_journal(hs, path, bytes) == whole_read::too_large)
        return replace_file(path, record);
    std::size_t end = 0;
    journal::parse(bytes, &end);
    file_id f = hs.open(path, open_mode::read_write);
    if (f == no_file) return write_failed(path);
    std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(record.data()),
                                       record.size());
    bool ok = hs.write_at(f, end, data) == std::int64_t(record.size()) && hs.sync(f) == 0;
    hs.close(f);
    // A new journal's rename was followed by the directory's sync; an appended record was not.
    if (ok && commit_names) ok = hs.sync_directory(ws.current_dir) == 0;
    return ok ? 0 : write_failed(path);
}

int engine::journal_rewrite(const journal::contents& kept) {
    const std::string path = journal_path();
    if (!kept.empty()) return replace_file(path, journal::encode(kept));
    if (!hs.exists(path)) return 0;
    if (hs.remove(path) != 0 || hs.sync_directory(ws.current_dir) != 0) return write_failed(path);
    return 0;
}

int engine::journal_drop(journal::record_kind kind) {
    journal::contents c = journal_read();
    bool had = false;
    auto drop = [&had](auto& record) {
        had = had || record.has_value();
        record.reset();
    };
    if (lineup.cars_put_back) {
        drop(c.cars);
        lineup.cars_put_back = false;
    }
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
    return had ? journal_rewrite(c) : 0;
}

}  // namespace velt
