// Files that are not what their name says, where the weekend reads them: a pipe, a folder, a
// link that leads out of its directory and a 3 GB file with no data in it, at the grid memory,
// at the entry list in TRUCKS and at the calendar. Each case plays the weekend of race 1 with
// the stand-in in a child process that a hang (an alarm) or a read of the whole 3 GB (a 2 GB
// address-space limit) ends, so the test itself can neither hang nor be taken down; the child
// then checks what the user sees and what the disk holds.
#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine_test.hpp"
#include "formats/grid_memory.hpp"
#include "guarded_child.hpp"
#include "season_workspace.hpp"

using namespace velt;
namespace fs = std::filesystem;

namespace velt::test::hostile {
namespace {

constexpr int trucks_in_field = 6;

enum class plant { pipe, folder, outside_link, sparse };

const char* plant_name(plant p) {
    switch (p) {
        case plant::pipe:
            return "a pipe";
        case plant::folder:
            return "a folder";
        case plant::outside_link:
            return "a link that leads outside";
        case plant::sparse:
            return "3 GB without data";
    }
    return "";
}

// How far one run of the program got through the weekend: the step that stopped it (empty when
// the weekend was played to its end) and its outcome.
struct weekend_run {
    std::string stopped;
    int outcome = 0;
    std::vector<notice> notices;
};

class hostile_files_test : public test::engine_test {
  protected:
    std::vector<test::truck> trucks;

    void SetUp() override {
        trucks = test::two_race_season(ws, trucks_in_field);
        test::install_stand_in(ws, VELTORA_SIM);
        ws.enter();
        fs::create_directories(ws.root / "kept");
        for (const char* dir : {"util", "sim"})
            fs::copy(ws.root / dir, ws.root / "kept" / dir, fs::copy_options::recursive);
    }

    // The season as SetUp made it, for the next case.
    void restore() {
        fs::current_path(ws.root);
        for (const char* dir : {"util", "sim", "elsewhere"}) fs::remove_all(ws.root / dir);
        for (const char* dir : {"util", "sim"})
            fs::copy(ws.root / "kept" / dir, ws.root / dir, fs::copy_options::recursive);
        fs::current_path(ws.util);
    }

    void control(const std::string& session) {
        ws.write_text("sim/velsim.ctl", test::stand_in_control(ed(), 1, session));
    }

    // Start, qualification, race and standings of race 1, as the front-ends run them.
    weekend_run play() {
        weekend_run run;
        test::scripted_frontend f;
        engine e(ed(), f, native_host());
        auto step = [&](const char* name, int outcome) {
            if (run.stopped.empty() && outcome != 0) {
                run.stopped = name;
                run.outcome = outcome;
            }
            return run.stopped.empty();
        };
        if (step("load_state", test::code_of(e.load_state())) &&
            step("recover", test::code_of(e.recover())) &&
            step("check_race_start", test::code_of(e.check_race_start())) &&
            step("make_car_patches", test::code_of(e.make_car_patches()))) {
            control("qualify");
            if (step("qualify", e.qualify()) && step("read_drivers2", e.read_drivers2())) {
                e.read_player_speed();
                if (step("get_qualify_times", e.get_qualify_times()) &&
                    step("write_grid", e.write_grid())) {
                    control("race");
                    if (step("race", e.race()) &&
                        step("copy_file", e.copy_file(e.paths.stn_race_path)) &&
                        step("standings", e.standings()))
                        step("store_next_race", test::code_of(e.store_next_race()));
                }
            }
        }
        e.close_state_file();
        run.notices = f.notices;
        return run;
    }

    // Puts `what` at `rel`; `outside` is what a link there leads to.
    void put(plant what, const std::string& rel, const fs::path& outside) {
        const fs::path at = ws.root / rel;
        fs::remove(at);
        switch (what) {
            case plant::pipe:
                ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0);
                break;
            case plant::folder:
                fs::create_directories(at);
                break;
            case plant::outside_link:
                fs::create_symlink(outside, at);
                break;
            case plant::sparse: {
                std::ofstream(at, std::ios::binary) << "";
                fs::resize_file(at, sparse_size);
                break;
            }
        }
    }

    // Each case from the season SetUp made, in a child under the hang guard and the
    // address-space limit.
    void guarded(const std::function<void()>& body) {
        restore();
        guarded_child(body);
    }

    static bool has_error(const weekend_run& run) {
        for (const notice& n : run.notices)
            if (n.icon == notice_icon::error) return true;
        return false;
    }
    static std::string all_text(const weekend_run& run) {
        std::string out;
        for (const notice& n : run.notices) {
            out += n.title + "|" + n.text + "|";
            for (const std::string& l : n.lines) out += l + "|";
        }
        return out;
    }
    void expect_played(const weekend_run& run) {
        EXPECT_EQ(run.stopped, "") << "outcome " << run.outcome << ": " << all_text(run);
        EXPECT_FALSE(has_error(run)) << all_text(run);
        // Every truck of the field was qualified and raced.
        for (const std::string rel : {"util/01qual_r.stn", "util/01race.stn"}) {
            const std::string report = ws.read(rel);
            for (const test::truck& t : trucks)
                EXPECT_NE(report.find(t.full_name), std::string::npos)
                    << rel << ": " << t.full_name;
        }
    }
    static void expect_regular(const fs::path& p) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(p))) << p;
    }
};

}  // namespace

// The grid memory is read only to scale the grid: whatever stands at its name is ignored as a
// missing memory, and the grid's new memory takes its place. A folder cannot be replaced: the
// grid memory's write is a failed write, told with its path.
TEST_P(hostile_files_test, at_the_grid_memory) {
    const std::string rel = "util/" + std::string(grid_memory::file_name);
    const fs::path victim = ws.root / "elsewhere" / "victim.grd";
    for (plant what : {plant::pipe, plant::folder, plant::outside_link, plant::sparse}) {
        SCOPED_TRACE(plant_name(what));
        guarded([&] {
            fs::create_directories(victim.parent_path());
            std::ofstream(victim, std::ios::binary) << "victim";
            put(what, rel, victim);
            weekend_run run = play();
            if (what == plant::folder) {
                EXPECT_EQ(run.stopped, "write_grid");
                EXPECT_EQ(run.outcome, outcome_write_failed);
                ASSERT_FALSE(run.notices.empty());
                EXPECT_NE(all_text(run).find("Veltora could not write the file"), std::string::npos)
                    << all_text(run);
                EXPECT_NE(all_text(run).find("veltora.grd"), std::string::npos);
                return;
            }
            expect_played(run);
            expect_regular(ws.root / rel);
            EXPECT_TRUE(grid_memory::parse(ws.read(rel)).has_value());
            EXPECT_EQ(ws.read("elsewhere/victim.grd"), "victim");
        });
    }
}

// The entry list in TRUCKS is replaced by the race's own list through a rename: a pipe, a link
// (here to the race's list itself, outside TRUCKS) or a huge file goes, the race's list is
// never read through a link, and qualifying and the race see the whole field. A folder cannot be
// replaced: the start tells the failed write.
TEST_P(hostile_files_test, at_the_entry_list_in_trucks) {
    const std::string rel = "sim/trucks/veltora.lst";
    const fs::path race_list = ws.util / "races" / "01" / "veltora.lst";
    for (plant what : {plant::pipe, plant::folder, plant::outside_link, plant::sparse}) {
        SCOPED_TRACE(plant_name(what));
        guarded([&] {
            const std::string list = ws.read("util/races/01/veltora.lst");
            put(what, rel, race_list);
            weekend_run run = play();
            if (what == plant::folder) {
                EXPECT_EQ(run.stopped, "make_car_patches");
                EXPECT_EQ(run.outcome, outcome_write_failed);
                EXPECT_NE(all_text(run).find("Veltora could not write the file"), std::string::npos)
                    << all_text(run);
                return;
            }
            expect_played(run);
            expect_regular(ws.root / rel);
            EXPECT_EQ(ws.read(rel), list);
            expect_regular(race_list);
            EXPECT_EQ(ws.read("util/races/01/veltora.lst"), list);
        });
    }
}

// The calendar: a pipe, a folder or a link leading out of the util directory is told as a
// calendar that cannot be read, with the reason, and the start ends; a calendar followed by 3 GB
// of nothing is read as far as its races go.
TEST_P(hostile_files_test, at_the_calendar) {
    const std::string rel = "util/veltora.cal";
    const fs::path copy = ws.root / "elsewhere" / "veltora.cal";
    for (plant what : {plant::pipe, plant::folder, plant::outside_link, plant::sparse}) {
        SCOPED_TRACE(plant_name(what));
        guarded([&] {
            const std::string calendar = ws.read(rel);
            fs::create_directories(copy.parent_path());
            std::ofstream(copy, std::ios::binary) << calendar;
            if (what == plant::sparse)
                fs::resize_file(ws.root / rel, sparse_size);
            else
                put(what, rel, copy);
            weekend_run run = play();
            if (what == plant::sparse) {
                expect_played(run);
                return;
            }
            EXPECT_EQ(run.stopped, "check_race_start");
            ASSERT_EQ(run.notices.size(), 1u) << all_text(run);
            const notice& n = run.notices[0];
            const std::string reason =
                what == plant::outside_link ? "a link that points outside" : "not a regular file";
            EXPECT_EQ(n.icon, notice_icon::error);
            if (ed().dos_frontend) {
                ASSERT_EQ(n.lines.size(), 4u);
                EXPECT_EQ(n.lines[0], "'veltora.cal' file can't be read:");
                EXPECT_EQ(n.lines[2], reason);
            } else {
                EXPECT_EQ(n.text.rfind("'veltora.cal' file can't be read:\n  '", 0), 0u) << n.text;
                EXPECT_NE(n.text.find("'\n" + reason + "\n"), std::string::npos) << n.text;
            }
            EXPECT_EQ(ws.read("elsewhere/veltora.cal"), calendar);
        });
    }
}

VELTORA_EDITIONS(hostile_files_test);

}  // namespace velt::test::hostile

#endif
