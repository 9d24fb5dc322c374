// A new season: the season's own files move into seasons\K\ below the util directory (K the
// next free number) and the state file goes back to race 1, keeping the simulator. The calendar
// and the race updates stay. The archive is journaled first and each step can be done again, so
// a process crash anywhere in it is completed at the next start (recover).
#include "engine.hpp"
#include "formats/race_text.hpp"
#include "formats/season_file.hpp"
#include "notices/season_tools_notices.hpp"
#include "page/season_page.hpp"
#include "page/season_tools.hpp"

namespace velt {

int engine::next_archive() {
    for (int k = 1; k <= season_tools::max_archives; ++k)
        if (!hs.exists(season_tools::archive_path(ws.current_dir, k))) return k;
    return 0;
}

outcome engine::new_season() {
    hs.operation_starts();
    if (outcome o = season_tools_begin(); o != outcome::done) return o;
    if (int r = complete_season_tools(); r != 0) return outcome_of(r, outcome::refused);
    if (season_tools::season_files(hs, ws.current_dir).empty()) {
        show(season_tools_notice::nothing_to_archive());
        return outcome::refused;
    }
    const int k = next_archive();
    if (k == 0) {
        show(season_tools_notice::nothing_to_archive());
        return outcome::refused;
    }
    if (auto blocked = archive_blocked(k)) {
        show(season_tools_notice::archive_refused(blocked->first, blocked->second));
        return outcome::refused;
    }
    if (int r = files.journal_append(journal::encode(journal::archive_record{std::uint32_t(k)}));
        r != 0)
        return outcome_of(r, outcome::refused);
    if (int r = finish_archive(std::uint32_t(k)); r != 0) return outcome_of(r, outcome::refused);
    show(season_tools_notice::archived(season_tools::archive_path(ws.current_dir, k) + "\\"));
    return outcome::done;
}

namespace {

constexpr std::string_view not_a_directory = "a link or not a directory";
constexpr std::string_view link_outside = "a link that points outside";

bool directory_or_none(host& h, const std::string& path) {
    const entry_kind k = h.kind_of(path);
    return k == entry_kind::missing || k == entry_kind::directory;
}

}  // namespace

std::optional<std::pair<std::string, std::string_view>> engine::archive_blocked(int season) {
    // A link in the place of either directory would send the season wherever it points.
    const std::string seasons = util_file(season_tools::archive_dir);
    if (!directory_or_none(hs, seasons)) return std::pair{seasons, not_a_directory};
    const std::string dir = season_tools::archive_path(ws.current_dir, season);
    if (!directory_or_none(hs, dir)) return std::pair{dir, not_a_directory};
    // A name that leads outside is not moved (the host refuses it): the season would be left
    // half moved.
    for (const std::string& name : season_tools::season_files(hs, ws.current_dir))
        if (hs.link_outside(util_file(name))) return std::pair{util_file(name), link_outside};
    return std::nullopt;
}

int engine::drop_archive(std::uint32_t season, const std::string& path, std::string_view what) {
    const std::string seasons = util_file(season_tools::archive_dir);
    const std::string dir = season_tools::archive_path(ws.current_dir, int(season));
    // What moved into a directory of our own goes back; nothing is taken out of a link.
    if (hs.kind_of(seasons) == entry_kind::directory && hs.kind_of(dir) == entry_kind::directory) {
        bool moved = false;
        for (const std::string& name : season_tools::season_files(hs, dir)) {
            if (hs.kind_of(util_file(name)) != entry_kind::missing) continue;
            if (hs.rename(dir + "\\" + name, util_file(name)) != 0)
                return files.write_failed(dir + "\\" + name);
            moved = true;
        }
        if (moved && (hs.sync_directory(ws.current_dir) != 0 || hs.sync_directory(dir) != 0))
            return files.write_failed(ws.current_dir);
    }
    show(season_tools_notice::step_dropped("The new season", path, what));
    scores.season_step_dropped = true;
    if (int r = journal_drop(journal::record_kind::archive); r != 0) return r;
    return 1;
}

int engine::finish_archive(std::uint32_t season) {
    const std::string seasons = util_file(season_tools::archive_dir);
    const std::string dir = season_tools::archive_path(ws.current_dir, int(season));
    if (auto blocked = archive_blocked(int(season)))
        return drop_archive(season, blocked->first, blocked->second);
    // Each new name is on the disk before anything moves into it.
    if (hs.make_directory(seasons) != 0 || hs.sync_directory(ws.current_dir) != 0)
        return files.write_failed(seasons);
    if (hs.make_directory(dir) != 0 || hs.sync_directory(seasons) != 0)
        return files.write_failed(dir);
    for (const std::string& name : season_tools::season_files(hs, ws.current_dir))
        if (hs.rename(util_file(name), dir + "\\" + name) != 0)
            return files.write_failed(util_file(name));
    if (hs.sync_directory(dir) != 0) return files.write_failed(dir);
    if (hs.sync_directory(ws.current_dir) != 0) return files.write_failed(ws.current_dir);
    if (int r = write_race_number(1); r != 0) return r;
    // The career stays in the util directory and now counts the archived season; made before
    // the record goes, so that a crash in its write is made good by completing the archive.
    career_page(0, name_sync::now);
    return journal_drop(journal::record_kind::archive);
}

}  // namespace velt
