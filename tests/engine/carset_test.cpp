// The carset: the entry list copied into TRUCKS, the player's name, the options patch around a
// simulator run, and the car values put back after the race.
#include <gtest/gtest.h>

#include "bench.hpp"
#include "faulty_host.hpp"
#include "formats/formats.hpp"
#include "guarded_child.hpp"
#include "le.hpp"
#include "recording_host.hpp"
#include "trust_expect.hpp"

namespace velt::test {
namespace {

// Bytes that text mode would change (line ends, a DOS end-of-file mark, zeros).
std::string binary_bytes(std::size_t n) {
    std::string s(n, '\0');
    // The literal's eight bytes repeat over the whole length, so index 99 gets byte 99 % 8 = 3,
    // the zero, and index 19999 gets byte 7, the 0xff. Each byte is picked by index because a
    // string built from the bare literal would end at its embedded zero.
    for (std::size_t i = 0; i < n; ++i) s[i] = "\r\n\x1a\0AbC\xff"[i % 8];
    return s;
}

// Gives the path as the notice must spell it: the utility directory's DOS path in lower case, then
// the race's own directory. The 05 is written out, so it has to agree with bench::race.
std::string source_path(const bench& b) {
    return engine::lower(b.w.util_dos) + "\\races\\05\\veltora.lst";
}

// The two kinds of front end fill different members of the notice: the DOS one a colour and a
// vector of lines, the other a single text with line breaks in it. Callers make sure that a notice
// exists before they pass it here.
void expect_not_found(const notice& n, const edition& ed, const std::string& path) {
    EXPECT_EQ(n.icon, notice_icon::error);
    if (ed.dos_frontend) {
        EXPECT_EQ(n.title, "Error !!!");
        EXPECT_EQ(n.colour, 4);
        EXPECT_EQ(n.lines,
                  (std::vector<std::string>{"The following file was not found:", path,
                                            "Patching can't continue - check the directories !!!",
                                            "Press any key to continue"}));
    } else {
        EXPECT_EQ(n.title, "Error !");
        EXPECT_EQ(n.text, "The following file was not found:\n  '" + path +
                              "'\nPatching can't continue - check the directories !");
    }
}

TEST(make_car_patches, puts_the_race_entry_list_into_trucks_and_reads_the_players_name) {
    for (const edition& ed : all_editions()) {
        SCOPED_TRACE(ed.name);
        bench b(ed);
        b.field(3);
        // Tr02 stands before tr01, so a list put together again in the order of the file numbers
        // would fail the byte comparison below.
        b.w.race_entry_list(bench::race, {"tr00.trk", "tr02.trk", "tr01.trk"});
        b.w.player_file("Pat Q. Player");
        ASSERT_EQ(b.e.make_car_patches(), outcome::done);
        EXPECT_EQ(b.w.read("sim/trucks/veltora.lst"), b.w.read("util/races/05/veltora.lst"));
        EXPECT_EQ(b.e.lineup.user_name, "Pat Q. Player");
        // This is an ASSERT because the next line takes element 0, which an empty vector does not
        // have.
        ASSERT_EQ(b.fe.notices.size(), 1u);
        const notice& n = b.fe.notices[0];
        EXPECT_EQ(n.icon, notice_icon::information);
        if (ed.dos_frontend) {
            EXPECT_EQ(n.title, "Message !!!");
            EXPECT_EQ(n.colour, 0);
            EXPECT_EQ(n.lines,
                      (std::vector<std::string>{"New trucks were added to TRUCKS directory",
                                                "and new starting grid (LST) file was created",
                                                "Press any key to continue"}));
        } else {
            EXPECT_EQ(n.title, "Information !");
            EXPECT_EQ(n.text,
                      "New trucks were added to TRUCKS directory\nand new starting grid (LST) "
                      "file was created !\n");
        }
    }
}

TEST(make_car_patches, without_the_race_entry_list_tells_the_user_and_keeps_the_old_one) {
    for (const edition& ed : all_editions()) {
        SCOPED_TRACE(ed.name);
        bench b(ed);
        b.field(3);
        // Read before the call, since the check after it needs the bytes as they were when the
        // copy was refused.
        std::string old = b.w.read("sim/trucks/veltora.lst");
        EXPECT_EQ(b.e.make_car_patches(), outcome::refused);
        EXPECT_EQ(b.w.read("sim/trucks/veltora.lst"), old);
        EXPECT_EQ(b.e.lineup.user_name, "");
        ASSERT_EQ(b.fe.notices.size(), 1u);
        expect_not_found(b.fe.notices[0], ed, source_path(b));
    }
}

TEST(make_car_patches, leaves_the_players_name_empty_when_the_player_file_cannot_give_it) {
    truck player{"t_player.trk", 0, "Pat Player", "P.Player", {}};
    // Five bytes are left after offset 67, where the name's text begins, while "Pat Player" needs
    // ten.
    std::string cut = workspace::car_file_bytes(player, 0).substr(0, 67 + 5);
    std::string huge = workspace::car_file_bytes(player);
    // Overwrites the four-byte length just before the name with 0x7fffffff, low byte first. As a
    // signed number it is still positive, so a check for negative lengths alone would let it
    // through; it has to be held against the bytes the file really has.
    huge.replace(63, 4, std::string("\xff\xff\xff\x7f", 4));
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"missing", ""}, {"name cut short", cut}, {"length past the end", huge}};
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        bench b(edition::corvel_t());
        b.field(2);
        b.w.race_entry_list(bench::race, {"tr00.trk", "tr01.trk"});
        // Empty bytes stand for the missing case: no player file is written at all, rather than
        // one of zero length.
        if (!bytes.empty()) b.w.write("sim/trucks/t_player.trk", bytes);
        // The name is optional to the carset: the list is still copied and the outcome is still
        // done, whichever way the player file fails.
        EXPECT_EQ(b.e.make_car_patches(), outcome::done);
        EXPECT_EQ(b.e.lineup.user_name, "");
        EXPECT_EQ(b.fe.notices.size(), 1u);  // the carset notice only
    }
}

TEST(make_car_patches, cuts_a_long_player_name_to_its_field) {
    bench b(edition::corvel_t());
    b.field(2);
    b.w.race_entry_list(bench::race, {"tr00.trk", "tr01.trk"});
    b.w.player_file(std::string(35, 'N'));
    EXPECT_EQ(b.e.make_car_patches(), outcome::done);
    // Of the 35 letters the first 29 stay and six are dropped; a name that is too long is
    // shortened, not refused as the damaged ones above are.
    EXPECT_EQ(b.e.lineup.user_name, std::string(29, 'N'));
}

TEST(copy_files, copies_byte_for_byte_in_chunks_of_8192) {
    // The sizes sit on the edges of the chunk loop: nothing, one byte, one under a chunk, exactly
    // one, one over, exactly two, and 20000 = 2 * 8192 + 3616, which ends in a partial chunk.
    for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(8191), std::size_t(8192),
                             std::size_t(8193), std::size_t(16384), std::size_t(20000)}) {
        SCOPED_TRACE(size);
        bench b(edition::veltwin());
        std::string bytes = binary_bytes(size);
        b.w.write("util/src.bin", bytes);
        // The old destination is longer than any of the sources, so a copy that wrote over it
        // without cutting it would leave a tail of 'o' behind.
        b.w.write("sim/dst.bin", std::string(30000, 'o'));
        std::string src = b.e.ws.current_dir + "\\src.bin";
        std::string dst = engine::lower(b.w.sim_dos) + "\\dst.bin";
        EXPECT_EQ(b.e.copy_files(dst, src), 0);
        EXPECT_EQ(b.w.read("sim/dst.bin"), bytes);
        EXPECT_EQ(b.w.read("util/src.bin"), bytes);
        EXPECT_TRUE(b.fe.notices.empty());
    }
}

// A read-only list is replaced all the same; one that already holds the source's bytes is left
// as it is until the race's list differs.
TEST(copy_files, replaces_a_read_only_destination) {
    for (const char* on_disk : {"old", "same"}) {
        SCOPED_TRACE(on_disk);
        bench b(edition::veltdos());
        b.w.write("util/src.bin", binary_bytes(100));
        // The comparison goes through std::string to compare text; two const char pointers would
        // be compared by address.
        b.w.write("sim/dst.bin", on_disk == std::string("old") ? "old" : binary_bytes(100));
        std::string src = b.e.ws.current_dir + "\\src.bin";
        std::string dst = engine::lower(b.w.sim_dos) + "\\dst.bin";
        // Set only after the file has its contents, and asserted, because without the attribute
        // the rest of the test would pass without proving anything.
        ASSERT_EQ(native_host().set_read_only(dst, true), 0);
        EXPECT_EQ(b.e.copy_files(dst, src), 0);
        EXPECT_EQ(b.w.read("sim/dst.bin"), binary_bytes(100));
        // In the "same" case the first copy left the file alone, so this second copy is the one
        // that has to get past the read-only attribute.
        b.w.write("util/src.bin", "next");
        EXPECT_EQ(b.e.copy_files(dst, src), 0);
        EXPECT_EQ(b.w.read("sim/dst.bin"), "next");
        EXPECT_TRUE(b.fe.notices.empty());
    }
}

// A list already in TRUCKS with the source's bytes (every start of a race after its first) is
// left as it is: no write, sync or rename reaches the disk. Any difference, at the end or in the
// length, still replaces it.
TEST(copy_files, leaves_a_list_with_the_same_bytes_in_place) {
    struct case_t {
        const char* name;
        std::size_t size;
        // Makes the destination's bytes from the source's, so each case states only how the two
        // differ. The lambdas in the table capture nothing, which is what lets them convert to
        // this plain function pointer.
        std::string (*on_disk)(const std::string& source);
        bool replaced;
    };
    const case_t cases[] = {
        {"same, empty", 0, [](const std::string& s) { return s; }, false},
        {"same, one byte", 1, [](const std::string& s) { return s; }, false},
        {"same, over a chunk", 20000, [](const std::string& s) { return s; }, false},
        {"last byte differs", 20000,
         [](const std::string& s) { return s.substr(0, s.size() - 1) + "x"; }, true},
        {"first byte differs", 100, [](const std::string& s) { return "x" + s.substr(1); }, true},
        {"longer", 100, [](const std::string& s) { return s + "x"; }, true},
        {"shorter", 100, [](const std::string& s) { return s.substr(0, s.size() - 1); }, true},
        {"empty on the disk", 100, [](const std::string&) { return std::string(); }, true},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the bench that is given it, so it is destroyed after it.
        recording_host disk(native_host());
        bench b(edition::corvel_t(), disk);
        const std::string bytes = binary_bytes(c.size);
        b.w.write("util/src.bin", bytes);
        b.w.write("sim/dst.bin", c.on_disk(bytes));
        std::string dst = engine::lower(b.w.sim_dos) + "\\dst.bin";
        EXPECT_EQ(b.e.copy_files(dst, b.e.ws.current_dir + "\\src.bin"), 0);
        EXPECT_EQ(b.w.read("sim/dst.bin"), bytes);
        // The bytes alone cannot tell a list left in place from one rewritten with the same
        // contents; the recorded points can. The check works both ways: an unchanged list must
        // leave no point, and a replaced one at least one.
        EXPECT_EQ(disk.points.empty(), !c.replaced);
        EXPECT_TRUE(b.fe.notices.empty());
    }
}

#if !defined(_WIN32)
// A race list longer than an entry list can be (one byte over, or 3 GB without data) is neither
// read whole nor copied: the user is told, and the list in TRUCKS stays as it was.
TEST(copy_files, refuses_a_source_too_large_to_be_an_entry_list) {
    for (const edition& ed : all_editions()) {
        for (std::uintmax_t size : {std::uintmax_t(entry_list::max_file_size + 1), sparse_size}) {
            SCOPED_TRACE(std::string(ed.name) + ", " + std::to_string(size) + " bytes");
            // The lambda returns void, as ASSERT_EQ requires, and a failed ASSERT_EQ inside it
            // leaves only the lambda, not the test's loops.
            guarded_child([&] {
                bench b(ed);
                b.w.write("util/src.bin", "");
                // Growing an empty file gives it its length without the test having to build or
                // write that many bytes.
                std::filesystem::resize_file(b.w.util / "src.bin", size);
                b.w.write("sim/dst.bin", "old");
                const std::string src = b.e.ws.current_dir + "\\src.bin";
                std::string dst = engine::lower(b.w.sim_dos) + "\\dst.bin";
                // 1 is the result for a source that is turned down, 0 for a finished copy and 3
                // for a destination that cannot be written.
                EXPECT_EQ(b.e.copy_files(dst, src), 1);
                EXPECT_EQ(b.w.read("sim/dst.bin"), "old");
                ASSERT_EQ(b.fe.notices.size(), 1u);
                const notice& n = b.fe.notices[0];
                EXPECT_EQ(n.icon, notice_icon::error);
                if (ed.dos_frontend)
                    EXPECT_EQ(n.lines,
                              (std::vector<std::string>{
                                  "The following file is too large to be an entry list:", src,
                                  "Patching can't continue - check the race update !!!",
                                  "Press any key to continue"}));
                else
                    EXPECT_EQ(n.text, "The following file is too large to be an entry list:\n  '" +
                                          src +
                                          "'\nPatching can't continue - check the race update !");
            });
        }
    }
}
#endif

TEST(copy_files, reports_a_destination_it_cannot_create) {
    for (const edition& ed : all_editions()) {
        SCOPED_TRACE(ed.name);
        bench b(ed);
        b.w.write("util/src.bin", "data");
        // A directory already holds the destination's name, so no file can be put there although
        // the source is readable.
        std::filesystem::create_directories(b.w.sim / "dst.bin");
        std::string dst = engine::lower(b.w.sim_dos) + "\\dst.bin";
        EXPECT_EQ(b.e.copy_files(dst, b.e.ws.current_dir + "\\src.bin"), 3);
        ASSERT_EQ(b.fe.notices.size(), 1u);
        expect_write_failed(b.fe.notices[0], ed, dst);
    }
}

// The copy goes through a temporary file beside the list: a full disk leaves the old list whole
// and no temporary file behind, and the outcome is 3.
TEST(copy_files, reports_a_failed_write_and_leaves_the_old_list) {
    for (const edition& ed : all_editions()) {
        SCOPED_TRACE(ed.name);
        faulty_host disk(native_host());
        bench b(ed, disk);
        b.field(2);
        const std::string old_list = b.w.read("sim/trucks/veltora.lst");
        b.w.write("util/races/05/veltora.lst", binary_bytes(20000));
        // The text stops one letter early on purpose of matching: it is the part that veltora.lst
        // and the temporary veltora.ls~ have in common.
        disk.break_writes_to = "trucks\\veltora.ls";
        // One full chunk and 100 bytes of the next, 8292 in all, against a list of 20000: the
        // failure comes in the middle of the copy, when part of the new list has already been
        // written.
        disk.write_budget = 8192 + 100;
        EXPECT_EQ(b.e.make_car_patches(), outcome::write_failed);
        EXPECT_EQ(b.w.read("sim/trucks/veltora.lst"), old_list);
        EXPECT_FALSE(b.w.exists("sim/trucks/veltora.ls~"));
        ASSERT_EQ(b.fe.notices.size(), 1u);
        expect_write_failed(b.fe.notices[0], ed, b.e.paths.drivers_path);
    }
}

// The options file as the workspace makes it, and as the patch must leave it for these values:
// AI strength 1095, 33 trucks, temperature 850, wind speed 125, wind from the south-east (224).
std::string patched_options(std::string bytes) {
    // Bytes that would fall past the end are dropped, so the expected file keeps its size. In a
    // file of 76 bytes the name at 74 leaves only "ve"; in one of 60 the writes at 70 and 74 leave
    // nothing.
    auto put = [&](std::size_t at, std::string_view v) {
        for (std::size_t i = 0; i < v.size() && at + i < bytes.size(); ++i) bytes[at + i] = v[i];
    };
    // The numbers are four bytes, low byte first: 0x447 = 4 * 256 + 71 = 1095 here, 0x21 = 33 and
    // 0x352 = 3 * 256 + 82 = 850 below. The explicit length 4 keeps the zero bytes, at which a
    // plain literal would end.
    put(0, std::string("\x47\x04\x00\x00", 4));
    put(21, std::string("\x21\x00\x00\x00", 4));
    put(37, std::string("\x00\x00\x00\x00", 4));
    put(45, std::string("\x52\x03\x00\x00", 4));
    // The wind direction is a single byte, 0xe0 = 224, with the wind speed directly after it at
    // 53; a wider write here would run into the speed.
    put(52, "\xe0");
    put(53, std::string("\x7d\x00\x00\x00", 4));
    put(70, std::string("\x01\x00\x00\x00", 4));
    put(74, std::string("veltora\0", 8));
    return bytes;
}

// These values and the bytes in patched_options belong together: a change to one needs the same
// change in the other. The 33 passed to race_part is the truck count expected at offset 21. Call
// this before the options are patched, since the patch takes its values from the current race.
void race_values(engine& e) {
    race_state race = test::race_part(bench::race, 33);
    race.AI_strength = 1095;
    race.temperature = 850;
    race.wind_speed = 125;
    race.wind_dir = 224;
    e.current = race;
}

TEST(store_old_carset_name, patches_the_first_94_bytes_and_restores_them_exactly) {
    // 100 runs past the patched part, 94 ends exactly with it, 76 cuts the name after two bytes,
    // and 60 ends between the wind speed and the value at 70.
    for (std::size_t size : {std::size_t(100), std::size_t(94), std::size_t(76), std::size_t(60)}) {
        SCOPED_TRACE(size);
        bench b(edition::veltwin());
        race_values(b.e);
        b.w.options(size);
        const std::string user = b.w.read("sim/race.cfg");
        // The argument 1 keeps the user's bytes and patches the file, 0 puts the kept bytes back;
        // the two calls come as a pair around a simulator run.
        b.e.store_old_carset_name(1);
        EXPECT_EQ(b.w.read("sim/race.cfg"), patched_options(user));  // never grows
        b.e.store_old_carset_name(0);
        EXPECT_EQ(b.w.read("sim/race.cfg"), user);
        EXPECT_TRUE(b.fe.notices.empty());
    }
}

TEST(store_old_carset_name, undoes_what_the_simulator_changed_in_the_image_only) {
    bench b(edition::corvel_t());
    race_values(b.e);
    b.w.options(100);
    std::string user = b.w.read("sim/race.cfg");
    b.e.store_old_carset_name(1);
    std::string during = b.w.read("sim/race.cfg");
    // Offsets 10 and 93 lie inside the 94 bytes that are put back, 93 being the last of them; 97
    // lies behind them. Only the change at 97 may therefore outlive the restore.
    during[10] = 'S';
    during[93] = 'T';
    during[97] = 'U';
    b.w.write("sim/race.cfg", during);
    b.e.store_old_carset_name(0);
    std::string expected = user;
    expected[97] = 'U';
    EXPECT_EQ(b.w.read("sim/race.cfg"), expected);
}

TEST(store_old_carset_name, two_sessions_in_a_run_bring_back_the_users_settings) {
    bench b(edition::veltdos());
    race_values(b.e);
    b.w.options(100);
    std::string user = b.w.read("sim/race.cfg");
    for (int session = 0; session < 2; ++session) {
        b.e.store_old_carset_name(1);
        std::string during = b.w.read("sim/race.cfg");
        // In the second round this shows that the patch started from the user's own bytes again:
        // the 'a' the first session left at offset 5, which the patch itself does not touch, must
        // be gone.
        EXPECT_EQ(during, patched_options(user));
        during[5] = char('a' + session);
        b.w.write("sim/race.cfg", during);
        b.e.store_old_carset_name(0);
        EXPECT_EQ(b.w.read("sim/race.cfg"), user);
    }
}

TEST(store_old_carset_name, leaves_a_missing_options_file_missing_and_never_restores_unsaved) {
    bench b(edition::veltwin());
    race_values(b.e);
    // No options file was made for this bench, so the patch has nothing to keep, and neither call
    // may create the file.
    b.e.store_old_carset_name(1);
    b.e.store_old_carset_name(0);
    EXPECT_FALSE(b.w.exists("sim/race.cfg"));

    // A restore with nothing saved in this run writes nothing.
    bench fresh(edition::veltwin());
    // A second bench has an engine that has kept nothing yet. With a real file in place, a restore
    // from an unfilled image would show as changed bytes.
    fresh.w.options(100);
    std::string user = fresh.w.read("sim/race.cfg");
    fresh.e.store_old_carset_name(0);
    EXPECT_EQ(fresh.w.read("sim/race.cfg"), user);
}

TEST(restore_values, writes_the_kept_values_into_every_car_file_of_the_field) {
    bench b(edition::veltwin());
    b.field(3);
    ASSERT_EQ(b.e.read_drivers2(), 0);
    // Minimum and maximum alternate, for power, traction, drag and agression in turn, matching the
    // assignments below. All eight numbers differ, so two values that changed places would be
    // noticed.
    const car_values kept = {{11, 12, 21, 22, 31, 32, 41, 42}};
    for (std::size_t i = 0; i < 3; ++i) {
        // Filled after read_drivers2 has succeeded, so that the values written back can only be
        // these and not ones read from the car files.
        cars& c = b.e.lineup.car_backup[i];
        c.power_min = 11, c.power_max = 12, c.traction_min = 21, c.traction_max = 22;
        c.drag_min = 31, c.drag_max = 32, c.agression_min = 41, c.agression_max = 42;
    }
    b.w.remove("sim/trucks/tr01.trk");  // passed over without a word
    b.e.restore_values();
    // The expected bytes are the truck's original file with just the values replaced, so the
    // comparison also shows that the rest of the file is untouched.
    EXPECT_EQ(b.truck_bytes("tr00.trk"), with_values(b.trucks[0], kept));
    EXPECT_FALSE(b.w.exists("sim/trucks/tr01.trk"));
    // The third car comes after the missing one in the field: its new values show that the loop
    // went on past the gap.
    EXPECT_EQ(b.truck_bytes("tr02.trk"), with_values(b.trucks[2], kept));
    EXPECT_TRUE(b.fe.notices.empty());
}

}  // namespace
}  // namespace velt::test
