// The season page from the season digest (formats/season_digest.hpp): the standings' page takes
// each earlier race from its record when the record is whole and the race's reports are still
// the sizes it names (a length asked of each, nothing read), and reads the race's reports
// otherwise; then the digest is written anew with the record of the race just scored.
//
// A record keeps of the standings after its race the rows of the race's drivers and of every
// driver whose points changed otherwise (and the player's row), not the rows the page of some
// later race will want: which drivers lead then is not known yet. Every other driver's points
// after the race are those after the race before, so the page's rows of any driver are found by
// going through the records in order. A record is told against the standings before it (their
// size and CRC), so one whose base changed is not taken.
//
// The digest is a view like the page: a missing, damaged or foreign one is rebuilt from the
// reports, and the standings of the race before the one just scored are read whole at every
// build and checked against their record's CRC, which finds a digest of another season (and a
// stale one a failed write left). Only a hand-edited report of the very same size goes unseen.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host.hpp"
#include "page/season_page.hpp"

namespace velt::season {

digest_work_ptr make_digest_work();

// The season view of races 1 to last_race - 1 and the qualifying order and result of last_race
// (its standings are left to the caller), from the digest where it can be trusted, as
// read_season_before gives them: `leaders` are the keys of the chart's drivers. False when the
// digest cannot serve (a report too long to be read whole, a read failing): the caller then
// reads the season as without one.
bool read_season_with_digest(host& h, std::string_view util_dir, int last_race, std::string player,
                             const std::vector<std::string_view>& leaders, season_view& s,
                             digest_work& w);

// The standings of last_race read whole from their report, for a build that has them in no
// table. `read` is false when the report cannot be read whole (no record is then made).
stand_report read_last_standings(host& h, std::string_view util_dir, int last_race, digest_work& w,
                                 bool& read);

// For a build from the standings' table (its rows as scored_standings makes them), which stays
// as it is until write_digest: the record of last_race gets its standings and the digest is put
// together on a thread of its own (`own_thread`, as background's), all but the record's mark of
// the standings report, which write_digest takes from the report's bytes. Where the report
// would not read back as the table's rows (a name its reader would cut or end early), the record
// is made from the report's bytes as without it.
void start_digest(digest_work& w, std::span<const drivers> table, std::string_view event,
                  std::string_view track, bool own_thread);

// Writes the digest with the record of last_race made from its standings report's bytes (as
// written by the standings; empty: as read_last_standings read them). Silent: the digest is a
// view, and a digest that is not written is rebuilt from the reports next time.
void write_digest(host& h, std::string_view util_dir, digest_work& w,
                  std::string_view scored_report);

}  // namespace velt::season
