// A started main window over the headless backend, with a scripted season behind it, in a fresh
// workspace; run once per Windows edition.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine.hpp"  // outcome_write_failed, the code the scripts give a failed write
#include "headless_backend.hpp"
#include "outcome_codes.hpp"
#include "program.hpp"
#include "report_lines.hpp"
#include "season_interface.hpp"
#include "workspace.hpp"

namespace velt::test {

inline constexpr edition windows_editions[] = {edition::veltwin(), edition::veltdos()};

#define VELTORA_WINDOWS_EDITIONS(suite)                                                           \
    INSTANTIATE_TEST_SUITE_P(windows, suite, ::testing::ValuesIn(::velt::test::windows_editions), \
                             [](const ::testing::TestParamInfo<::velt::edition>& param_info) {    \
                                 return std::string(param_info.param.name);                       \
                             })

// A season whose operations return scripted outcomes (0 when none is left) and record each call.
// The outcomes are scripted as the engine's codes (outcome_of reads them). The sessions run the
// engine's steps under the steps' names, each with an outcome of its own to script, so a test
// reaches every way a session ends.
class scripted_season : public win::season {
  public:
    explicit scripted_season(frontend& f) : fe(f) {}
    frontend& fe;
    std::map<std::string, std::deque<int>> outcomes;
    std::vector<std::string> calls;
    // Runs on every call, after it was recorded: a test may write files or show notices there.
    std::function<void(const std::string&)> on_call;
    std::string no_ = "05", event_ = "Test 200", track_ = "tst";

    outcome load_state() override { return outcome_of(next("load_state"), outcome::refused); }
    outcome recover() override { return outcome_of(next("recover"), outcome::refused); }
    outcome check_race_start() override {
        return outcome_of(next("check_race_start"), outcome::refused, outcome::missing_race_files);
    }
    outcome make_car_patches() override {
        return outcome_of(next("make_car_patches"), outcome::refused, outcome::missing_trucks);
    }
    // The steps of engine::qualifying_session.
    outcome qualifying_session() override {
        if (outcome o = simulator_step("qualify", "missing qualifying"); o != outcome::done)
            return o;
        if (next("read_drivers2") == 1) {
            next("missing qualifying");
            return outcome::missing_trucks;
        }
        next("read_player_speed");
        if (next("get_qualify_times") != 0) return outcome::results_unmatched;
        if (next("write_grid") == outcome_write_failed) return outcome::write_failed;
        return outcome::done;
    }
    // The steps of engine::race_session.
    outcome race_session() override {
        if (outcome o = simulator_step("race", "missing race"); o != outcome::done) return o;
        if (next("copy_file") == outcome_write_failed) return outcome::write_failed;
        return outcome::done;
    }
    outcome standings_session() override {
        return outcome_of(next("standings"), outcome::no_race_report, outcome::season_unreadable);
    }
    outcome store_next_race() override {
        return outcome_of(next("store_next_race"), outcome::refused);
    }
    std::vector<std::string> check_lines = {"3 races checked: no problems"};
    int last_scored = 4;
    std::vector<std::string> check_season() override {
        next("check_season");
        return check_lines;
    }
    outcome undo_standings() override {
        return outcome_of(next("undo_standings"), outcome::refused);
    }
    outcome new_season() override { return outcome_of(next("new_season"), outcome::refused); }
    int last_scored_race() override { return last_scored; }
    std::string standings_event(int) override { return "Test 150"; }
    std::string next_archive_dir() override { return "c:\\util\\seasons\\2\\"; }
    session_view view() const override {
        session_view v;
        v.race_number = std::uint8_t(std::stoi(no_));
        v.race_text = no_;
        v.event_name = event_;
        v.track_file = track_;
        return v;
    }
    std::string shown(const std::string& path) const override { return path; }
    std::optional<std::vector<std::string>> report_lines(const std::string& name,
                                                         std::size_t max_chars) override {
        std::string dir = native_host().current_directory();
        if (!dir.empty() && dir.back() != '\\') dir += '\\';
        return velt::report_lines(native_host(), dir + name, max_chars);
    }
    host& disk() override { return native_host(); }

    int next(const std::string& op) {
        calls.push_back(op);
        if (on_call) on_call(op);
        auto& q = outcomes[op];
        if (q.empty()) return 0;
        int v = q.front();
        q.pop_front();
        return v;
    }

  private:
    // A session's simulator step, as the engine ends it: 1 an unsuccessful run, 2 missing trucks
    // (the report follows), any other code the step's own failure.
    outcome simulator_step(const std::string& step, const std::string& report) {
        outcome o = outcome_of(next(step), outcome::unsuccessful, outcome::missing_trucks);
        if (o == outcome::missing_trucks) next(report);
        return o;
    }
};

class window_test : public ::testing::TestWithParam<edition> {
  protected:
    const edition& ed() const { return GetParam(); }
    workspace ws{GetParam()};
    vcl::headless_backend ui;
    std::unique_ptr<win::program> prog;
    scripted_season* season = nullptr;
    // Set before start(): outcomes and side effects of the season.
    std::function<void(scripted_season&)> script;

    void SetUp() override { ws.enter(); }

    // The program start; true when the window is up.
    bool start() {
        prog = std::make_unique<win::program>(ui, ed(), [this](frontend& f) {
            auto s = std::make_unique<scripted_season>(f);
            season = s.get();
            if (script) script(*s);
            return s;
        });
        if (!prog->start()) return false;
        prog->run();
        return true;
    }
    win::TMainForm& form() { return *prog->MainForm; }

    // A report in the util directory.
    void report(const std::string& name, const std::string& text) {
        ws.write_text("util/" + name, text);
    }
    std::vector<std::string> calls_since(std::size_t from) const {
        return {season->calls.begin() + std::ptrdiff_t(from), season->calls.end()};
    }
    std::vector<std::string> box_titles() const {
        std::vector<std::string> t;
        for (const auto& b : ui.boxes) t.push_back(b.caption);
        return t;
    }
    const vcl::shown_box& last_box() const { return ui.boxes.back(); }
};

}  // namespace velt::test
