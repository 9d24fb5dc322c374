// The result screens: the qualifying grid, the race results list and the standings pages.
#include <gtest/gtest.h>

#include "kit_fixture.hpp"
#include "report_data.hpp"
#include "results_screens.hpp"
#include "workspace.hpp"

namespace velt::dos::test {
namespace {

using namespace velt::bgi;

// Fixture for the three result screens. A test prepares its data, queues key presses and calls a
// display method; at each wait for a key, on_wait stores a copy of the picture in waits. So
// waits.size() is the number of pages shown, and waits[i] is page i as the user saw it before the
// menu came back.
class results_test : public kit_test {
  protected:
    void SetUp() override {
        kit_test::SetUp();
        ws.enter();
        eng.get_util_path();
        eng.lineup.user_name = player;
        screen.on_wait = [&](const std::uint8_t* f) { waits.push_back(snapshot(f)); };
    }

    // Builds n qualifiers, best first: driver i gets speed 140 - 0.25 * i and time 28000 + 37 * i,
    // so driver 5 has 138.75 and 28185. Quarter steps are exact in a float, so the expected speeds
    // need no rounding. The default player_at of -1 matches no index and leaves the player out.
    void field(int n, int player_at = -1, bool speeds = true) {
        std::vector<drivers> order(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            drivers& d = order[std::size_t(i)];
            d.driver_name = i == player_at ? player : driver_name(i);
            d.qual_speed = 140.0f - float(i) * 0.25f;
            d.qual_time = 28000u + std::uint32_t(i) * 37u;
        }
        // This replaces the whole lineup, including the user_name from SetUp, so player is passed
        // again. Changes to single entries must come after field().
        eng.lineup = velt::test::field_part(order, player, speeds ? 1 : 0);
        eng.current.number_of_cars = std::uint32_t(n);
    }

    // The pixels `text` makes at (x, y) in `colour` on an empty screen.
    frame reference(int x, int y, const std::string& text, int colour) {
        // The text is drawn on the live screen, so the picture is saved first and put back
        // afterwards. Only pixels are restored: the drawing colour stays at `colour`, and the
        // glyphs use the text settings in force at the call.
        auto keep = snapshot();
        cleardevice();
        setcolor(colour);
        outtextxy(x, y, text.c_str());
        auto f = snapshot();
        putimage_all(keep);
        return f;
    }
    static void putimage_all(const frame& f) {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) putpixel(x, y, pixel(f, x, y));
    }
    static bool same_in(const frame& a, const frame& b, rect r) {
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                if (pixel(a, x, y) != pixel(b, x, y)) return false;
        return true;
    }
    // The text at (x, y) of `f` is `text` in `colour` (8x8 cells, nothing else in them).
    void expect_text(const frame& f, int x, int y, const std::string& text, int colour) {
        // Both edges are inclusive: "140.000" at (225, 120) covers x 225 to 280 and y 120 to 127.
        // Whole cells are compared, so a stray pixel between the strokes fails too, but longer
        // text running on to the right does not.
        rect cells{x, y, x + 8 * int(text.size()) - 1, y + 7};
        EXPECT_TRUE(same_in(f, reference(x, y, text, colour), cells))
            << "'" << text << "' at " << x << "," << y;
    }

    velt::test::workspace ws{edition::corvel_t()};
    results_screens results{kit, eng};
    std::vector<frame> waits;
};

TEST_F(results_test, QualifyingValuesHaveThreeDecimals) {
    struct value_case {
        double value;
        const char* shown;
    };
    for (auto c :
         {value_case{28.5, "28.500"}, value_case{143.2546, "143.255"}, value_case{100, "100.000"},
          value_case{28.123, "28.123"}, value_case{99.99999, "100.000"}, value_case{0.5, "0.500"}})
        EXPECT_EQ(results_screens::three_decimals(c.value), c.shown) << c.value;
    // A float near 143 is exact only to about 0.000015; widened to double it must still round to
    // the same text.
    EXPECT_EQ(results_screens::three_decimals(double(143.2546f)), "143.255");
}

TEST_F(results_test, QualifyingGridWithAnOddFieldLeavesTheLastRightHalfEmpty) {
    field(5);
    screen.press(' ');
    results.display_qualify_results();
    ASSERT_EQ(waits.size(), 1u);
    const frame& f = waits[0];
    // Rows at 120, 136 and 152: two entries, two entries, one entry.
    for (int row = 0; row < 3; ++row) {
        int y = 120 + 16 * row;
        EXPECT_GT(ink(f, {0, y, 299, y + 7}), 0) << row;
        EXPECT_EQ(ink(f, {300, y, 639, y + 7}) > 0, row < 2) << row;
    }
    EXPECT_EQ(ink(f, {0, 160, 639, 454}), 0);
    // The grid fills across: entry i is in row i / 2, on the left when i is even. Entry 4 is thus
    // at y 120 + 16 * 2 = 152.
    expect_text(f, 58, 152, driver_name(4), WHITE);
    expect_text(f, 225, 120, "140.000", WHITE);
    expect_text(f, 525, 120, "139.750", WHITE);
    // Qualify report line at 455 in cyan, the key line at 470 in yellow.
    EXPECT_GT(count(f, CYAN, {0, 455, 639, 462}), 0);
    EXPECT_GT(count(f, YELLOW, {0, 470, 639, 477}), 0);
}

TEST_F(results_test, QualifyingGridOfFortyEndsAt424) {
    field(40, -1, false);
    screen.press(' ');
    results.display_qualify_results();
    const frame& f = waits.at(0);
    EXPECT_GT(ink(f, {0, 424, 299, 431}), 0);
    EXPECT_GT(ink(f, {300, 424, 639, 431}), 0);
    EXPECT_EQ(ink(f, {0, 432, 639, 454}), 0);
    // Times in seconds: 28000 + 39 * 37 milliseconds.
    expect_text(f, 525, 424, "29.443", WHITE);
    expect_text(f, 225, 120, "28.000", WHITE);
}

TEST_F(results_test, ThePlayersGridEntryIsGreenButTheLeftPositionStaysWhite) {
    field(6, 2);
    // Each entry is compared by itself, so a name that stands at entries 2 and 5 must turn green
    // in both places.
    eng.lineup.qual_order[5].driver_name = player;        // and once on the right
    eng.lineup.qual_order[3].driver_name = player + "s";  // matched exactly, so not green
    screen.press(' ');
    results.display_qualify_results();
    const frame& f = waits.at(0);
    // Left entry of row 1 (index 2): position 3 white, ending at x 50.
    expect_text(f, 42, 136, "3", WHITE);
    expect_text(f, 58, 136, player, GREEN);
    expect_text(f, 225, 136, "139.500", GREEN);
    // Right entry of row 1 (index 3): not the player.
    expect_text(f, 358, 136, player + "s", WHITE);
    // Right entry of row 2 (index 5): all three parts green.
    expect_text(f, 342, 152, "6", GREEN);
    expect_text(f, 358, 152, player, GREEN);
    expect_text(f, 525, 152, "138.750", GREEN);
}

// race_report puts seven heading lines before the rows, so the first row is line eight. Rows are 9
// pixels apart: k = 2 is position 3, the player, at y 128.
TEST_F(results_test, RaceResultsStartAtLineEightWithThePlayerInGreen) {
    std::vector<std::string> rows;
    for (int i = 1; i <= 6; ++i) rows.push_back(race_row(i, i == 3 ? player : driver_name(i)));
    ws.write_text("util/07race.stn", race_report(rows));
    screen.press(' ');
    results.display_race_results();
    ASSERT_EQ(waits.size(), 1u);
    const frame& f = waits[0];
    for (int k = 0; k < 6; ++k) {
        // From x 20, 77 cells of 8 pixels end at 635; a 78th would cross the right edge at 639.
        std::string shown = rows[std::size_t(k)].substr(0, 77);
        expect_text(f, 20, 110 + 9 * k, shown, k == 2 ? GREEN : WHITE);
    }
    EXPECT_EQ(ink(f, {0, 110 + 9 * 6, 639, 454}), 0);
    EXPECT_GT(count(f, CYAN, {0, 460, 639, 467}), 0);
}

TEST_F(results_test, AnEmptyLineEndsTheRaceResults) {
    std::vector<std::string> rows = {race_row(1, driver_name(1)), race_row(2, driver_name(2)), "",
                                     race_row(3, driver_name(3))};
    ws.write_text("util/07race.stn", race_report(rows));
    screen.press(' ');
    results.display_race_results();
    const frame& f = waits.at(0);
    EXPECT_GT(ink(f, {0, 119, 639, 126}), 0);
    EXPECT_EQ(ink(f, {0, 128, 639, 454}), 0);
}

TEST_F(results_test, LongRaceResultsAreNotPaged) {
    std::vector<std::string> rows;
    for (int i = 1; i <= 42; ++i) rows.push_back(race_row(i, driver_name(i % 40)));
    ws.write_text("util/07race.stn", race_report(rows));
    screen.press(' ');
    results.display_race_results();
    EXPECT_EQ(waits.size(), 1u);
    // Row 40 falls at 461, inside the band of the cyan line that starts at 460, and some of its
    // white must still show.
    EXPECT_GT(count(waits[0], WHITE, {0, 110 + 9 * 39, 639, 110 + 9 * 39 + 7}), 0);  // y 461
}

// A page takes 29 body lines, and a full page is followed by another even when nothing is left: 29
// lines give a second page with headings only. The number of pages, and so of key presses, is body
// / 29 + 1, for example 59 / 29 + 1 = 3.
TEST_F(results_test, StandingsPages) {
    struct page_case {
        int body;
        std::vector<int> lines_per_page;
    };
    for (auto c : {page_case{5, {5}}, page_case{29, {29, 0}}, page_case{30, {29, 1}},
                   page_case{59, {29, 29, 1}}}) {
        waits.clear();
        ws.write_text("util/07stand.stn", standings_report(standings_rows(c.body, 1)));
        for (std::size_t i = 0; i < c.lines_per_page.size(); ++i) screen.press(' ');
        results.display_standings();
        ASSERT_EQ(waits.size(), c.lines_per_page.size()) << c.body;
        for (std::size_t p = 0; p < waits.size(); ++p) {
            const frame& f = waits[p];
            int lines = 0;
            for (int a = 1; a <= 29; ++a)
                lines += ink(f, {20, 135 + 10 * a, 639, 135 + 10 * a + 7}) > 0;
            EXPECT_EQ(lines, c.lines_per_page[p]) << c.body << " page " << p;
            // No ink below slot `lines`, together with the count above, proves that the filled
            // slots are the first ones, without a gap. An empty page is checked from y 145.
            EXPECT_EQ(ink(f, {0, 135 + 10 * (lines + 1), 639, 469}), 0) << c.body << " page " << p;
            // Every page has the column heading and the dashes in yellow.
            EXPECT_GT(count(f, YELLOW, {20, 115, 639, 122}), 0);
            EXPECT_EQ(count(f, YELLOW, {632, 125, 639, 132}) > 0, true);  // past the edge
            EXPECT_GT(count(f, YELLOW, {0, 470, 639, 477}), 0);
            EXPECT_EQ(count(f, CYAN, {0, 0, 639, 479}), 0);
        }
        // The player's row (the second) is green, the first white.
        expect_text(waits[0], 20, 145, standings_row(1, driver_name(0)).substr(0, 77), WHITE);
        expect_text(waits[0], 20, 155, standings_row(2, player).substr(0, 77), GREEN);
    }
}

TEST_F(results_test, EachScreenEndsWithTheMenuAndTheTextSettingsItFound) {
    field(3);
    ws.write_text("util/07race.stn", race_report({race_row(1, driver_name(1))}));
    ws.write_text("util/07stand.stn", standings_report(standings_rows(3)));
    kit.current_option = 1;
    kit.show_menu();
    // The picture before the first screen is the reference for all three: each must bring the menu
    // back to the pixel.
    auto menu = snapshot();
    for (int screen_no = 0; screen_no < 3; ++screen_no) {
        screen.press(' ');
        if (screen_no == 0) results.display_qualify_results();
        if (screen_no == 1) results.display_race_results();
        if (screen_no == 2) results.display_standings();
        EXPECT_EQ(snapshot(), menu) << screen_no;
        textsettingstype t;
        gettextsettings(&t);
        EXPECT_EQ(t.font, DEFAULT_FONT);
        EXPECT_EQ(t.horiz, LEFT_TEXT);
        EXPECT_EQ(t.vert, TOP_TEXT);
    }
}

}  // namespace
}  // namespace velt::dos::test
