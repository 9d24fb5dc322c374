// The qualifying evaluation and the starting grid: the player's qualifying result is ranked
// among the real drivers' results, every entry gets a lap time for this track, the lap times go
// into the saved game's slots (the simulator lines the grid up by them) and the qualifying order
// report is written.
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "engine.hpp"
#include "formats/columns.hpp"
#include "formats/grid_memory.hpp"
#include "formats/qual_files.hpp"
#include "formats/qual_report.hpp"
#include "le.hpp"
#include "notices/grid_notices.hpp"
#include "text_file.hpp"

namespace velt {
namespace {

// An entry whose offset is this has no slot in the saved game: no line of the real qualifying
// file named it. Slot bases are far above it, so no real slot is mistaken for it.
constexpr std::int32_t no_slot = 0;

constexpr double ms_per_second = 1000.0;
constexpr double seconds_per_hour = 3600.0;
constexpr int strength_base = 200;  // the player's speed is scaled by (200 - AI_factor) %
constexpr double percent = 0.01;
constexpr std::uint32_t percent_scale = 100;

// Whether a saved game of `size` bytes holds the whole slot at `offset`.
bool holds_slot(std::size_t size, std::int32_t offset) {
    return offset > no_slot && std::size_t(offset) <= size &&
           size - std::size_t(offset) >= saved_game::slot_size;
}

// The lap time stored in a slot of the saved game's bytes; 0 when the game has no such slot.
std::uint32_t read_slot(std::string_view game, std::int32_t offset) {
    if (!holds_slot(game.size(), offset)) return 0;
    std::span<const std::uint8_t> b(reinterpret_cast<const std::uint8_t*>(game.data()),
                                    game.size());
    return le::get_u32(b, std::size_t(offset));
}

// The bytes of `game` from `from` up to `to`, or up to its end when it is shorter.
std::string_view slot_area(std::string_view game, std::size_t from, std::size_t to) {
    if (from >= game.size() || to <= from) return {};
    return game.substr(from, to - from);
}

// The slot at `offset` of the bytes `game`, when the game holds it.
void put_slot(std::string& game, std::int32_t offset, std::uint32_t lap) {
    if (!holds_slot(game.size(), offset)) return;
    le::put_u32(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(game.data()), game.size()),
                std::size_t(offset), lap);
}

// The grid memory in the util directory; nothing when there is none, it is damaged or longer
// than its format allows, or it is no file to read (a folder, a pipe, a link leading outside).
std::optional<grid_memory::record> load_grid_memory(host& h, const std::string& path) {
    std::string bytes;
    // The open refuses what is no file to read; a missing memory is one that does not open.
    if (read_whole_file(h, path, bytes, grid_memory::max_file_size) != whole_read::done)
        return std::nullopt;
    return grid_memory::parse(bytes);
}

// Slots side by side from `offset` on, each written whole: a lap of 65.536 s or more keeps its
// upper half. False when the write failed.
bool write_slots(host& h, file_id f, std::int32_t offset, std::span<const std::uint8_t> slots) {
    if (f == no_file || offset <= no_slot) return true;
    return h.write_at(f, std::uint64_t(offset), slots) == std::int64_t(slots.size());
}

// Speed mode: the lap time of an entry with `speed` on a track of `track_len`.
std::optional<std::uint32_t> speed_lap(double track_len, float speed) {
    if (!(track_len > 0.0) || !(speed > 0.0f)) return std::nullopt;
    double lap = std::floor(seconds_per_hour * track_len * ms_per_second / double(speed));
    return qual_files::lap_ms(double(float(lap)));
}

// The entry among 1 ... field - 1 that the line names. Names are matched by containment, and
// "Joe Smith" is contained in a line of "Joe Smithson": the longest contained name is the
// driver of the line. An empty name names nobody. 0 when no entry matches.
std::size_t matching_entry(const std::vector<drivers>& table, std::size_t field,
                           std::string_view line) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < field; ++i) {
        const std::string_view name = table[i].driver_name;
        if (name.empty() || !columns::contains(line, name)) continue;
        if (best == 0 || name.size() > table[best].driver_name.size()) best = i;
    }
    return best;
}

}  // namespace

void engine::read_player_speed() {
    lineup.player_result_found = false;
    text_reader in(hs, paths.stn_qual_path);
    drivers& player = scores.drivers_data[0];
    std::string line;
    while (in.next_line(line, qual_files::line_chars)) {
        if (columns::contains(line, qual_files::results::time_marker)) lineup.time_speed = 0;
        if (!columns::contains(line, player.short_name)) continue;
        if (lineup.time_speed != 0) {
            player.qual_speed = float(columns::decimal(line, qual_files::results::speed_column));
        } else {
            float seconds = qual_files::seconds_single(line, qual_files::results::time_column);
            player.qual_time = qual_files::lap_ms(double(seconds) * ms_per_second).value_or(0);
        }
        lineup.player_result_found = true;
        break;
    }
}

int engine::get_qualify_times() {
    int result = 0;
    // The player is timed whatever the real qualifying file holds; an entry that no line names
    // this time has no slot (not one left from an earlier evaluation).
    scores.drivers_data[0].offset = std::int32_t(ed.slot_base);
    for (std::size_t i = 1; i < scores.drivers_data.size(); ++i)
        scores.drivers_data[i].offset = no_slot;
    if (!lineup.player_result_found) {
        show(grid_notice::player_result_missing(paths.stn_qual_path));
        result = 1;
    }

    // A missing real qualifying file (a race type that does not need it) gives no line: the
    // player alone is timed.
    text_reader in(hs, paths.qual_path);
    const std::size_t field =
        std::min<std::size_t>(current.number_of_cars, scores.drivers_data.size());
    std::string line;
    while (in.next_line(line, qual_files::line_chars)) {
        if (columns::empty_line(line)) break;
        std::int64_t position = columns::number(line, qual_files::real::position_column);
        if (position >= std::int64_t(current.number_of_cars)) break;
        std::size_t who = matching_entry(scores.drivers_data, field, line);
        if (who == 0) {
            show(grid_notice::unmatched_entry(qual_files::car_text(line),
                                              columns::name(line, qual_files::real::name_column)));
            result = 1;
            continue;
        }
        drivers& d = scores.drivers_data[who];
        d.qual_pos = ed.record_int(position);
        if (lineup.time_speed != 0) {
            d.qual_speed = float(columns::decimal(line, qual_files::real::value_column));
        } else {
            double seconds = qual_files::seconds_double(line, qual_files::real::value_column);
            d.qual_time = qual_files::lap_ms(seconds * ms_per_second).value_or(0);
        }
        d.offset = std::int32_t(ed.slot_base + saved_game::slot_size * who);
    }
    return result;
}

int engine::write_grid() {
    const std::size_t count = std::min({std::size_t(std::max(lineup.counter, 0)),
                                        lineup.qual_order.size(), scores.drivers_data.size()});
    const bool speed_mode = lineup.time_speed != 0;
    // The session found the saved game; one that cannot be opened for writing cannot take the
    // grid, and qualifying must not be reported as done.
    file_id saved = hs.open(paths.bin_path, open_mode::read_write);
    if (saved == no_file) return files.write_failed(paths.bin_path);
    // The grid is scaled from the saved game as the simulator wrote it: when an earlier
    // evaluation of this same save has put its grid into the slots, the grid memory gives the
    // simulator's values back, and the same save gives the same grid however often it is used.
    // A saved game that cannot be read would give a grid scaled from nothing: it takes no grid,
    // and neither does one too large to be a saved game.
    std::string on_disk;
    if (whole_read r = read_whole_open(hs, saved, on_disk, saved_game::max_size);
        r != whole_read::done) {
        hs.close(saved);
        if (r == whole_read::failed) return files.write_failed(paths.bin_path);
        show(grid_notice::saved_game_too_large(paths.bin_path));
        return outcome_write_failed;
    }
    const std::string game =
        grid_memory::simulator_game(load_grid_memory(hs, util_file(grid_memory::file_name)),
                                    paths.bin_path, ed.slot_base, on_disk);

    // The player's own result against the lap time the simulator stored for him: the track's
    // length (speed mode) or the player's time as a whole percentage of it (time mode).
    double track_len = 0.0;
    std::uint32_t stored = 0;
    if (count > 0) {
        drivers& player = scores.drivers_data[0];
        stored = read_slot(game, player.offset);
        if (speed_mode) {
            track_len =
                double(stored) * double(player.qual_speed) / ms_per_second / seconds_per_hour;
            float scaled = player.qual_speed * float(strength_base - current.AI_factor);
            player.qual_speed = float(double(scaled) * percent);
        }
    }
    const std::uint32_t ratio =
        stored != 0 ? scores.drivers_data[0].qual_time * percent_scale / stored : 0;

    // An entry without a slot or without a usable value has no lap time: its slot keeps what
    // the simulator wrote, and nothing is divided by zero.
    std::int32_t slots_end = 0;
    for (std::size_t k = 0; k < count; ++k) {
        drivers& d = scores.drivers_data[k];
        d.timed = false;
        if (d.offset == no_slot) continue;
        std::optional<std::uint32_t> lap;
        if (speed_mode)
            lap = speed_lap(track_len, d.qual_speed);
        else if (k != 0)
            lap = qual_files::lap_ms(double(d.qual_time));
        else if (stored != 0)
            lap = qual_files::lap_ms(double(float(double(d.qual_time) * (ratio * percent))));
        if (!lap) continue;
        d.qual_time = *lap;
        d.timed = true;
        slots_end = std::max(slots_end, d.offset + std::int32_t(saved_game::slot_size));
    }
    {
        int r = patch_slots(saved, count, slots_end, game, on_disk);
        hs.close(saved);
        if (r != 0) return r;
    }

    // The timed entries in qualifying order, then the others in entry-list order.
    std::size_t timed = 0;
    for (std::size_t k = 0; k < count; ++k)
        if (scores.drivers_data[k].timed) lineup.qual_order[timed++] = scores.drivers_data[k];
    sort_qualify(0, int(timed));
    std::size_t at = timed;
    for (std::size_t k = 0; k < count; ++k)
        if (!scores.drivers_data[k].timed) lineup.qual_order[at++] = scores.drivers_data[k];

    return files.replace_file(
        util_file(paths.qual_r2),
        dos_text_encode(qual_report::text(ed, current.no, current.track_file,
                                          std::span<const drivers>(lineup.qual_order.data(), count),
                                          speed_mode)));
}

int engine::patch_slots(file_id saved, std::size_t count, std::int32_t slots_end,
                        std::string_view simulator_game, std::string_view on_disk) {
    if (slots_end <= std::int32_t(ed.slot_base)) return 0;  // no entry has a lap time
    // The slots as the simulator stored them go into the journal before the grid is written.
    journal::slots_record record{
        paths.bin_path, ed.slot_base,
        std::string(slot_area(simulator_game, ed.slot_base, std::size_t(slots_end)))};
    if (files.journal_append(journal::encode(record)) != 0) return outcome_write_failed;

    bool ok = true;
    std::string patched(on_disk);
    // Slots that lie side by side go down in one write each stretch: the same bytes at the same
    // offsets, in the same order.
    std::vector<std::uint8_t> run;
    std::int32_t run_at = no_slot;
    auto write_run = [&] {
        if (!run.empty()) ok = write_slots(hs, saved, run_at, run);
        run.clear();
    };
    for (std::size_t k = 0; ok && k < count; ++k) {
        const drivers& d = scores.drivers_data[k];
        if (!d.timed) continue;
        if (run.empty() || d.offset != run_at + std::int32_t(run.size())) {
            write_run();
            if (!ok) break;
            run_at = d.offset;
        }
        std::uint8_t b[saved_game::slot_size];
        le::put_u32(b, 0, d.qual_time);
        run.insert(run.end(), std::begin(b), std::end(b));
        put_slot(patched, d.offset, d.qual_time);
    }
    if (ok) write_run();
    int r = ok && hs.sync(saved) == 0 ? 0 : files.write_failed(paths.bin_path);
    // The grid is remembered while the journal still holds the simulator's slots: whether a
    // crash leaves the grid or the simulator's slots in the saved game, the next evaluation
    // finds the simulator's values.
    if (r == 0) r = remember_grid(count, simulator_game, patched);
    if (r == 0) return journal_drop(journal::record_kind::slots);
    // The simulator's own slots go back where the disk lets them; the journal keeps them for the
    // next start otherwise.
    std::span<const std::uint8_t> back(reinterpret_cast<const std::uint8_t*>(record.bytes.data()),
                                       record.bytes.size());
    if (hs.write_at(saved, ed.slot_base, back) == std::int64_t(back.size()) && hs.sync(saved) == 0)
        journal_drop(journal::record_kind::slots);
    return r;
}

int engine::remember_grid(std::size_t count, std::string_view simulator_game,
                          std::string_view patched) {
    std::string_view slots =
        slot_area(simulator_game, ed.slot_base, ed.slot_base + saved_game::slot_size * count);
    std::optional<grid_memory::record> memory =
        grid_memory::remember(paths.bin_path, ed.slot_base, slots.size(), simulator_game, patched);
    if (!memory) return 0;  // no slot lies in the saved game: there is nothing to scale from
    // Its name is on the disk before the qualifying report's can be: the slot record's removal
    // right after is written in the journal in place and syncs no name, and a cut that kept the
    // report's new name without this one would leave the grid of an earlier race remembered.
    return files.replace_file(util_file(grid_memory::file_name), grid_memory::encode(*memory));
}

// A bubble sort followed step by step: in speed mode the order of equal speeds depends on it.
void engine::sort_qualify(int start, int count) {
    const bool speed_mode = lineup.time_speed != 0;
    for (int i = start; i <= count - 2; ++i) {
        for (int j = count - 1; j >= i + 1; --j) {
            drivers& a = lineup.qual_order[std::size_t(j - 1)];
            drivers& b = lineup.qual_order[std::size_t(j)];
            bool exchange = speed_mode ? b.qual_speed >= a.qual_speed : b.qual_time < a.qual_time;
            if (!exchange) continue;
            lineup.temporary = a;
            a = b;
            b = lineup.temporary;
        }
    }
}

}  // namespace velt
