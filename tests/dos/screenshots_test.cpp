// Pictures of the DOS screens for review and for the documentation: each test draws one screen
// as the user sees it while the program waits for a key, and writes it as a PNG file to
// $VELTORA_SCREENSHOT_DIR (scripts/screenshots-dos points it at docs/) or to the build tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "kit_fixture.hpp"
#include "png.hpp"
#include "report_data.hpp"
#include "results_screens.hpp"
#include "workspace.hpp"

namespace velt::dos::test {
namespace {

using namespace velt::bgi;

std::filesystem::path picture_dir() {
    const char* env = std::getenv("VELTORA_SCREENSHOT_DIR");
    std::filesystem::path dir = env != nullptr && *env != '\0' ? env : VELTORA_SCREENSHOT_DIR;
    std::filesystem::create_directories(dir);
    return dir;
}

class screenshots : public kit_test {
  protected:
    void SetUp() override {
        kit_test::SetUp();
        ws.enter();
        eng.get_util_path();
        eng.lineup.user_name = player;
        screen.on_wait = [&](const std::uint8_t* f) {
            if (!shot.empty()) return;
            shot = snapshot(f);
        };
    }
    void save(const std::string& name) {
        ASSERT_FALSE(shot.empty());
        auto path = picture_dir() / name;
        ASSERT_TRUE(write_png(path.string(), shot.data()));
        // A whole screen of text, deflated: more than the headers, far less than its 300 kB.
        auto size = std::filesystem::file_size(path);
        EXPECT_GT(size, 1024u);
        EXPECT_LT(size, 64u * 1024u);
    }

    velt::test::workspace ws{edition::corvel_t()};
    results_screens results{kit, eng};
    frame shot;
};

TEST_F(screenshots, Menu) {
    kit.show_menu();
    shot = snapshot();
    save("dos-menu.png");
}

TEST_F(screenshots, MessageWindow) {
    kit.current_option = 1;
    kit.show_menu();
    screen.press(' ');
    kit.message("Warning !!", RED, "Qualification session was not completed !",
                "You should qualify before the race !!!",
                "Press any key to return to qualify session");
    save("dos-message.png");
}

TEST_F(screenshots, LineEditor) {
    kit.write_header();
    screen.type("/home/player/nascar/nascar.exe");
    screen.on_wait = [&](const std::uint8_t* f) { shot = snapshot(f); };
    screen.press(bgi::key_enter);
    kit.editor_line(50, "Please input full path to your Nascar 99 including the filename", 80);
    save("dos-editor.png");
}

TEST_F(screenshots, QualifyingResults) {
    std::vector<drivers> order(27);
    for (int i = 0; i < 27; ++i) {
        order[std::size_t(i)].driver_name = i == 6 ? player : driver_name(i);
        order[std::size_t(i)].qual_speed = 131.8f - float(i) * 0.173f;
    }
    eng.lineup = velt::test::field_part(order, player);
    eng.current.number_of_cars = 27;
    screen.press(' ');
    results.display_qualify_results();
    save("dos-qualify.png");
}

TEST_F(screenshots, RaceResults) {
    std::vector<std::string> rows;
    for (int i = 1; i <= 27; ++i) rows.push_back(race_row(i, i == 4 ? player : driver_name(i)));
    ws.write_text("util/07race.stn", race_report(rows));
    screen.press(' ');
    results.display_race_results();
    save("dos-race.png");
}

TEST_F(screenshots, Standings) {
    ws.write_text("util/07stand.stn", standings_report(standings_rows(24, 4)));
    screen.press(' ');
    results.display_standings();
    save("dos-standings.png");
}

}  // namespace
}  // namespace velt::dos::test
