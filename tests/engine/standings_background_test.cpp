// The standings of a long season put their report, season file and page together on threads of
// their own while the disk takes the files before them. Whichever way they are made, the files
// must be the same, and a write that fails must leave the season as it was for the next try.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "edition_param.hpp"
#include "engine.hpp"
#include "engine_paths.hpp"
#include "faulty_host.hpp"
#include "result_files.hpp"
#include "scripted_frontend.hpp"
#include "workspace.hpp"

namespace velt {
namespace background_cases {

constexpr std::size_t never = std::numeric_limits<std::size_t>::max();

using util_tree = std::map<std::string, std::string>;

// A util directory's files, by name.
util_tree util_files(const test::workspace& ws) {
    util_tree files;
    for (const auto& e : std::filesystem::directory_iterator(ws.util))
        if (e.is_regular_file())
            files[e.path().filename().string()] = ws.read("util/" + e.path().filename().string());
    return files;
}

// The names of the files that differ between two trees, or that only one has: a long season's
// files are too long to show whole.
std::vector<std::string> differing(const util_tree& a, const util_tree& b) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : a) {
        auto it = b.find(name);
        if (it == b.end() || it->second != bytes) names.push_back(name);
    }
    for (const auto& [name, bytes] : b)
        if (a.count(name) == 0) names.push_back(name);
    return names;
}

// Line k of a long season: totals with many ties.
drivers long_driver(int k) {
    drivers d;
    char name[32];
    std::snprintf(name, sizeof name, "Long Driver %05d", k);
    d.driver_name = name;
    d.driver_number = k % 120;
    d.points = 4000 - k % 3000;
    d.starts = 1;
    d.laps_completed = 250;
    d.best = d.worst = 1 + k % 40;
    return d;
}

// One season in a workspace of its own, scored by an engine over a host whose writes a case
// may break.
struct season_run {
    test::workspace ws;
    test::scripted_frontend fe;
    test::faulty_host hs{native_host()};
    engine eng;

    season_run(const edition& ed, int season_drivers, std::size_t background_rows)
        : ws(ed), eng(ed, fe, hs) {
        ws.enter();
        eng.get_util_path();
        eng.scores.background_rows = background_rows;
        eng.ws.simulator_dir = ws.sim_dos;
        ws.car_file({"tr00.trk", 99, "Pat Player", "P", {}});
        test::season_points(ws, test::season_lines(season_drivers, long_driver));

        test::enter_race(eng, test::race_part(2, 3, "Long Haul 250", "tst"));
        ws.race_entry_list(2, {"tr00.trk", "tr01.trk"});
        test::race_report(ws, 2,
                          {{1, 2, 3, "Long Driver 00007", 250, 120},
                           {2, 1, 105, "Pat Player", 250, 80},
                           {3, 3, 12, "Long Driver 01234", 249, 0}});
    }
};

}  // namespace background_cases

using namespace background_cases;

class standings_background_test : public ::testing::TestWithParam<edition> {};

TEST_P(standings_background_test, the_files_are_the_same_made_in_the_background_or_not) {
    for (int season_drivers : {0, 3, 1500}) {
        SCOPED_TRACE(season_drivers);
        season_run here(GetParam(), season_drivers, never);
        ASSERT_EQ(here.eng.standings(), 0);
        const util_tree expected = util_files(here.ws);
        season_run away(GetParam(), season_drivers, 0);
        ASSERT_EQ(away.eng.standings(), 0);
        const util_tree made = util_files(away.ws);
        EXPECT_EQ(made.size(), expected.size());
        EXPECT_EQ(differing(made, expected), std::vector<std::string>{});
        EXPECT_TRUE(away.fe.notices.empty());
    }
}

// Each write the standings make, broken in turn: the season stays as it was (or, for the page
// alone, the standings still succeed), and the same engine's next standings give the files a
// run without the failure gives.
TEST_P(standings_background_test, a_failed_write_leaves_the_season_for_the_next_standings) {
    struct broken_case {
        const char* file;
        bool season_kept;  // the standings fail, and the season file is as it was
    };
    // Each file is written under a name of its own first ("02stand.st~", "veltora.tmp").
    const broken_case cases[] = {{"02stand.st", true},  {"02undo.pt", true},
                                 {"veltora.jn", true},  {"veltora.tmp", true},
                                 {"season.csv", false}, {"season.html", false}};
    season_run clean(GetParam(), 1500, 0);
    ASSERT_EQ(clean.eng.standings(), 0);
    // The journal tells a run with a failure from one without; everything the user reads is
    // the same.
    util_tree expected = util_files(clean.ws);
    expected.erase("veltora.jnl");
    for (const broken_case& c : cases) {
        SCOPED_TRACE(c.file);
        season_run run(GetParam(), 1500, 0);
        const std::string season_before = run.ws.read("util/veltora.pts");
        run.hs.break_writes_to = c.file;
        const int first = run.eng.standings();
        if (c.season_kept) {
            EXPECT_NE(first, 0);
            EXPECT_FALSE(run.fe.notices.empty());  // the failure is told
            EXPECT_TRUE(run.ws.read("util/veltora.pts") == season_before);
        } else {
            EXPECT_EQ(first, 0);
            EXPECT_FALSE(run.ws.read("util/veltora.pts") == season_before);
        }
        run.hs.break_writes_to.clear();
        run.fe.notices.clear();
        ASSERT_EQ(run.eng.standings(), 0);
        util_tree files = util_files(run.ws);
        files.erase("veltora.jnl");
        EXPECT_EQ(differing(files, expected), std::vector<std::string>{});
    }
}

VELTORA_EDITIONS(standings_background_test);

}  // namespace velt
