// The screen kit: banner, menu boxes and highlight, message window, line editor, headings.
#include <gtest/gtest.h>

#include "kit_fixture.hpp"
#include "presenter.hpp"

namespace velt::dos::test {
namespace {

using namespace velt::bgi;

constexpr std::string_view missing_line1 = "The following file was not found in your system";
constexpr std::string_view missing_line3 = "Press any key or press ESCAPE to exit";

// The box of option n as show_option draws it.
rect option_box(int n) {
    return {x_pos_opt, y_pos_opt[n], x_pos_opt + tw(option_text[n]) + 5, y_pos_opt[n] + 13};
}

// SetUp has already started graphics, so they are closed first and only then is the display told
// to refuse. FAIL() returns from the test and does not throw, so a missing program_end cannot slip
// into the catch block. With no reason given by the display, the output is the library's text and
// one newline.
TEST_F(kit_test, GraphicsThatCannotStartEndTheProgramWithTheLibrarysText) {
    closegraph();
    screen.open_fails = true;
    try {
        kit.initialize_graphic_mode();
        FAIL() << "no program end";
    } catch (const program_end& e) {
        EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(out.str(), std::string("Graphics error: ") + grapherrormsg(grNotDetected) + "\n");
}

// What the display layer says about the failure comes on a second line, after the library's text.
TEST_F(kit_test, TheDisplayLayersReasonFollowsOnItsOwnLine) {
    closegraph();
    screen.open_fails = true;
    screen.open_failure = "SDL: No available video device";
    for (int attempt = 0; attempt < 2; ++attempt) {
        out.str("");
        EXPECT_THROW(kit.initialize_graphic_mode(), program_end);
        EXPECT_EQ(
            out.str(),
            "Graphics error: Graphics hardware not detected\nSDL: No available video device\n");
    }
}

// The magenta lines on every second row are there so that a header drawn without clearing would
// fail: below row 20 no ink may be left. The two banner lines are told apart by colour, each
// confined to a band of 8 pixels, rows 1 to 8 and 12 to 19.
TEST_F(kit_test, WriteHeaderClearsTheScreenAndDrawsTheBanner) {
    setcolor(MAGENTA);
    for (int y = 0; y < 480; y += 2) line(0, y, 639, y);
    kit.write_header();
    auto f = snapshot();
    EXPECT_EQ(ink(f, {0, 21, 639, 479}), 0);
    auto green = extent(f, GREEN), yellow = extent(f, YELLOW);
    ASSERT_TRUE(green && yellow);
    EXPECT_GE(green->top, 1);
    EXPECT_LE(green->bottom, 8);
    EXPECT_GE(yellow->top, 12);
    EXPECT_LE(yellow->bottom, 19);
    // Each banner line is centred on maxx / 2.
    EXPECT_NEAR((green->left + green->right) / 2, 319, 4);
    EXPECT_NEAR((yellow->left + yellow->right) / 2, 319, 4);
    EXPECT_EQ(getcolor(), WHITE);
}

// The window opens over a full menu, so an exact match afterwards means the pixels under it came
// back, text and boxes included. The inequality with the frame caught during the wait proves that
// a window was shown at all.
TEST_F(kit_test, MessageReturnsTheKeyAndRestoresTheScreenExactly) {
    struct key_case {
        int code;
        bool extended;
        int returned;
    };
    // Ordinary keys come back as their code, with lower and upper case kept apart (121 and 89). An
    // extended key arrives as two bytes and message() takes only the 0, so the down arrow returns
    // 0.
    for (auto c :
         {key_case{bgi::key_escape, false, 27}, key_case{'y', false, 121}, key_case{'Y', false, 89},
          key_case{bgi::key_enter, false, 13}, key_case{scan_down, true, 0}}) {
        kit.show_menu();
        auto before = snapshot();
        if (c.extended)
            screen.press_extended(c.code);
        else
            screen.press(c.code);
        frame during;
        // The window is up only while message() waits, so the hook copies the frame at that
        // moment. It refers to a local of this loop pass, and each pass installs its own hook
        // before its wait.
        screen.on_wait = [&](const std::uint8_t* f) { during = snapshot(f); };
        EXPECT_EQ(
            kit.message("Error !!!", 4, missing_line1, "c:\\nascar\\nascar.exe", missing_line3),
            c.returned);
        EXPECT_EQ(snapshot(), before) << "key " << c.code;
        EXPECT_NE(during, before);
        if (c.extended) {
            EXPECT_EQ(getch(), c.code);  // the scan code stays for the next reader
        }
    }
}

TEST_F(kit_test, MessageWindowIsTheLongestLinePlusTenCentredFrom200To260) {
    kit.show_menu();
    frame during;
    screen.on_wait = [&](const std::uint8_t* f) { during = snapshot(f); };
    screen.press(' ');
    kit.message("Error !!!", 4, missing_line1, "c:\\nascar\\nascar.exe", missing_line3);
    int longest = tw(missing_line1);
    // Worked through at 8 pixels a character: the first line is the longest with 47 characters,
    // 376 pixels, so left is 319 - 188 - 5 = 126 and right is 319 + 188 + 5 = 512.
    int left = 319 - longest / 2 - 5, right = 319 + longest / 2 + 5;
    for (int y = 201; y < 260; ++y) {
        EXPECT_EQ(pixel(during, left, y), WHITE);
        EXPECT_EQ(pixel(during, right, y), WHITE);
    }
    for (int x = left; x <= right; ++x) EXPECT_EQ(pixel(during, x, 260), WHITE);
    // The top edge: white for 15 pixels at each end, light grey between (but for the title).
    EXPECT_EQ(pixel(during, left + 14, 200), WHITE);
    // With left at 126 and right at 512, columns 126 to 140 and 498 to 512 are white, so 141 and
    // 497 are the first and last grey ones.
    EXPECT_EQ(pixel(during, left + 15, 200), LIGHTGRAY);
    EXPECT_EQ(pixel(during, right - 15, 200), LIGHTGRAY);
    EXPECT_EQ(pixel(during, right - 14, 200), WHITE);
    EXPECT_GT(count(during, BLUE, {left, 200, right, 207}), 0);  // the title hangs from the top
    // The lines at 212, 224, 236: black, the second in the accent colour.
    EXPECT_GT(count(during, BLACK, {left + 1, 212, right - 1, 219}), 0);
    EXPECT_GT(count(during, RED, {left + 1, 224, right - 1, 231}), 0);
    // Without this check a second line drawn in black and then again in red would still pass.
    EXPECT_EQ(count(during, BLACK, {left + 1, 224, right - 1, 231}), 0);
    EXPECT_GT(count(during, BLACK, {left + 1, 236, right - 1, 243}), 0);
    EXPECT_EQ(count(during, BLACK, {left + 1, 244, right - 1, 259}), 0);  // no fourth line
}

TEST_F(kit_test, MessageWithoutAccentDrawsTheSecondLineBlack) {
    kit.show_menu();
    frame during;
    screen.on_wait = [&](const std::uint8_t* f) { during = snapshot(f); };
    screen.press(' ');
    kit.message("Info !", 0, "Now the game will start !!!!", "Please qualify",
                "Press any key to continue");
    EXPECT_GT(count(during, BLACK, {0, 224, 639, 231}), 0);
    EXPECT_EQ(count(during, RED, {0, 201, 639, 259}), 0);
}

TEST_F(kit_test, AFourthLineIsDrawnAt248AndTheHeightNeverChanges) {
    for (std::string_view line4 : {std::string_view{}, std::string_view{"Press any key"}}) {
        kit.show_menu();
        auto before = snapshot();
        frame during;
        screen.on_wait = [&](const std::uint8_t* f) { during = snapshot(f); };
        screen.press(' ');
        kit.message("Info !", 15, "Race is over !!!!", "Now you can generate the standings",
                    "Press any key to continue", line4);
        // The window is found as the bounding box of the changed pixels, so its width need not be
        // worked out. Rows 200 to 260 must come out in both passes: an empty line4 leaves the row
        // at 248 blank but does not make the window shorter.
        auto window = changed(before, during);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->top, 200);
        EXPECT_EQ(window->bottom, 260);
        EXPECT_EQ(count(during, BLACK, {window->left + 1, 248, window->right - 1, 255}) > 0,
                  !line4.empty());
    }
}

TEST_F(kit_test, ATitleWiderThanEveryLineDoesNotWidenTheWindow) {
    kit.show_menu();
    auto before = snapshot();
    frame during;
    screen.on_wait = [&](const std::uint8_t* f) { during = snapshot(f); };
    screen.press(' ');
    kit.message("A title much wider than any of the window's lines", 0, "ab", "cd", "ef");
    // Two characters are 16 pixels, so half is 8 and the frame runs from 306 to 332, while the
    // 49-character title is 392 wide and sticks out on both sides at the top. Row 230 lies below
    // the title, so the pixel just left of the frame must still be the menu's.
    int left = 319 - 8 - 5, right = 319 + 8 + 5;
    EXPECT_EQ(pixel(during, left, 230), WHITE);
    EXPECT_EQ(pixel(during, right, 230), WHITE);
    EXPECT_EQ(pixel(during, left - 1, 230), pixel(before, left - 1, 230));
    EXPECT_EQ(snapshot(), before);  // the overhanging title is gone again too
}

// One run of the line editor: the keys to press, the buffer size to pass and the text it must
// return. size counts one place more than can be typed, so 20 takes 19 characters.
struct typed_case {
    const char* name;
    std::vector<std::vector<int>> keys;  // each key: one byte, or 0 and a scan code
    std::size_t size;
    std::string expected;
};

std::vector<std::vector<int>> text_keys(const std::string& s) {
    std::vector<std::vector<int>> k;
    for (char c : s) k.push_back({static_cast<unsigned char>(c)});
    return k;
}

std::vector<std::vector<int>> operator+(std::vector<std::vector<int>> a,
                                        const std::vector<std::vector<int>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(kit_test, LineEditorRules) {
    const std::vector<std::vector<int>> enter = {{bgi::key_enter}}, esc = {{bgi::key_escape}},
                                        bs = {{key_backspace}}, tab = {{key_tab}},
                                        up = {{0, scan_up}};
    // The arrow case shows that the editor reads single bytes: the 0 adds nothing and scan code 72
    // is then taken as 'H'. In the last case 21 characters go into size 20; 19 are kept, two are
    // dropped and the backspace leaves 18, so dropped keys do not have to be deleted first.
    const std::vector<typed_case> cases = {
        {"enter at once gives an empty line", enter, 80, ""},
        {"escape has no effect", text_keys("ab") + esc + text_keys("c") + enter, 80, "abc"},
        {"backspace removes the last character",
         text_keys("abc") + bs + bs + text_keys("d") + enter, 80, "ad"},
        {"backspace on an empty line", bs + text_keys("x") + enter, 80, "x"},
        {"an arrow types its scan code's character", up + enter, 80, "H"},
        {"tab is ignored", tab + text_keys("p") + enter, 20, "p"},
        {"the parameter prompt takes 19", text_keys(std::string(25, 'q')) + enter, 20,
         std::string(19, 'q')},
        {"the path prompt takes 79", text_keys(std::string(85, 'p')) + enter, 80,
         std::string(79, 'p')},
        {"a full line still takes backspace", text_keys(std::string(21, 'r')) + bs + enter, 20,
         std::string(18, 'r')},
    };
    for (const auto& c : cases) {
        kit.show_menu();
        auto before = snapshot();
        for (const auto& k : c.keys) {
            if (k.size() == 2)
                screen.press_extended(k[1]);
            else
                screen.press(k[0]);
        }
        EXPECT_EQ(kit.editor_line(50, "Please input parameters for your Nascar 99 (ENTER for none)",
                                  c.size),
                  c.expected)
            << c.name;
        // A leftover key would spill into the next case and spoil it.
        EXPECT_EQ(screen.keys_left(), 0u) << c.name;
        EXPECT_EQ(snapshot(), before) << c.name;
    }
}

TEST_F(kit_test, LineEditorShowsNothingUntilTheLineChangesAndStaysInItsBox) {
    const std::string prompt = "Please input full path to your Nascar 99 including the filename";
    kit.show_menu();
    auto before = snapshot();
    std::vector<frame> waits;
    // One frame is kept per wait: waits[0] is the screen before the first key, waits[1] the one
    // after Escape, and waits[2] already shows the path's leading '/'.
    screen.on_wait = [&](const std::uint8_t* f) { waits.push_back(snapshot(f)); };
    screen.press(bgi::key_escape);
    // The path has 27 + 60 = 87 characters, more than the 79 that size 80 takes. Even 79 would
    // need 632 pixels, while the box for this 63-character prompt is 545 wide, from column 47 to
    // 591.
    screen.type("/home/player/sims/nascar99/" + std::string(60, 'x'));
    screen.press(bgi::key_enter);
    kit.editor_line(50, prompt, 80);
    int left = 319 - tw(prompt) / 2 - 20, right = 319 + tw(prompt) / 2 + 20;
    rect box{left, 50, right, 74};
    rect inside{left + 1, 51, right - 1, 73};
    // Before any key and after Escape: the empty dark grey box with its yellow prompt.
    ASSERT_GE(waits.size(), 3u);
    EXPECT_EQ(waits[0], waits[1]);
    EXPECT_EQ(count(waits[0], WHITE, inside), 0);
    EXPECT_GT(count(waits[0], DARKGRAY, inside), 0);
    EXPECT_GT(count(waits[0], YELLOW, {left, 50, right, 57}), 0);
    // After the first character: text and cursor in white at (left + 5, bottom - h - 3).
    auto typed = extent(waits[2], WHITE, inside);
    ASSERT_TRUE(typed);
    EXPECT_GE(typed->left, left + 5);
    EXPECT_GE(typed->top, 74 - 8 - 3);
    EXPECT_LE(typed->bottom, 74 - 3);
    // However long the line, nothing is drawn outside the box.
    for (const auto& w : waits) {
        auto d = changed(before, w);
        ASSERT_TRUE(d);
        EXPECT_GE(d->left, box.left);
        EXPECT_LE(d->right, box.right);
        EXPECT_GE(d->top, box.top);
        EXPECT_LE(d->bottom, box.bottom);
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(kit_test, HighlightAndPlainBoxesHaveTheSameSize) {
    kit.show_menu();  // option 0 highlighted
    for (int n = 0; n < menu_options; ++n) {
        // The option lit so far is drawn plain first, so the snapshot called plain has no lit box
        // in it and its difference from lit comes from option n alone.
        kit.show_option(kit.current_option, option_text[kit.current_option]);
        kit.current_option = std::int16_t(n);
        auto plain = snapshot();
        kit.set_active_option(n, option_text[n]);
        auto lit = snapshot();
        rect box = option_box(n);
        auto d = changed(plain, lit);
        ASSERT_TRUE(d);
        EXPECT_GE(d->left, box.left);
        EXPECT_LE(d->right, box.right);
        EXPECT_GE(d->top, box.top);
        EXPECT_LE(d->bottom, box.bottom);
        // Plain: a light grey box; lit: light cyan inside an outline of colour 128, which the
        // display shows as black; both over exactly the same pixels.
        EXPECT_EQ(extent(plain, LIGHTGRAY, box), box);
        EXPECT_EQ(extent(lit, LIGHTCYAN, box),
                  (rect{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}));
        EXPECT_EQ(count(lit, LIGHTGRAY, box), 0);
        for (int x = box.left; x <= box.right; ++x) {
            EXPECT_EQ(pixel(lit, x, box.top), BLACK);
            EXPECT_EQ(pixel(lit, x, box.bottom), BLACK);
        }
        kit.show_option(n, option_text[n]);
        EXPECT_EQ(snapshot(), plain) << "option " << n;
        // Lighting it again leaves what the next pass expects: current_option names a box that is
        // drawn lit.
        kit.set_active_option(n, option_text[n]);
    }
}

TEST_F(kit_test, FirstCharacterAndDescriptionsOfEachOption) {
    // Option 3 is lit by show_menu and then drawn plain, so all four options are in their plain
    // colours when the screen is read.
    kit.current_option = 3;
    kit.show_menu();
    kit.show_option(3, option_text[3]);
    auto f = snapshot();
    for (int n = 0; n < menu_options; ++n) {
        // Characters are 8 pixels wide, starting at column 22. The second and third cells are
        // counted together, so a blank in one of them does not fail the check.
        int y = y_pos_opt[n] + 2;
        rect first{22, y, 29, y + 7}, second{30, y, 37, y + 7};
        EXPECT_EQ(count(f, BLUE, first) > 0, n == 3) << "option " << n;
        EXPECT_EQ(count(f, BLACK, first) > 0, n < 3) << "option " << n;
        EXPECT_GT(count(f, BLUE, second) + count(f, BLUE, {38, y, 45, y + 7}), 0);
    }
    // Description lines in light grey, 10 pixels apart from y + 17: 6, 3, 2 and none.
    const int lines[] = {6, 3, 2, 0};
    for (int n = 0; n < menu_options; ++n) {
        int base = y_pos_opt[n] + 17;
        // Seven rows are tried because the longest description has six, so that the blank row
        // after the text is checked too where there is room. The breaks stop at the screen's lower
        // edge and at the next option's box, which is light grey itself.
        for (int j = 0; j < 7; ++j) {
            rect row{22, base + 10 * j, 639, base + 10 * j + 7};
            if (row.bottom > 479) break;
            if (n < 3 && base + 10 * j >= y_pos_opt[n + 1]) break;
            EXPECT_EQ(count(f, LIGHTGRAY, row) > 0, j < lines[n]) << n << " line " << j;
        }
    }
}

TEST_F(kit_test, MenuHeadingLinesStayAboveTheFirstOption) {
    kit.show_menu();
    auto f = snapshot();
    int yellow_or_red = count(f, YELLOW, {0, 50, 639, 124}) + count(f, RED, {0, 50, 639, 124});
    EXPECT_GT(yellow_or_red, 0);
    auto red = extent(f, RED, {0, 21, 639, 124});
    ASSERT_TRUE(red);
    EXPECT_GE(red->top, 50 - 3);
    EXPECT_LE(red->bottom, 3 * 16 + 60);
    // The help lines in white at 450 and 460.
    EXPECT_GT(count(f, WHITE, {0, 450, 639, 457}), 0);
    EXPECT_GT(count(f, WHITE, {0, 460, 639, 467}), 0);
    textsettingstype t;
    // BGI text settings are global, so a heading font or size left set would carry over into the
    // next text drawn and into widths measured after it.
    gettextsettings(&t);
    EXPECT_EQ(t.font, DEFAULT_FONT);
    EXPECT_EQ(t.charsize, 1);
    EXPECT_EQ(getcolor(), WHITE);
}

TEST_F(kit_test, OutTlineCentresLabelAndValue) {
    setcolor(YELLOW);
    kit.out_tline(300, "Event name: ", "Mesa Ridge 200");
    EXPECT_EQ(getcolor(), YELLOW);
    auto f = snapshot();
    auto yellow = extent(f, YELLOW), red = extent(f, RED);
    ASSERT_TRUE(yellow && red);
    // 12 + 14 = 26 characters are 208 pixels, so x is 319 - 104 = 215 and the red value starts at
    // 215 + 96 = 311. Label and value are centred as one text, including the label's trailing
    // blank.
    int x = 319 - tw("Event name: Mesa Ridge 200") / 2;
    EXPECT_GE(yellow->left, x);
    EXPECT_GE(red->left, x + tw("Event name: "));
    EXPECT_LT(red->right, x + tw("Event name: Mesa Ridge 200"));
    setcolor(WHITE);
    kit.out_tline(320, "NOTE: some options may not be available yet !!!");
    EXPECT_EQ(getcolor(), WHITE);
    EXPECT_EQ(count(snapshot(), RED, {0, 320, 639, 327}), 0);
}

}  // namespace
}  // namespace velt::dos::test
