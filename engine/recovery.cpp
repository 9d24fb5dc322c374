// The start after a process crash: what the journal says was half done is made whole before
// the race-start checks, so that it happens even when a later check fails.
#include <algorithm>

#include "engine.hpp"
#include "formats/car_file.hpp"
#include "formats/checksum.hpp"
#include "formats/grid_memory.hpp"
#include "formats/qual_report.hpp"
#include "formats/race_report.hpp"
#include "formats/race_text.hpp"
#include "formats/season_digest.hpp"
#include "formats/season_file.hpp"
#include "formats/standings_report.hpp"
#include "formats/trucks_dir.hpp"
#include "notices/field_notices.hpp"
#include "notices/trust_notices.hpp"
#include "page/career.hpp"
#include "page/season_page.hpp"
#include "page/season_tools.hpp"
#include "text_file.hpp"
#include "trust/path_safety.hpp"

namespace velt {
namespace {

enum class put_result { written, absent, failed };

// Writes `bytes` at `offset` of an existing file and syncs them; a file that is not there is
// not created (nothing was put back).
put_result put_back(host& h, const std::string& path, std::uint64_t offset,
                    const std::string& bytes) {
    file_id f = h.open(path, open_mode::read_write);
    if (f == no_file) return h.exists(path) ? put_result::failed : put_result::absent;
    std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       bytes.size());
    bool ok = h.write_at(f, offset, data) == std::int64_t(bytes.size()) && h.sync(f) == 0;
    h.close(f);
    return ok ? put_result::written : put_result::failed;
}

}  // namespace

int engine::remove_leftovers() {
    const std::string nn = race_text(current.race_number);
    int result = 0;
    // Without veltora.pts the season may live only in veltora.tmp (a writer that deletes and
    // then renames, as an earlier version may have left it): it becomes the season file. The one
    // exception is a file this version was writing when it ended, which a merge mark it does
    // not match tells.
    const std::string pts = util_file(season_file::name);
    const std::string tmp = util_file(season_file::temp_name);
    if (!hs.exists(pts) && hs.exists(tmp)) {
        // A mark of a race passed tells nothing of the file (its removal may not have reached
        // the disk).
        std::optional<journal::merge_record> mark = files.journal_read().merge;
        if (mark && mark->race != current.race_number) mark.reset();
        std::string season;
        bool half_written =
            mark && (read_whole_file(hs, tmp, season, mark->season_size) != whole_read::done ||
                     season.size() != mark->season_size || crc32(season) != mark->season_crc);
        if (!half_written) {
            file_id f = hs.open(tmp, open_mode::read_write);
            bool ok = f != no_file && hs.sync(f) == 0;
            if (f != no_file) hs.close(f);
            if (!ok || hs.rename(tmp, pts) != 0 || hs.sync_directory(ws.current_dir) != 0)
                return files.write_failed(pts);
        }
    }
    std::vector<std::string> temps = {
        tmp,
        files.temp_name(util_file(nn + std::string(qual_report::file_ending))),
        files.temp_name(util_file(nn + std::string(race_report::file_ending))),
        files.temp_name(util_file(nn + std::string(standings_report::file_ending))),
        files.temp_name(util_file(nn + std::string(season_tools::kept_ending))),
        // The redo copy an undo was writing: of the race before this one until the state file
        // goes back.
        files.temp_name(
            util_file(race_text(current.race_number - 1) + std::string(season_tools::redo_ending))),
        files.temp_name(util_file(field_notices::missing_file_name)),
        files.temp_name(files.journal_path()),
        files.temp_name(util_file(grid_memory::file_name)),
        util_file(season::page_temp_name),
        util_file(season::csv_temp_name),
        util_file(career::page_temp_name),
        util_file(career::csv_temp_name),
        util_file(season_digest::temp_name),
        files.temp_name(trucks_dir_of(ws.simulator_dir) + std::string(entry_list::file_name)),
    };
    for (const std::string& t : temps)
        if (hs.exists(t) && hs.remove(t) != 0 && result == 0) result = files.write_failed(t);
    return result;
}

outcome engine::recover() {
    int result = remove_leftovers();
    if (!hs.exists(files.journal_path())) return outcome_of(result, outcome::refused);
    // A journal that cannot be read, or is too long to be one, holds no record: it goes as one
    // with no whole record does.
    std::string on_disk;
    const whole_read read =
        read_whole_file(hs, files.journal_path(), on_disk, journal::max_file_size);
    if (read != whole_read::done) on_disk.clear();
    journal::contents j = journal::parse(on_disk);
    const std::string in_force = journal::encode(j);
    bool interrupted = false;
    auto failed = [&](const std::string& path) {
        if (result == 0) result = files.write_failed(path);
    };

    // Only the paths that the state file and the calendar give are ever written; the journal's
    // own path fields are only compared with them.
    if (j.options) {
        const std::string options = ws.simulator_dir + "\\race.cfg";
        if (j.options->path != options) {
            j.options.reset();
        } else if (put_result r = put_back(hs, options, 0, j.options->bytes);
                   r != put_result::failed) {
            j.options.reset();
            interrupted = interrupted || r == put_result::written;
        } else {
            failed(options);
        }
    }

    if (j.slots) {
        std::optional<std::string> track = calendar_track(current.race_number);
        std::optional<std::string> dir;
        if (track)
            dir = path_safety::child(ws.simulator_folder() + "tracks", lower(*track),
                                     path_safety::name_kind::directory);
        const std::string saved = dir ? *dir + "\\" + std::string(ed.saved_game) : std::string();
        if (!dir || j.slots->path != saved || j.slots->offset != ed.slot_base) {
            j.slots.reset();
        } else if (put_result r = put_back(hs, saved, j.slots->offset, j.slots->bytes);
                   r != put_result::failed) {
            j.slots.reset();
            interrupted = interrupted || r == put_result::written;
        } else {
            failed(saved);
        }
    }

    // Race results on the disk mean the race was over and restore_values was cut short.
    if (j.cars) {
        const std::string trucks = trucks_dir_of(ws.simulator_dir);
        const std::string results = ws.simulator_folder() + race_text(current.race_number) +
                                    std::string(race_report::file_ending);
        if (j.cars->trucks_dir != trucks) {
            j.cars.reset();
        } else if (hs.exists(results) &&
                   own_values_from_journal(*j.cars, trucks, [&](const std::string& path) {
                       failed(path);
                       return true;
                   })) {
            j.cars.reset();
        }
    }

    // A merge mark for this race whose season file is on the disk: the standings were made.
    const bool merged = race_in_season(j);
    if (!merged) j.merge.reset();

    // The records completed here end; a journal left with no record in force (its first append
    // cut short, or every record ended) is emptied, and one that cannot be read goes.
    if (read != whole_read::done || journal::encode(j) != in_force ||
        (j.empty() && !on_disk.empty()))
        if (int r = files.journal_rewrite(j); r != 0 && result == 0) result = r;
    // The car files keep the race's values while the race is unfinished: the notice says so.
    if (interrupted)
        show(j.cars ? trust_notice::session_interrupted_race_kept()
                    : trust_notice::session_interrupted());
    if (merged && result == 0) {
        paths.drivers_path = trucks_dir_of(ws.simulator_dir) + std::string(entry_list::file_name);
        result = season_page();
        // The standings end with the sync that puts the new season file's name on the disk; a
        // process crash can fall before it, and the page's own sync is not made when its write
        // fails. The name must be on the disk before the race number moves on.
        if (result == 0 && hs.sync_directory(ws.current_dir) != 0)
            result = files.write_failed(ws.current_dir);
        if (result == 0 && store_next_race() != outcome::done) result = outcome_write_failed;
    }
    // An undo or a new season under way is finished.
    if (result == 0) result = complete_season_tools();
    return outcome_of(result, outcome::refused);
}

}  // namespace velt
