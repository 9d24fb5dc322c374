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

#include "headless_backend.hpp"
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
class scripted_season : public win::season {
  public:
    explicit scripted_season(frontend& f) : fe(f) {}
    frontend& fe;
    std::map<std::string, std::deque<int>> outcomes;
    std::vector<std::string> calls;
    // Runs on every call, after it was recorded: a test may write files or show notices there.
    std::function<void(const std::string&)> on_call;
    std::string no_ = "05", event_ = "Test 200", track_ = "tst";

    int load_state() override { return next("load_state"); }
    int recover() override { return next("recover"); }
    int check_race_start() override { return next("check_race_start"); }
    int make_car_patches() override { return next("make_car_patches"); }
    int qualify() override { return next("qualify"); }
    int read_drivers2() override { return next("read_drivers2"); }
    void read_player_speed() override { next("read_player_speed"); }
    int get_qualify_times() override { return next("get_qualify_times"); }
    int write_grid() override { return next("write_grid"); }
    int race() override { return next("race"); }
    int copy_race_report() override { return next("copy_file"); }
    int standings() override { return next("standings"); }
    int store_next_race() override { return next("store_next_race"); }
    void report_missing_trucks(missing_occasion o) override {
        next(o == missing_occasion::qualifying ? "missing qualifying" : "missing race");
    }
    std::vector<std::string> check_lines = {"3 races checked: no problems"};
    int last_scored = 4;
    std::vector<std::string> check_season() override {
        next("check_season");
        return check_lines;
    }
    int undo_standings() override { return next("undo_standings"); }
    int new_season() override { return next("new_season"); }
    int last_scored_race() override { return last_scored; }
    std::string standings_event(int) override { return "Test 150"; }
    std::string next_archive_dir() override { return "c:\\util\\seasons\\2\\"; }
    std::string no() const override { return no_; }
    std::string event_name() const override { return event_; }
    std::string track_file() const override { return track_; }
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
