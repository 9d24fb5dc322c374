// Names from files that could lead out of their directory or open a device, tried class by class
// through every entry point that turns such a name into a path. What each run touched is measured
// by snapshots of the test's whole temporary root before and after, not by the engine's word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "bench.hpp"
#include "engine_test.hpp"
#include "formats/formats.hpp"
#include "result_files.hpp"
#include "trust/journal.hpp"
#include "trust/path_safety.hpp"

namespace velt::test {
namespace {

namespace fs = std::filesystem;

struct name_class {
    std::string what;
    std::string name;
};

// One hostile name per class; several for the classes with variants.
const std::vector<name_class>& hostile_names() {
    static const std::vector<name_class> names = {
        {"backslash separator", "..\\evil.trk"},
        {"backslash inside", "a\\b.trk"},
        {"slash separator", "../evil.trk"},
        {"drive letter", "z:evil.trk"},
        {"drive and root", "c:\\evil.trk"},
        {"dot", "."},
        {"dot dot", ".."},
        {"control character", std::string("ev\x01l.trk")},
        {"tab", "ev\til.trk"},
        {"longer than 12", "abcdefghijkl.trk"},
        {"base longer than 8", "abcdefghi.tr"},
        {"trailing dot", "evil."},
        {"trailing blank", "evil.trk "},
        {"inner blank", "ev il.trk"},
        {"device CON", "CON"},
        {"device con with extension", "con.trk"},
        {"device Nul", "Nul.lst"},
        {"device aux", "aux"},
        {"device PRN", "PRN.x"},
        {"device COM1", "COM1.trk"},
        {"device com9", "com9"},
        {"device LPT1", "LPT1.trk"},
        {"device lpt9", "lpt9.trk"},
    };
    return names;
}

// Every file below `dir` with its bytes.
std::map<std::string, std::string> files_below(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream b;
        b << in.rdbuf();
        out[e.path().generic_string()] = b.str();
    }
    return out;
}

// The files that changed, appeared or went between two snapshots.
std::vector<std::string> touched(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
    std::vector<std::string> out;
    for (const auto& [p, b] : before) {
        auto it = after.find(p);
        if (it == after.end() || it->second != b) out.push_back(p);
    }
    for (const auto& [p, b] : after)
        if (!before.count(p)) out.push_back(p);
    return out;
}

class path_safety_test : public engine_test {
  protected:
    std::vector<truck> field = workspace::field(3);

    void SetUp() override {
        ws.standard(1, field);
        // Bait: files where the hostile names would lead, each a valid car file.
        for (const char* rel : {"sim/evil.trk", "evil.trk", "sim/trucks/a/b.trk", "util/evil.trk"})
            ws.write(rel, workspace::car_file_bytes({"evil.trk", 7, "Eve Vil", "E.Vil", {}}));
        ws.enter();
        ASSERT_EQ(eng.load_state(), outcome::done);
    }

    // The places a run may write: the util directory's own files, the options file, the saved
    // game and the car files the entry list names with plain names.
    bool in_place(const std::string& p) const {
        fs::path path(p);
        if (path.parent_path() == ws.util) return true;
        if (path == ws.sim / "race.cfg") return true;
        for (const auto& t : field)
            if (path == ws.sim / "trucks" / t.file) return true;
        return false;
    }

    // Runs `f` and counts the files it touched outside their place.
    template <typename F>
    std::size_t outside_after(F f) {
        auto before = files_below(ws.root);
        f();
        std::size_t n = 0;
        for (const std::string& p : touched(before, files_below(ws.root)))
            if (!in_place(p)) {
                ADD_FAILURE() << "touched outside its place: " << p;
                ++n;
            }
        return n;
    }

    void entry_list_with(const std::string& hostile) {
        std::vector<std::string> names = {field[0].file, hostile, field[2].file};
        ws.entry_list(names);
        // The race's paths and trucks as the race-start check leaves them.
        eng.paths = race_paths_of(eng.ws, eng.current.race_number);
        eng.current.number_of_cars = 3;
    }
};

TEST(path_grammar, names_a_car_file_or_a_track_may_have) {
    for (const char* good : {"tr01.trk", "T_PLAYER.TRK", "a", "abcdefgh.abc", "x-1$~!#&.t",
                             "mich@99.trk", "(a)'b{c}.%^`"})
        EXPECT_TRUE(path_safety::plain_name(good)) << good;
    for (const char* good : {"dust", "lakes", "ABCDEFGH", "con1", "comx", "lpt10", "mich@99",
                             "o'hare", "(road)", "{x}~1", "100%", "a^b`c", "1999"})
        EXPECT_TRUE(path_safety::plain_name(good, path_safety::name_kind::directory)) << good;
    // What DOS refuses in a short name stays refused, and so do code-page letters.
    for (char bad : std::string_view("\"*+,/:;<=>?[\\]|\x7f\x80\xe9"))
        EXPECT_FALSE(path_safety::plain_name(std::string("ab") + bad + "c",
                                             path_safety::name_kind::directory))
            << int(std::uint8_t(bad));
    EXPECT_FALSE(path_safety::plain_name("dust.trk", path_safety::name_kind::directory));
    for (const auto& c : hostile_names()) {
        EXPECT_FALSE(path_safety::plain_name(c.name)) << c.what;
        EXPECT_FALSE(path_safety::plain_name(c.name, path_safety::name_kind::directory)) << c.what;
    }
    for (const char* dev : {"con", "CON", "Con.txt", "nul.", "aux.a.b", "COM7", "lpt3.lst", "prn "})
        EXPECT_TRUE(path_safety::device_name(dev)) << dev;
    for (const char* not_dev : {"cons", "com0", "com10", "lpt", "nula", "xcon"})
        EXPECT_FALSE(path_safety::device_name(not_dev)) << not_dev;
}

TEST(path_grammar, containment_by_component) {
    EXPECT_TRUE(path_safety::lies_in("z:\\a\\trucks", "z:\\a\\trucks\\tr01.trk"));
    EXPECT_TRUE(path_safety::lies_in("z:\\a\\trucks\\", "Z:\\A\\Trucks\\tr01.trk"));
    EXPECT_FALSE(path_safety::lies_in("z:\\a\\trucks", "z:\\a\\trucks\\..\\x.trk", 2));
    EXPECT_FALSE(path_safety::lies_in("z:\\a\\trucks", "z:\\a\\trucksx\\tr01.trk"));
    EXPECT_FALSE(path_safety::lies_in("z:\\a\\trucks", "z:\\a\\tr01.trk"));
    EXPECT_FALSE(path_safety::lies_in("z:\\a\\trucks", "z:\\a\\trucks\\b\\tr01.trk"));
    EXPECT_EQ(path_safety::child("z:\\a", "b.trk").value_or(""), "z:\\a\\b.trk");
    EXPECT_FALSE(path_safety::child("z:\\a", "..").has_value());
}

// An entry list name of every hostile class is a missing truck at every entry point that reads
// the list, and nothing outside its place is touched, also by a race session.
TEST_P(path_safety_test, entry_list_names_through_every_entry_point) {
    std::size_t tried = 0, outside = 0;
    for (const auto& c : hostile_names()) {
        SCOPED_TRACE(c.what);
        entry_list_with(c.name);
        outside += outside_after([&] { EXPECT_EQ(eng.check_cars(), 1); });
        EXPECT_NE(eng.lineup.missing_cars.find(upper(c.name)), std::string::npos);
        outside += outside_after([&] { EXPECT_EQ(eng.read_drivers2(), 1); });
        outside += outside_after([&] {
            hs.on_spawn = [](const std::string&, const std::vector<std::string>&) { return 0; };
            EXPECT_EQ(eng.race(), 2);
        });
        // The journal's car record naming the hostile file, with race results on the disk: the
        // start finishes restore_values for plain names only.
        journal::car_entry e{c.name, {}, {}};
        for (std::size_t i = 0; i < e.race.size(); ++i) e.race[i] = std::uint8_t(i);
        journal::cars_record record{engine::lower(ws.sim_dos) + "\\trucks\\", {e}};
        ws.write("util/" + std::string(journal::file_name), journal::encode(record));
        ws.write("sim/01race.stn", "results");
        outside += outside_after([&] { EXPECT_EQ(eng.recover(), outcome::done); });
        tried += 4;
        fe.notices.clear();
    }
    std::cout << "entry list names (" << ed().name << "): " << hostile_names().size()
              << " classes x 4 entry points = " << tried << " tries, files touched outside "
              << outside << std::endl;
    EXPECT_EQ(outside, 0u);
}

// A track name of every class that fits the calendar's track column is an unknown track name,
// at the race start and for the journal's slot record at recovery.
TEST_P(path_safety_test, track_names_through_every_entry_point) {
    std::size_t tried = 0, outside = 0;
    for (const auto& c : hostile_names()) {
        // The column holds 10 characters and ends at a pair of blanks: longer names are unknown
        // by the column's own rule, and a blank can never end one.
        if (c.name.size() > 8 || c.name.find(' ') != std::string::npos) continue;
        SCOPED_TRACE(c.what);
        race_entry r;
        r.track = c.name;
        r.cars = 3;
        ws.calendar({r});
        fe.notices.clear();
        outside += outside_after([&] {
            engine e(ed(), fe, hs);
            ASSERT_EQ(e.load_state(), outcome::done);
            EXPECT_EQ(e.check_race_start(), outcome::refused);
        });
        ASSERT_EQ(fe.notices.size(), 1u);
        EXPECT_NE(fe.notices[0].title.find("Error"), std::string::npos);
        if (!ed().dos_frontend)
            EXPECT_NE(fe.notices[0].text.find("Unknown track name"), std::string::npos);
        else
            EXPECT_EQ(fe.notices[0].lines[1], "Unknown track name, please correct track entry !");
        // A slot record for the saved game below that track is never restored.
        journal::slots_record slots{engine::lower(ws.sim_dos) + "\\tracks\\" +
                                        engine::lower(c.name) + "\\" + std::string(ed().saved_game),
                                    ed().slot_base, std::string(8, 'x')};
        ws.write("util/" + std::string(journal::file_name), journal::encode(slots));
        fe.notices.clear();
        outside += outside_after([&] {
            engine e(ed(), fe, hs);
            ASSERT_EQ(e.load_state(), outcome::done);
            EXPECT_EQ(e.recover(), outcome::done);
            e.close_state_file();
        });
        EXPECT_TRUE(fe.notices.empty());
        tried += 2;
    }
    std::cout << "track names (" << ed().name << "): " << tried / 2
              << " classes x 2 entry points, files touched outside " << outside << std::endl;
    EXPECT_EQ(outside, 0u);
}

// The journal's own paths are only compared with those the state file and the calendar give:
// an options or slot record naming another file restores nothing and tells nothing.
TEST_P(path_safety_test, journal_paths_are_only_compared) {
    const std::string sim = engine::lower(ws.sim_dos);
    std::size_t outside = 0;
    for (const std::string& target :
         {sim + "\\evil.trk", engine::lower(ws.util_dos) + "\\veltora.cal", sim + "\\..\\evil.trk",
          sim + "\\race.cfg\\..\\evil.trk"}) {
        SCOPED_TRACE(target);
        journal::contents c;
        c.options = journal::options_record{target, std::string(20, 'x')};
        c.slots = journal::slots_record{target, ed().slot_base, std::string(8, 'y')};
        ws.write("util/" + std::string(journal::file_name), journal::encode(c));
        fe.notices.clear();
        outside += outside_after([&] { EXPECT_EQ(eng.recover(), outcome::done); });
        EXPECT_TRUE(fe.notices.empty());
        EXPECT_EQ(ws.read("util/" + std::string(journal::file_name)), "");
    }
    EXPECT_EQ(outside, 0u);
}

VELTORA_EDITIONS(path_safety_test);

}  // namespace
}  // namespace velt::test
