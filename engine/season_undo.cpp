// Taking back the last standings: the season file goes back to the copy kept before that race's
// merge, the state file back to that race, its standings report goes and the season page is made
// again. The race report stays, so the standings can be made again from a corrected one; the
// season file the undo replaces is kept (NNredo.pts) until then. The undo is journaled first and
// each step can be done twice, so a process crash anywhere in it is completed at the next start
// (recover); a copy that is not what it must be is refused before anything changes.
#include "engine.hpp"
#include "formats/binary_field.hpp"
#include "formats/checksum.hpp"
#include "formats/race_text.hpp"
#include "formats/season_file.hpp"
#include "formats/standings_report.hpp"
#include "formats/trucks_dir.hpp"
#include "formats/undo_copy.hpp"
#include "notices/season_tools_notices.hpp"
#include "page/season_page.hpp"
#include "page/season_reports.hpp"
#include "page/season_tools.hpp"
#include "text_file.hpp"

namespace velt {
namespace {

std::string kept_name(int race) {
    return race_text(race) + std::string(season_tools::kept_ending);
}
std::string redo_name(int race) {
    return race_text(race) + std::string(season_tools::redo_ending);
}
std::string redo_report_name(int race) {
    return race_text(race) + std::string(season_tools::redo_report_ending);
}

constexpr int refused = 1;

// Whether the season file as it is can be kept in a copy: nothing, or what is wrong with it.
std::optional<undo_copy::problem> not_keepable(host& h, const std::string& pts) {
    const entry_kind k = h.kind_of(pts);
    if (k == entry_kind::missing) return std::nullopt;
    if (k != entry_kind::regular) return undo_copy::problem::not_a_file;
    file_id f = h.open(pts, open_mode::read_only);
    if (f == no_file) return undo_copy::problem::unreadable;
    const std::int64_t size = h.length(f);
    h.close(f);
    if (size < 0) return undo_copy::problem::unreadable;
    if (size > std::int64_t(undo_copy::max_season_size)) return undo_copy::problem::too_large;
    return std::nullopt;
}

// The part of `f` from `offset` on, `count` bytes, copied with its CRC-32 taken on the way.
part_copy crc_part(file_id f, std::uint64_t offset, std::uint64_t count, std::uint32_t& crc) {
    part_copy part;
    part.source = f;
    part.offset = offset;
    part.count = count;
    part.take = [&crc](std::string_view chunk) {
        crc = crc32_update(crc, chunk);
        return true;
    };
    return part;
}

}  // namespace

int engine::keep_season_before_merge(std::string_view season_before, bool had_season) {
    // The undos of this race and the races after it, one after the other, kept what they
    // replaced: the season is scored again from here, and those go.
    for (int race = current.race_number; race <= season_tools::max_race; ++race) {
        bool any = false;
        for (const std::string& name : {redo_name(race), redo_report_name(race)}) {
            const std::string path = util_file(name);
            if (hs.kind_of(path) == entry_kind::missing) continue;
            any = true;
            if (hs.remove(path) != 0) return files.write_failed(path);
        }
        if (!any) break;
    }
    return files.replace_file(util_file(kept_name(current.race_number)),
                              undo_copy::encode(undo_copy::copy_kind::undo, current.race_number,
                                                had_season, season_before),
                              name_sync::later);
}

std::string engine::standings_event(int race) {
    const std::string report =
        util_file(race_text(race) + std::string(standings_report::file_ending));
    return season::read_stand_report(hs, report).event;
}

int engine::write_race_number(std::uint8_t race) {
    const std::string state = state_path();
    file_id f = hs.open(state, open_mode::read_write);
    if (f == no_file) return files.write_failed(state);
    bool ok = binary_field::write_u8(hs, f, state_file::race_number,
                                     std::uint8_t(race + state_file::race_bias)) &&
              hs.sync(f) == 0;
    hs.close(f);
    if (!ok) return files.write_failed(state);
    current.race_number = race;
    return 0;
}

int engine::remove_season_file(const std::string& path) {
    if (hs.kind_of(path) == entry_kind::missing) return 0;
    if (hs.remove(path) != 0 || hs.sync_directory(ws.current_dir) != 0)
        return files.write_failed(path);
    return 0;
}

outcome engine::season_tools_begin() {
    journal::contents j = files.journal_read();
    if (j.session_open_at(current.race_number)) {
        show(season_tools_notice::session_open(race_text(current.race_number)));
        return outcome::refused;
    }
    // The merge mark of a race passed (its removal is left to the journal's next sync) goes
    // before a tool moves the race number: moved back onto the mark's race, it would read as
    // standings under way.
    if (j.merge_done_at(current.race_number))
        if (int r = journal_drop(journal::record_kind::merge); r != 0)
            return outcome_of(r, outcome::refused);
    return outcome::done;
}

outcome engine::undo_standings() {
    hs.operation_starts();
    if (outcome o = season_tools_begin(); o != outcome::done) return o;
    if (int r = complete_season_tools(); r != 0) return outcome_of(r, outcome::refused);
    if (current.race_number < 2) {
        show(season_tools_notice::nothing_to_undo());
        return outcome::refused;
    }
    const std::uint32_t race = current.race_number - 1u;
    const std::string nn = race_text(int(race));
    const std::string kept = util_file(kept_name(int(race)));
    // Nothing is journaled before the copy is known whole and the season file can be kept.
    undo_copy::checked c;
    file_id f = undo_copy::open_checked(hs, kept, undo_copy::copy_kind::undo, int(race), c);
    if (f == no_file) {
        show(c.p == undo_copy::problem::missing
                 ? season_tools_notice::not_kept(nn, kept)
                 : season_tools_notice::copy_refused(nn, kept, undo_copy::problem_text(c.p)));
        return outcome::refused;
    }
    hs.close(f);
    const std::string pts = util_file(season_file::name);
    if (auto p = not_keepable(hs, pts)) {
        show(season_tools_notice::season_not_kept(nn, pts, undo_copy::problem_text(*p)));
        return outcome::refused;
    }
    // A redo copy of this race is from before its last standings (they remove it): it is not
    // the season this undo replaces.
    const std::string redo = util_file(redo_name(int(race)));
    if (hs.kind_of(redo) != entry_kind::missing &&
        (hs.remove(redo) != 0 || hs.sync_directory(ws.current_dir) != 0))
        return outcome_of(files.write_failed(redo), outcome::refused);
    const std::string event = standings_event(int(race));
    if (int r = files.journal_append(journal::encode(journal::undo_record{race})); r != 0)
        return outcome_of(r, outcome::refused);
    if (int r = finish_undo(race); r != 0) return outcome_of(r, outcome::refused);
    show(season_tools_notice::undone(nn, event));
    return outcome::done;
}

int engine::keep_season_before_undo(std::uint32_t race) {
    const std::string redo = util_file(redo_name(int(race)));
    const std::string pts = util_file(season_file::name);
    if (auto p = not_keepable(hs, pts)) return drop_undo(race, pts, undo_copy::problem_text(*p));
    if (hs.kind_of(pts) == entry_kind::missing)
        return files.replace_file(redo, undo_copy::encode(undo_copy::copy_kind::redo, int(race),
                                                          false, std::string_view()));
    file_id f = hs.open(pts, open_mode::read_only);
    const std::int64_t size = f == no_file ? -1 : hs.length(f);
    if (size < 0) {
        if (f != no_file) hs.close(f);
        return drop_undo(race, pts, undo_copy::problem_text(undo_copy::problem::unreadable));
    }
    std::uint32_t crc = 0;
    part_copy part = crc_part(f, 0, std::uint64_t(size), crc);
    part.head_size = undo_copy::header_size;
    part.finish = [&](std::string& head) {
        head = undo_copy::encode_header(
            {undo_copy::copy_kind::redo, std::uint8_t(race), true, std::uint32_t(size), crc});
        return true;
    };
    const bool ok = replace_with_part(hs, redo, files.temp_name(redo), part);
    hs.close(f);
    return ok ? 0 : files.write_failed(redo);
}

int engine::finish_undo(std::uint32_t race) {
    const std::string kept = util_file(kept_name(int(race)));
    const std::string redo = util_file(redo_name(int(race)));
    undo_copy::checked c;
    file_id f = undo_copy::open_checked(hs, kept, undo_copy::copy_kind::undo, int(race), c);
    if (f == no_file) {
        // Only a hand could have changed it since the undo began. Once the state file is back
        // the season file is too, and what is left needs no copy.
        if (current.race_number == race) return finish_undo_after_season(race);
        return drop_undo(race, kept, undo_copy::problem_text(c.p));
    }
    // The season file the undo replaces is kept first, once: a copy that is there was made by
    // this undo (undo_standings removes one from before). With the state file back already the
    // season file is back too, and is no longer the one to keep (an undo of the version before,
    // which kept none, cut short there).
    if (current.race_number == race + 1 && hs.kind_of(redo) == entry_kind::missing) {
        if (int r = keep_season_before_undo(race); r != 0) {
            hs.close(f);
            return r;
        }
    }
    const int r = season_from_copy(f, c);
    hs.close(f);
    if (r != 0) return r;
    return finish_undo_after_season(race);
}

int engine::season_from_copy(file_id f, const undo_copy::checked& c) {
    const std::string pts = util_file(season_file::name);
    // A copy that had no season file stands for none: the race was the season's first.
    if (!c.h.had_season) return remove_season_file(pts);
    // The copy is checked again as it goes: it may have changed since it was checked.
    std::uint32_t crc = 0;
    part_copy part = crc_part(f, c.payload_at, c.h.length, crc);
    part.finish = [&](std::string&) { return crc == c.h.crc; };
    return replace_with_part(hs, pts, files.temp_name(pts), part) ? 0 : files.write_failed(pts);
}

int engine::finish_undo_after_season(std::uint32_t race) {
    const std::string nn = race_text(int(race));
    if (int r = write_race_number(std::uint8_t(race)); r != 0) return r;
    // The standings report is kept for redo, under a name no view reads.
    const std::string report = util_file(nn + std::string(standings_report::file_ending));
    if (hs.kind_of(report) != entry_kind::missing) {
        const std::string kept = util_file(redo_report_name(int(race)));
        if (hs.rename(report, kept) != 0 || hs.sync_directory(ws.current_dir) != 0)
            return files.write_failed(report);
    }
    // The page is a view of the season: made again up to the race before, or gone with the
    // season's last standings; a failure here is as silent as after the standings.
    if (race > 1) {
        season::write_season_files(hs, ws.current_dir, int(race) - 1,
                                   trucks_dir_of(ws.simulator_dir));
    } else {
        for (std::string_view page : {season::page_name, season::csv_name})
            if (hs.exists(util_file(page))) hs.remove(util_file(page));
    }
    career_page(int(race) - 1, name_sync::now);
    return journal_drop(journal::record_kind::undo);
}

int engine::drop_undo(std::uint32_t race, const std::string& path, std::string_view what) {
    const std::string nn = race_text(int(race));
    const std::string redo = util_file(redo_name(int(race)));
    // A whole redo copy is the season file as this undo found it: it goes back (the undo may
    // have replaced it already), and the copy goes with the undo.
    undo_copy::checked c;
    file_id f = undo_copy::open_checked(hs, redo, undo_copy::copy_kind::redo, int(race), c);
    if (f != no_file) {
        int r = season_from_copy(f, c);
        hs.close(f);
        if (r == 0) r = remove_season_file(redo);
        if (r != 0) return r;
    }
    show(season_tools_notice::step_dropped("The undo of race " + nn, path, what));
    scores.season_step_dropped = true;
    if (int r = journal_drop(journal::record_kind::undo); r != 0) return r;
    return refused;
}

int engine::complete_season_tools() {
    // A step that could not complete was dropped and told: the program goes on.
    const auto unless_dropped = [this](int r) {
        return r == refused && scores.season_step_dropped ? 0 : r;
    };
    journal::contents j = files.journal_read();
    if (j.archive) {
        if (int r = unless_dropped(finish_archive(j.archive->season)); r != 0) return r;
        j = files.journal_read();
    }
    if (j.redo) {
        int r = 0;
        // The redo took the state file on to the race after, or was about to.
        if (j.redo->race == current.race_number || j.redo->race + 1 == current.race_number) {
            r = unless_dropped(finish_redo(j.redo->race));
        } else {
            r = journal_drop(journal::record_kind::redo);
        }
        if (r != 0) return r;
        j = files.journal_read();
    }
    if (!j.undo) return 0;
    // The undo took the state file back to its race, or was about to.
    if (j.undo->race == current.race_number || j.undo->race + 1 == current.race_number)
        return unless_dropped(finish_undo(j.undo->race));
    return journal_drop(journal::record_kind::undo);
}

outcome engine::redo_standings() {
    hs.operation_starts();
    if (outcome o = season_tools_begin(); o != outcome::done) return o;
    if (int r = complete_season_tools(); r != 0) return outcome_of(r, outcome::refused);
    const std::uint32_t race = current.race_number;
    const std::string nn = race_text(int(race));
    const std::string redo = util_file(redo_name(int(race)));
    const std::string report = util_file(redo_report_name(int(race)));
    // Nothing is journaled before what the undo kept is known whole.
    undo_copy::checked c;
    file_id f = undo_copy::open_checked(hs, redo, undo_copy::copy_kind::redo, int(race), c);
    if (f == no_file) {
        show(c.p == undo_copy::problem::missing
                 ? season_tools_notice::nothing_to_redo()
                 : season_tools_notice::redo_refused(nn, redo, undo_copy::problem_text(c.p)));
        return outcome::refused;
    }
    hs.close(f);
    if (hs.kind_of(report) != entry_kind::regular) {
        show(season_tools_notice::redo_refused(
            nn, report,
            undo_copy::problem_text(hs.kind_of(report) == entry_kind::missing
                                        ? undo_copy::problem::missing
                                        : undo_copy::problem::not_a_file)));
        return outcome::refused;
    }
    if (int r = files.journal_append(journal::encode(journal::redo_record{race})); r != 0)
        return outcome_of(r, outcome::refused);
    if (int r = finish_redo(race); r != 0) return outcome_of(r, outcome::refused);
    show(season_tools_notice::redone(nn, standings_event(int(race))));
    return outcome::done;
}

int engine::finish_redo(std::uint32_t race) {
    const std::string redo = util_file(redo_name(int(race)));
    undo_copy::checked c;
    file_id f = undo_copy::open_checked(hs, redo, undo_copy::copy_kind::redo, int(race), c);
    if (f == no_file) {
        // The copy goes last but one, after the state file: without it the rest needs none.
        if (current.race_number == race + 1) return finish_redo_after_season(race);
        return drop_redo(race, redo, undo_copy::problem_text(c.p));
    }
    const int r = season_from_copy(f, c);
    hs.close(f);
    if (r != 0) return r;
    return finish_redo_after_season(race);
}

int engine::finish_redo_after_season(std::uint32_t race) {
    const std::string nn = race_text(int(race));
    if (int r = write_race_number(std::uint8_t(race + 1)); r != 0) return r;
    const std::string kept = util_file(redo_report_name(int(race)));
    if (hs.kind_of(kept) != entry_kind::missing) {
        const std::string report = util_file(nn + std::string(standings_report::file_ending));
        if (hs.rename(kept, report) != 0 || hs.sync_directory(ws.current_dir) != 0)
            return files.write_failed(kept);
    }
    // The page as the standings of the race made it; its failure is as silent as theirs.
    season::write_season_files(hs, ws.current_dir, int(race), trucks_dir_of(ws.simulator_dir));
    career_page(int(race), name_sync::now);
    if (int r = remove_season_file(util_file(redo_name(int(race)))); r != 0) return r;
    return journal_drop(journal::record_kind::redo);
}

int engine::drop_redo(std::uint32_t race, const std::string& path, std::string_view what) {
    // The season file before the redo was the undo copy's season (the undo put it there).
    const std::string kept = util_file(kept_name(int(race)));
    undo_copy::checked c;
    file_id f = undo_copy::open_checked(hs, kept, undo_copy::copy_kind::undo, int(race), c);
    if (f != no_file) {
        const int r = season_from_copy(f, c);
        hs.close(f);
        if (r != 0) return r;
    }
    show(season_tools_notice::step_dropped("The redo of race " + race_text(int(race)), path, what));
    scores.season_step_dropped = true;
    if (int r = journal_drop(journal::record_kind::redo); r != 0) return r;
    return refused;
}

}  // namespace velt
