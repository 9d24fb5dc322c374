// The three sessions as the engine runs them whole (qualifying_session, race_session,
// standings_session): each way a session ends, and the same notices and files as the steps they
// are made of, run one by one as the front-ends used to run them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine_test.hpp"
#include "faulty_host.hpp"
#include "file_tree.hpp"
#include "season_workspace.hpp"

using namespace velt;
namespace fs = std::filesystem;

namespace {

constexpr int session_field = 6;
constexpr std::size_t session_gone_truck = 3;  // a truck of the field that is not the player's

enum class session { qualifying, race, standings };

// A front-end whose screen does not come back after the simulator run.
class screenless_frontend : public test::scripted_frontend {
  public:
    bool session_goes_on() override { return false; }
};

class session_outcomes_test : public test::engine_test {
  protected:
    std::vector<test::truck> trucks;

    void SetUp() override {
        trucks = test::two_race_season(ws, session_field);
        test::install_stand_in(ws, VELTORA_SIM);
        ws.enter();
    }
    void control(const std::string& which, const std::string& save = "all") {
        ws.write_text("sim/velsim.ctl", test::stand_in_control(ed(), 1, which, save));
    }
    // The start of the program as the front-ends make it.
    void start(engine& e) {
        ASSERT_EQ(e.load_state(), outcome::done);
        ASSERT_EQ(e.recover(), outcome::done);
        ASSERT_EQ(e.check_race_start(), outcome::done);
        ASSERT_EQ(e.make_car_patches(), outcome::done);
    }
    outcome run(engine& e, session s, const std::string& save = "all") {
        switch (s) {
            case session::qualifying:
                control("qualify", save);
                return e.qualifying_session();
            case session::race:
                control("race", save);
                return e.race_session();
            case session::standings:
                return e.standings_session();
        }
        return outcome::refused;
    }
    std::string truck_rel(std::size_t k) const { return "sim/trucks/" + trucks[k].file; }
};

struct outcome_case {
    const char* name;
    std::vector<session> before;  // run first, each done
    session last;
    const char* save;    // what the stand-in saves in the last session
    const char* refuse;  // writes to files whose path holds this are refused ("": none)
    bool truck_gone;     // a truck of the field removed before the last session
    outcome expected;
    const char* report;  // the util file the last session files when done
};

TEST_P(session_outcomes_test, each_session_ends_with_its_named_outcome) {
    using enum session;
    const outcome_case cases[] = {
        {"qualifying done", {}, qualifying, "all", "", false, outcome::done, "01qual_r.stn"},
        {"qualifying unsuccessful",
         {},
         qualifying,
         "none",
         "",
         false,
         outcome::unsuccessful,
         "01qual_r.stn"},
        {"qualifying missing trucks",
         {},
         qualifying,
         "all",
         "",
         true,
         outcome::missing_trucks,
         "01qual_r.stn"},
        {"grid write failed",
         {},
         qualifying,
         "all",
         "qual_r.st",
         false,
         outcome::write_failed,
         "01qual_r.stn"},
        {"race done", {qualifying}, race, "all", "", false, outcome::done, "01race.stn"},
        {"race unsuccessful",
         {qualifying},
         race,
         "none",
         "",
         false,
         outcome::unsuccessful,
         "01race.stn"},
        {"race missing trucks",
         {qualifying},
         race,
         "all",
         "",
         true,
         outcome::missing_trucks,
         "01race.stn"},
        {"race report write failed",
         {qualifying},
         race,
         "all",
         "01race.st",
         false,
         outcome::write_failed,
         "01race.stn"},
        {"standings done",
         {qualifying, race},
         standings,
         "all",
         "",
         false,
         outcome::done,
         "01stand.stn"},
        {"standings without the race report",
         {qualifying},
         standings,
         "all",
         "",
         false,
         outcome::no_race_report,
         "01stand.stn"},
        {"standings write failed",
         {qualifying, race},
         standings,
         "all",
         "stand.st",
         false,
         outcome::write_failed,
         "01stand.stn"},
    };
    const std::map<std::string, std::string> fresh = test::file_tree(ws.root);
    for (const outcome_case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [rel, bytes] : fresh) ws.write(rel, bytes);
        for (const auto& [rel, bytes] : test::file_tree(ws.root))
            if (!fresh.count(rel)) ws.remove(rel);
        test::scripted_frontend f;
        test::faulty_host h(native_host());
        engine e(ed(), f, h);
        start(e);
        for (session s : c.before) ASSERT_EQ(run(e, s), outcome::done);
        if (c.truck_gone) ws.remove(truck_rel(session_gone_truck));
        h.refuse_writing_to = c.refuse;
        f.notices.clear();

        EXPECT_EQ(run(e, c.last, c.save), c.expected);
        EXPECT_EQ(ws.exists("util/" + std::string(c.report)), c.expected == outcome::done);
        // The missing-trucks report is given once; the DOS edition also files the names.
        const bool missing = c.expected == outcome::missing_trucks;
        EXPECT_EQ(ws.exists("util/missing.txt"), missing && ed().dos_frontend);
        // Every outcome but done has been told by the engine.
        if (c.expected != outcome::done) {
            EXPECT_FALSE(f.notices.empty());
        }
        e.close_state_file();
    }
}

// A session whose screen is lost after the simulator run stops there: nothing more is evaluated
// or filed, and what the run changed of the simulator's files is back.
TEST_P(session_outcomes_test, a_session_stops_when_the_screen_is_lost) {
    const std::string options_before = ws.read("sim/race.cfg");
    screenless_frontend f;
    engine e(ed(), f, native_host());
    start(e);
    control("qualify");
    EXPECT_EQ(e.qualifying_session(), outcome::screen_lost);
    EXPECT_FALSE(ws.exists("util/01qual_r.stn"));
    EXPECT_EQ(ws.read("sim/race.cfg"), options_before);
    e.close_state_file();
}

// The weekend run session by session gives the user the same notices, in the same order, and
// leaves the same files, byte for byte, as its steps run one by one.
TEST_P(session_outcomes_test, the_sessions_are_their_steps_in_order) {
    struct weekend {
        std::vector<notice> notices;
        std::map<std::string, std::string> files;
    };
    const std::map<std::string, std::string> fresh = test::file_tree(ws.root);
    auto play = [&](bool whole, bool truck_gone) {
        for (const auto& [rel, bytes] : fresh) ws.write(rel, bytes);
        for (const auto& [rel, bytes] : test::file_tree(ws.root))
            if (!fresh.count(rel)) ws.remove(rel);
        weekend w;
        test::scripted_frontend f;
        engine e(ed(), f, native_host());
        start(e);
        // An unsuccessful qualifying run first, as a user who tries again makes it.
        control("qualify", "none");
        if (whole) {
            EXPECT_EQ(e.qualifying_session(), outcome::unsuccessful);
        } else {
            EXPECT_EQ(e.qualify(), 1);
        }
        if (truck_gone) ws.remove(truck_rel(session_gone_truck));
        control("qualify");
        if (whole) {
            e.qualifying_session();
        } else if (e.qualify() == 2) {
            e.report_missing_trucks(missing_occasion::qualifying);
        } else if (e.read_drivers2() == 1) {
            e.report_missing_trucks(missing_occasion::qualifying);
        } else {
            e.read_player_speed();
            if (e.get_qualify_times() == 0) e.write_grid();
        }
        control("race");
        if (whole) {
            e.race_session();
            if (e.standings_session() == outcome::done) e.store_next_race();
        } else {
            int r = e.race();
            if (r == 2) e.report_missing_trucks(missing_occasion::race);
            if (r == 0) e.copy_file(e.paths.stn_race_path);
            if (e.standings() == 0) e.store_next_race();
        }
        e.close_state_file();
        w.notices = f.notices;
        w.files = test::file_tree(ws.root);
        return w;
    };
    for (bool truck_gone : {false, true}) {
        SCOPED_TRACE(truck_gone ? "a truck missing" : "the whole field");
        const weekend steps = play(false, truck_gone);
        const weekend sessions = play(true, truck_gone);
        ASSERT_EQ(sessions.notices.size(), steps.notices.size());
        for (std::size_t k = 0; k < steps.notices.size(); ++k) {
            EXPECT_EQ(sessions.notices[k].title, steps.notices[k].title) << k;
            EXPECT_EQ(sessions.notices[k].text, steps.notices[k].text) << k;
            EXPECT_EQ(sessions.notices[k].lines, steps.notices[k].lines) << k;
        }
        EXPECT_EQ(sessions.files, steps.files);
        EXPECT_EQ(steps.files.count("util/01stand.stn"), truck_gone ? 0u : 1u);
    }
}

// The view shows the race the start found and, after the qualifying, its order of the field.
TEST_P(session_outcomes_test, the_view_shows_the_race_and_its_qualifying_order) {
    test::scripted_frontend f;
    engine e(ed(), f, native_host());
    start(e);
    session_view before = e.view();
    EXPECT_EQ(before.race_number, 1);
    EXPECT_EQ(before.race_text, "01");
    EXPECT_EQ(before.event_name, "Dust Bowl 200");
    EXPECT_EQ(before.track_file, "dust");
    EXPECT_FALSE(e.qualifying_filed());
    control("qualify");
    ASSERT_EQ(e.qualifying_session(), outcome::done);
    EXPECT_TRUE(e.qualifying_filed());
    session_view after = e.view();
    ASSERT_EQ(after.qualifying_order.size(), std::size_t(session_field));
    EXPECT_TRUE(after.by_speed);  // race 1 is qualified in speed form
    bool player = false;
    for (const drivers& d : after.qualifying_order) {
        EXPECT_FALSE(d.driver_name.empty());
        player = player || d.driver_name == trucks[0].full_name;
    }
    EXPECT_TRUE(player);
    e.close_state_file();
}

}  // namespace

VELTORA_EDITIONS(session_outcomes_test);
