// Files renamed or copied in by hand while the program waits for the user (a backup put back, a
// truck file of another letter case): the next operation of the same run finds them as they are
// on the disk, as a fresh start of the program would.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine_paths.hpp"
#include "engine_test.hpp"
#include "result_files.hpp"
#include "text_file.hpp"

using namespace velt;
namespace fs = std::filesystem;

namespace {

class renamed_files_test : public test::engine_test {
  protected:
    // The names in a folder, as the system spells them.
    std::set<std::string> names_in(const fs::path& dir) {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
        return out;
    }
};

const std::vector<test::result_row> race_rows = {
    {1, 2, 3, "Ann Archer", 200, 120},
    {2, 1, 105, "Bob Baker", 200, 80},
    {3, 3, 99, "Pat Player", 199, 0},
};

}  // namespace

// Names that differ only in letter case are names of one file on Windows: the two tests that
// need both on the disk are the POSIX host's.
#ifndef _WIN32
// The season file is put back from a backup in upper case between two races' standings of one
// run: the second race is merged into it, and no second season file appears beside it.
TEST_P(renamed_files_test, the_standings_merge_into_a_season_file_renamed_meanwhile) {
    ws.enter();
    eng.get_util_path();
    for (int race : {5, 6}) {
        SCOPED_TRACE("race " + std::to_string(race));
        test::enter_race(eng,
                         test::race_part(race, std::uint32_t(race_rows.size()), "Test 200", "tst"));
        test::race_report(ws, race, race_rows);
        ASSERT_EQ(eng.standings(), 0);
        if (race == 5) fs::rename(ws.util / "veltora.pts", ws.util / "VELTORA.PTS");
    }
    std::set<std::string> names = names_in(ws.util);
    EXPECT_EQ(names.count("veltora.pts"), 0u);
    ASSERT_EQ(names.count("VELTORA.PTS"), 1u);
    // Every driver has two starts (column 46) in the one season file.
    std::string season = dos_text_decode(ws.read("util/VELTORA.PTS"));
    std::size_t lines = 0;
    for (std::size_t at = 0; at < season.size(); at = season.find('\n', at) + 1, ++lines)
        EXPECT_EQ(std::stoi(season.substr(at + 46, 2)), 2) << season.substr(at, 46);
    EXPECT_EQ(lines, race_rows.size());
    EXPECT_TRUE(fe.notices.empty());
}

#endif

// While the menu is open after the start, a truck file of the race is renamed to upper case and
// a missing one is copied in under another letter case: qualifying finds both.
TEST_P(renamed_files_test, trucks_renamed_or_copied_in_after_the_start_are_found) {
    struct change {
        const char* what;
        bool missing_at_start;  // the file is not in TRUCKS when the race starts
        const char* name_on_disk;
    };
    const std::vector<change> changes = {
        {"renamed to upper case", false, "TR02.TRK"},
        {"copied in with another letter case", true, "Tr02.TRK"},
    };
    for (const change& c : changes) {
        SCOPED_TRACE(c.what);
        test::workspace w(ed());
        std::vector<test::truck> field = test::workspace::field(4);
        w.standard(1, field);
        const fs::path trucks = w.sim / "trucks";
        const std::string own = field[2].file;
        std::string bytes = w.read("sim/trucks/" + own);
        if (c.missing_at_start) fs::remove(trucks / own);
        w.enter();
        test::scripted_frontend f;
        engine e(ed(), f, hs);
        ASSERT_EQ(e.load_state(), outcome::done);
        ASSERT_EQ(e.check_race_start(), outcome::done);
        ASSERT_EQ(e.make_car_patches(), outcome::done);
        ASSERT_EQ(e.check_cars(), c.missing_at_start ? 1 : 0);
        if (c.missing_at_start)
            w.write("sim/trucks/" + std::string(c.name_on_disk), bytes);
        else
            fs::rename(trucks / own, trucks / c.name_on_disk);
        // The simulator does not run here: qualifying ends at the missing saved game, past the
        // trucks.
        EXPECT_NE(e.qualify(), 2);
        EXPECT_EQ(e.lineup.missing_cars, "");
    }
}

#ifndef _WIN32
// Started in "Util" with a folder "util" beside it: the race's files are those of "Util", and
// a notice that names one still names the folder in lower case, as the texts always have.
TEST_P(renamed_files_test, a_mixed_case_folder_is_used_by_its_name_and_shown_in_lower_case) {
    test::race_entry r;
    r.qual_stat = 0;  // the race needs races\01\01qual.txt
    ws.standard(1, test::workspace::field(3), r);
    ws.race_file(1, "qual.txt", test::real_qual_line(1, "01", "Driver Number1", "150.0") + "\n");
    const fs::path own = ws.root / "Util";
    fs::rename(ws.util, own);
    fs::copy(own, ws.util, fs::copy_options::recursive);
    fs::remove(ws.util / "races" / "01" / "01qual.txt");
    ws.enter();
    const std::string own_dos = dos_path_from_native(own.string());
    ASSERT_EQ(hs.change_directory(own_dos), 0);
    {
        test::scripted_frontend f;
        engine e(ed(), f, hs);
        ASSERT_EQ(e.load_state(), outcome::done);
        EXPECT_EQ(e.check_race_start(), outcome::done);
        EXPECT_TRUE(f.notices.empty());
    }
    fs::remove(own / "races" / "01" / "01qual.txt");
    test::scripted_frontend f;
    engine e(ed(), f, hs);
    ASSERT_EQ(e.load_state(), outcome::done);
    EXPECT_EQ(e.check_race_start(), outcome::missing_race_files);
    ASSERT_EQ(f.notices.size(), 1u);
    std::string told = f.notices[0].text;
    for (const std::string& line : f.notices[0].lines) told += line + "\n";
    const std::string path = engine::lower(own_dos) + "\\races\\01\\01qual.txt";
    EXPECT_NE(told.find(path), std::string::npos) << told;
    EXPECT_EQ(told.find("Util"), std::string::npos) << told;
}
#endif

VELTORA_EDITIONS(renamed_files_test);
