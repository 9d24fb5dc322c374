// The carset `veltora`: the race update's entry list copied into the TRUCKS directory, the
// simulator's options pointed at it around each simulator run, and the car values put back
// after the race.
#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "engine.hpp"
#include "formats/binary_field.hpp"
#include "formats/car_file.hpp"
#include "le.hpp"
#include "notices/carset_notices.hpp"
#include "trust/path_safety.hpp"

namespace velt {

namespace {

// Whether the file holds exactly `bytes`. Its length is checked first, so a list of another size
// is never read, and no more than `bytes` is ever read of it. Any failure counts as a
// difference: the copy then replaces the file and tells what went wrong. The open refuses what
// the engine's own reads refuse (a link that leads out of TRUCKS, a pipe, a folder): such a name
// is a difference, never compared through, and the rename puts the list in its place.
bool holds_bytes(host& h, const std::string& path, std::string_view bytes) {
    file_id f = h.open(path, open_mode::read_only);
    if (f == no_file) return false;
    // One byte more than the source is asked for: a read that gives exactly the source's count
    // met the file's end there, so the file is as long as the source without asking its length.
    std::vector<std::uint8_t> on_disk(bytes.size() + 1);
    const bool same = h.read_at(f, 0, on_disk) == std::int64_t(bytes.size()) &&
                      std::equal(bytes.begin(), bytes.end(), on_disk.begin(),
                                 [](char a, std::uint8_t b) { return std::uint8_t(a) == b; });
    h.close(f);
    return same;
}

}  // namespace

outcome engine::make_car_patches() {
    std::string source =
        ws.start_path + lower("\\races\\" + current.no + "\\" + std::string(entry_list::file_name));
    if (int r = copy_files(paths.drivers_path, source); r != 0)
        return outcome_of(r, outcome::refused);
    show(carset_notices::carset_in_place);

    // The player's name is only shown on the DOS result screens: a missing or short player file
    // leaves it empty and changes nothing else.
    file_id f = hs.open(trucks_dir() + std::string(car_file::player_file), open_mode::read_write);
    if (f == no_file) return outcome::done;
    std::uint32_t length = 0;
    std::string name;
    if (binary_field::read_counted_text(hs, f, car_file::full_name_len, user_name_chars, length,
                                        name))
        lineup.user_name = name;
    hs.close(f);
    return outcome::done;
}

// Only byte-for-byte copies exist: no line ends are translated. The copy replaces the
// destination whole (a read-only one too): a process crash or a full disk leaves the old list or
// the new one, never a cut list that would give the simulator a wrong field.
int engine::copy_files(const std::string& dst_p, const std::string& src_p) {
    file_id src = hs.open(src_p, open_mode::read_write);
    if (src == no_file) {
        show(fill_row(carset_notices::not_found, {src_p}));
        return 1;
    }
    std::string bytes;
    std::vector<std::uint8_t> buffer(copy_chunk);
    bool ok = true;
    // A list longer than an entry list can be is not read (nor copied) beyond that: the reads
    // ask for one byte past the longest list at the most, and a list that gives it is too long.
    constexpr std::uint64_t read_limit = entry_list::max_file_size + 1;
    bool too_large = false;
    for (std::uint64_t at = 0; !too_large;) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(copy_chunk, read_limit - at));
        std::int64_t n = hs.read_at(src, at, std::span<std::uint8_t>(buffer.data(), want));
        if (n < 0) {
            ok = false;
            break;
        }
        bytes.append(reinterpret_cast<const char*>(buffer.data()), std::size_t(n));
        at += std::uint64_t(n);
        too_large = at > entry_list::max_file_size;
        if (std::size_t(n) < want) break;
    }
    hs.close(src);
    if (too_large) {
        show(fill_row(carset_notices::too_large, {src_p}));
        return 1;
    }
    if (!ok) {
        show(fill_row(carset_notices::not_found, {src_p}));
        return 1;
    }
    // Every start of a race after its first finds its own list in TRUCKS already: reading it
    // costs less than writing, syncing and renaming the same bytes again.
    if (holds_bytes(hs, dst_p, bytes)) return 0;
    // TRUCKS is synced after the rename. A cut that lost the new name would leave the list
    // before it, whole, and the start after the cut may not come back to this race (a recovery
    // that finishes its standings moves the season on first): the weekend would end with
    // another race's list in TRUCKS.
    return files.replace_file(dst_p, bytes);
}

namespace {

bool write_image(host& h, file_id f, std::span<const std::uint8_t> bytes) {
    return h.write_at(f, 0, bytes) == std::int64_t(bytes.size());
}

}  // namespace

int engine::store_old_carset_name(std::uint8_t opt, const std::string& also_journal) {
    // The records that go into the journal with no options record (none is written) still go
    // before anything they guard.
    auto journal_alone = [&] {
        if (opt == 0 || also_journal.empty()) return 0;
        return files.journal_append(also_journal) != 0 ? outcome_write_failed : 0;
    };
    file_id f = hs.open(paths.gameopts_path, open_mode::read_write);
    if (f == no_file) {
        // Without an options file the simulator runs with its own defaults and there is nothing
        // to put back. One that is there but cannot be opened for writing would leave the
        // simulator on the user's carset, or keep the patch: a failed write either way (the
        // journal keeps the user's options for the next start).
        if (hs.exists(paths.gameopts_path) || (opt == 0 && patch.options_journaled))
            return files.write_failed(paths.gameopts_path);
        return journal_alone();
    }
    if (opt != 0) {
        std::size_t count = patch.old_g_opts_size;
        if (patch.options_journaled) {
            // A patch of this run could not be put back: the file holds the patch, and the user's
            // own options are those the journal and old_g_opts keep.
            patch.g_opts = patch.old_g_opts;
        } else {
            // A read of the whole image gives what a shorter file holds: its length is not asked.
            std::int64_t n = hs.read_at(f, 0, patch.g_opts);
            count = n < 0 ? 0 : std::size_t(n);
            patch.old_g_opts = patch.g_opts;
            patch.old_g_opts_size = count;
        }
        le::put_u32(patch.g_opts, options_file::ai_strength, current.AI_strength);
        le::put_u32(patch.g_opts, options_file::number_of_cars, current.number_of_cars);
        le::put_u32(patch.g_opts, options_file::zero_field, 0);
        le::put_u32(patch.g_opts, options_file::temperature, current.temperature);
        le::put_u32(patch.g_opts, options_file::wind_speed, current.wind_speed);
        patch.g_opts[options_file::wind_dir] = current.wind_dir;
        le::put_u32(patch.g_opts, options_file::one_field, 1);
        auto name = patch.g_opts.begin() + options_file::carset_name;
        std::fill_n(name, options_file::carset_name_size, std::uint8_t(0));
        std::copy(options_file::carset.begin(), options_file::carset.end(), name);

        // The user's own settings go into the journal before the patch touches them.
        journal::options_record rec{
            paths.gameopts_path,
            std::string(reinterpret_cast<const char*>(patch.old_g_opts.data()), count)};
        // The records given with it go in the same write (the race's car record).
        if (patch.options_journaled
                ? journal_alone() != 0
                : files.journal_append(journal::encode(rec) + also_journal) != 0) {
            hs.close(f);
            return outcome_write_failed;
        }
        patch.options_journaled = true;
        // A short options file is patched only as far as it goes: it never grows.
        if (write_image(hs, f, std::span<const std::uint8_t>(patch.g_opts.data(), count))) {
            hs.close(f);
            return 0;
        }
        int r = files.write_failed(paths.gameopts_path);
        // What the failed write may have changed goes back at once where the disk lets it.
        patch.g_opts = patch.old_g_opts;
        if (write_image(hs, f, std::span<const std::uint8_t>(patch.g_opts.data(), count)) &&
            hs.sync(f) == 0 && journal_drop(journal::record_kind::options) == 0)
            patch.options_journaled = false;
        hs.close(f);
        return r;
    }
    patch.g_opts = patch.old_g_opts;
    if (!patch.options_journaled) {
        // No patch of this run stands (none was made, or a failed one was put back at once):
        // there is nothing to write.
        hs.close(f);
        return 0;
    }
    // Only what the patch saved goes back, and never past the file's end: a file the simulator
    // cut short does not grow.
    std::int64_t length = hs.length(f);
    std::size_t have = std::size_t(std::clamp<std::int64_t>(length, 0, options_file::image_size));
    std::size_t count = std::min(have, patch.old_g_opts_size);
    bool ok = write_image(hs, f, std::span<const std::uint8_t>(patch.g_opts.data(), count)) &&
              hs.sync(f) == 0;
    hs.close(f);
    if (!ok) return files.write_failed(paths.gameopts_path);
    // The options are back on the disk: a removed record that comes back puts back the same
    // bytes. Its done record goes down with the journal's next synced append (the slot record,
    // the race's records), or with the journal's sync at the session's end.
    if (int r = journal_drop(journal::record_kind::options, name_sync::later); r != 0) return r;
    patch.options_journaled = false;
    return 0;
}

int engine::restore_values() {
    return put_back_cars(std::min<std::uint32_t>(current.number_of_cars, max_field));
}

int engine::restore_cars(std::size_t limit) {
    if (int r = put_back_cars(limit); r != 0) return r;
    return journal_drop(journal::record_kind::cars);
}

int engine::put_back_cars(std::size_t limit) {
    std::string dir = trucks_dir();
    // Every truck's values are written before any file is synced, so that the disk can take
    // the writes together; the car record stays until all of them are synced.
    std::vector<std::pair<file_id, std::size_t>> kept;
    auto failed = [&](std::size_t i) {
        int r = files.write_failed(dir + lineup.car[i].CAR_name);
        for (const auto& [f, k] : kept) hs.close(f);
        return r;
    };
    for (std::size_t i = 0; i < limit; ++i) {
        file_id f = no_file;
        car_file_io::write_result r = car_file_io::write_values_kept(
            hs, path_safety::child(dir, lineup.car[i].CAR_name), lineup.car_backup[i], f);
        if (f != no_file) kept.emplace_back(f, i);
        if (car_file_io::write_failed(r)) return failed(i);
    }
    for (const auto& [f, i] : kept)
        if (hs.sync(f) != 0) return failed(i);
    for (const auto& [f, i] : kept) hs.close(f);
    // Every truck has its own values again, on the disk: the car record has done its work. It
    // stays until the journal is next rewritten; whichever of the two journals a cut leaves, the
    // car files hold the values it names as their own.
    lineup.cars_put_back = true;
    return 0;
}

}  // namespace velt
