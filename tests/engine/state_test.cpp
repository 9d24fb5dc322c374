/*
 * Runs the engine's start-up against a scripted frontend and a workspace on disk: choosing the
 * simulator path, storing it in the state file, reading it back and moving on to the next race. A
 * case queues path answers and notice answers in fe before it calls load_state, then compares the
 * outcome, the recorded notices and the file's bytes. After a load that ends in done,
 * close_state_file comes before the file is read or changed again. The last case needs no
 * workspace and checks the path and race-number helpers directly.
 */
#include <gtest/gtest.h>

#include "engine_test.hpp"

#include "edition_param.hpp"
#include "engine.hpp"
#include "scripted_frontend.hpp"
#include "workspace.hpp"

using namespace velt;

namespace {

class state_test : public test::engine_test {
  protected:
    void SetUp() override {
        ws.simulator_exe();
        ws.enter();
    }
    std::string state_rel() { return "util/" + std::string(ed().state_file); }
    // Answers that give up / try again at the missing-executable notice, per edition.
    int give_up() { return ed().dos_frontend ? key_escape : answer_cancel; }
    // The DOS notice takes any key but ESCAPE as a retry, so 'a' is just an ordinary key.
    int try_again() { return ed().dos_frontend ? 'a' : answer_retry; }
};

// Builds the expected file: the biased race number, a 1 that loads as bgnsep, the path's length,
// then the path with no terminator. A path of 10 characters gives 13 bytes with 10 in the third.
// The length is a single byte, so a path over 255 characters would wrap.
std::string state_bytes(int race, const std::string& path) {
    std::string b;
    b += char(std::uint8_t(race + state_file::race_bias));
    b += char(1);
    b += char(std::uint8_t(path.size()));
    return b + path;
}

}  // namespace

TEST_P(state_test, first_start_stores_race_1_and_the_lower_case_path) {
    std::string chosen = ws.simulator_path();
    // Raises the letters at odd offsets, so "c:\nascar" would become "c:\NaScAr". The offset comes
    // from the address of c, which works only because c is a reference into the string. The
    // comparison below uses the unchanged path, so it holds only if the engine lowers what it
    // stores.
    for (char& c : chosen)
        if (c >= 'a' && c <= 'z' && (&c - chosen.data()) % 2) c = char(c - 'a' + 'A');
    fe.path_answers.push_back(chosen);
    ASSERT_EQ(eng.load_state(), outcome::done);
    eng.close_state_file();
    EXPECT_EQ(ws.read(state_rel()), state_bytes(1, ws.simulator_path()));
    EXPECT_TRUE(fe.notices.empty());
    EXPECT_EQ(eng.current.race_number, 1);
    EXPECT_EQ(eng.ws.game_exe, "nascar.exe");
}

// The dialog left without a choice checks the previous answer again (empty at first), so the
// notice names "' '"; trying again with a good path then works.
TEST_P(state_test, an_empty_answer_is_named_and_the_user_may_try_again) {
    // The missing value stands for the dialog left without a choice; the retry below leads to the
    // second answer.
    fe.path_answers = {std::nullopt, ws.simulator_path()};
    fe.answers = {try_again()};
    ASSERT_EQ(eng.load_state(), outcome::done);
    eng.close_state_file();
    ASSERT_EQ(fe.notices.size(), 1u);
    const notice& n = fe.notices[0];
    if (ed().dos_frontend) {
        EXPECT_EQ(n.title, "Error !!!");
        EXPECT_EQ(n.lines,
                  (std::vector<std::string>{"The following file was not found in your system", "",
                                            "Press any key or press ESCAPE to exit"}));
        EXPECT_EQ(n.colour, colour_red);
    } else {
        EXPECT_EQ(n.title, "Error !");
        EXPECT_EQ(n.text, "' ' file \nwas not found in your system !");
        EXPECT_EQ(n.buttons, notice_buttons::retry_cancel);
        EXPECT_EQ(n.icon, notice_icon::error);
    }
    EXPECT_EQ(ws.read(state_rel()), state_bytes(1, ws.simulator_path()));
}

TEST_P(state_test, giving_up_leaves_no_state_file) {
    fe.path_answers = {ws.sim_dos + "\\missing.exe"};
    fe.answers = {give_up()};
    EXPECT_EQ(eng.load_state(), outcome::refused);
    // A file left behind would be taken as the answer at the next start, which reads an existing
    // file without prompting.
    EXPECT_FALSE(ws.exists(state_rel()));
    ASSERT_EQ(fe.notices.size(), 1u);
    if (!ed().dos_frontend) {
        // Only the folder needs lowering here, as the typed file name is lower case already.
        EXPECT_EQ(fe.notices[0].text, "' " + engine::lower(ws.sim_dos) +
                                          "\\missing.exe' file \nwas not found in your system !");
    }
}

TEST_P(state_test, abort_counts_as_cancel_in_the_windows_editions) {
    if (ed().dos_frontend) GTEST_SKIP() << "message windows answer with keys";
    fe.path_answers = {std::string("nothere")};
    fe.answers = {answer_abort};
    EXPECT_EQ(eng.load_state(), outcome::refused);
    EXPECT_FALSE(ws.exists(state_rel()));
}

// Paths that cannot be stored or split are refused like a missing file.
TEST_P(state_test, unusable_paths_are_refused_like_missing_files) {
    ws.write("util/nascar.exe", "MZ");  // exists, but names no directory
    // 260 letters alone exceed the 255 that the length byte can hold.
    std::string too_long = ws.util_dos + "\\" + std::string(260, 'a');
    fe.path_answers = {std::string("nascar.exe"), too_long, ws.simulator_path()};
    // One retry for each bad path; the third path is accepted, hence two notices.
    fe.answers = {try_again(), try_again()};
    ASSERT_EQ(eng.load_state(), outcome::done);
    eng.close_state_file();
    EXPECT_EQ(fe.notices.size(), 2u);
}

TEST_P(state_test, an_existing_state_file_is_read_and_split) {
    ws.write(state_rel(), state_bytes(7, "c:\\sim\\n.e"));  // a path of 10 characters
    ASSERT_EQ(eng.load_state(), outcome::done);
    eng.close_state_file();
    EXPECT_EQ(eng.current.race_number, 7);
    EXPECT_EQ(eng.current.bgnsep, 1);
    EXPECT_EQ(eng.ws.game_exe, "n.e");
    // The folder form keeps its trailing backslash, which the directory form below drops.
    EXPECT_EQ(eng.ws.simulator_folder(), "c:\\sim\\");
    EXPECT_EQ(eng.ws.simulator_dir, "c:\\sim");
    // The race's paths come of the workspace whole, once the race-start check makes them.
    const race_paths p = race_paths_of(eng.ws, eng.current.race_number);
    // Race 7 is padded to two digits in the file names.
    EXPECT_EQ(p.stn_qual_path, "c:\\sim\\07qual.stn");
    EXPECT_EQ(p.stn_race_path, "c:\\sim\\07race.stn");
    EXPECT_EQ(p.nascar_path, "c:\\sim\\trucks\\ct1999.lst");
    // The util folder by its real name; the texts name it in lower case.
    EXPECT_EQ(eng.ws.current_dir, eng.ws.start_path);
    EXPECT_EQ(eng.shown(eng.ws.current_dir), engine::lower(eng.ws.start_path));
    EXPECT_TRUE(fe.events.empty());  // no prompt
}

TEST_P(state_test, damaged_state_files_are_reported_and_deleted) {
    // Three kinds of damage: no length byte, a length of zero, and a whole 13-byte record whose
    // path has no directory to split off. The explicit sizes matter, since a string built from the
    // bare literal would end at the zero byte.
    for (std::string bytes : {std::string("\x41\x01", 2), std::string("\x41\x01\x00", 3),
                              state_bytes(1, "nascar.exe")}) {
        SCOPED_TRACE(bytes.size());
        // The frontend outlives the rounds, so old notices would break the count of one below.
        fe.notices.clear();
        ws.write(state_rel(), bytes);
        EXPECT_EQ(eng.load_state(), outcome::refused);
        EXPECT_FALSE(ws.exists(state_rel()));
        ASSERT_EQ(fe.notices.size(), 1u);
        if (ed().dos_frontend) {
            EXPECT_EQ(fe.notices[0].lines[1], "The size of this file is illegal !");
        } else {
            std::string name = std::string(ed().state_file);
            EXPECT_EQ(fe.notices[0].text, "'" + name +
                                              "' file is probably damaged !!!\nThe util will "
                                              "try to delete this file, but if it'll be\n"
                                              "unsuccesful, please delete it by yourself !!!\n");
        }
    }
}

TEST_P(state_test, store_next_race_changes_byte_0_only) {
    std::string before = state_bytes(3, ws.simulator_path());
    ws.write(state_rel(), before);
    ASSERT_EQ(eng.load_state(), outcome::done);
    eng.close_state_file();
    eng.store_next_race();
    std::string after = ws.read(state_rel());
    ASSERT_EQ(after.size(), before.size());
    // The cast keeps a byte above 127 from comparing as negative where char is signed.
    EXPECT_EQ(std::uint8_t(after[0]), 4 + state_file::race_bias);
    EXPECT_EQ(after.substr(1), before.substr(1));
    // A second engine has only the file to go by, so its 4 proves the number reached the disk.
    engine again(ed(), fe, native_host());
    ASSERT_EQ(again.load_state(), outcome::done);
    again.close_state_file();
    EXPECT_EQ(again.current.race_number, 4);
}

TEST_P(state_test, a_typed_host_path_takes_its_dos_form) {
    if (!ed().dos_frontend) GTEST_SKIP() << "the open dialog gives Windows paths";
#ifdef _WIN32
    GTEST_SKIP() << "host paths are Windows paths here";
#endif
    fe.path_answers = {(ws.sim / "nascar.exe").string()};
    ASSERT_EQ(eng.load_state(), outcome::done);
    eng.close_state_file();
    EXPECT_EQ(ws.read(state_rel()), state_bytes(1, ws.simulator_path()));
}

// The TEST_P cases above run only once they are instantiated with parameters.
VELTORA_EDITIONS(state_test);

TEST(path_helpers, find_string_and_the_race_files) {
    std::string p = "c:\\nascar\\nascar.exe";
    // The result is one past the start of the last match: the last backslash is at 9, so tail is
    // 10.
    std::size_t tail = engine::find_string(p, "\\");
    EXPECT_EQ(p.substr(tail), "nascar.exe");
    EXPECT_EQ(p.substr(0, tail), "c:\\nascar\\");
    std::string q = "c:\\util\\races\\05\\05qual.txt";
    EXPECT_EQ(q.substr(engine::find_string(q, "qual")), "ual.txt");
    std::string r = "c:\\qual\\races\\05\\05.txt";
    // The last backslash bounds the search, so the folder named "qual" is not matched and the
    // result is the start of the file name, 17.
    EXPECT_EQ(r.substr(engine::find_string(r, "qual")), "05.txt");
    EXPECT_EQ(engine::find_string("abc", "x"), std::string::npos);

    test::scripted_frontend fe;
    engine eng(edition::veltwin(), fe, native_host());
    // The race files are found below the folder by its real name; the texts name it in lower
    // case, as they always have.
    eng.ws.start_path = "D:\\Util\\N";
    const std::string grid9 = race_paths_of(eng.ws, 9).grid_path;
    EXPECT_EQ(grid9, "D:\\Util\\N\\races\\09\\09grid.txt");
    EXPECT_EQ(eng.shown(grid9), "d:\\util\\n\\races\\09\\09grid.txt");
    eng.ws.start_path = "C:\\UTIL";
    EXPECT_EQ(eng.shown(race_paths_of(eng.ws, 5).qual_path), "c:\\util\\races\\05\\05qual.txt");
    EXPECT_EQ(eng.shown(race_paths_of(eng.ws, 12).qual_path), "c:\\util\\races\\12\\12qual.txt");
    // It shares the leading characters "C:\UTIL", so comparing the prefix alone, without checking
    // that a separator or the end follows, would wrongly lower it.
    EXPECT_EQ(eng.shown("C:\\UTILITY\\A.TXT"), "C:\\UTILITY\\A.TXT");  // another folder
    EXPECT_EQ(eng.shown("C:\\UTIL"), "c:\\util");
    // The values sit at the changes of width: 9 gives "09", 10 stays "10" and 100 takes three
    // digits.
    for (int race : {1, 9, 10, 99, 100}) {
        eng.current.race_number = std::uint8_t(race);
        eng.make_race_number_text();
        EXPECT_EQ(eng.current.no, race < 10 ? "0" + std::to_string(race) : std::to_string(race));
    }
}
