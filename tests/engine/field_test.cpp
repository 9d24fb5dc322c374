// The field of a race: check_cars, read_drivers2 and the field-size check.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "bench.hpp"
#include "counting_host.hpp"
#include "formats/formats.hpp"
#include "le.hpp"

namespace velt::test {
namespace {

std::string u32_bytes(std::uint32_t v) {
    std::uint8_t b[4];
    le::put_u32(b, 0, v);
    // The explicit length 4 keeps the zero bytes. A string built from the pointer alone would stop
    // at the first zero, and u32_bytes(8), which has three of them, would come out too short to
    // stand as a length field.
    return std::string(reinterpret_cast<char*>(b), 4);
}

TEST(check_cars, names_the_missing_trucks_in_list_order_upper_case_comma_separated) {
    for (const edition& ed : all_editions()) {
        SCOPED_TRACE(ed.name);
        bench b(ed);
        // field(2) supplies car files for tr00.trk and tr01.trk only, so two of the four entries
        // set next have no file behind them.
        b.field(2);
        b.w.entry_list({"tr00.trk", "a.trk", "tr01.trk", "b.trk"});
        // The count bounds how many entries are examined. With 2 the check would end after a.trk
        // and b.trk would go unreported.
        b.e.current.number_of_cars = 4;
        EXPECT_EQ(b.e.check_cars(), 1);
        EXPECT_EQ(b.e.lineup.missing_cars, "A.TRK, B.TRK");

        // The text is rebuilt on each call.
        b.w.car_file({"a.trk", 7, "A Driver", "A.Dri", {}});
        b.w.car_file({"b.trk", 8, "B Driver", "B.Dri", {}});
        // Both files now exist, so the second call has to return 0 and also empty the text that
        // the first call left.
        EXPECT_EQ(b.e.check_cars(), 0);
        EXPECT_EQ(b.e.lineup.missing_cars, "");
        // check_cars answers through its return value and missing_cars alone. Even the first call,
        // which found two trucks missing, showed the user nothing.
        EXPECT_TRUE(b.fe.notices.empty());
    }
}

// The shapes an entry list can take, against number_of_cars. The field has car files tr00.trk to
// tr05.trk; gone.trk has none.
struct list_case {
    const char* what;
    // An empty string here stands for an entry of length zero, which is not the same as the list
    // ending.
    std::vector<std::string> entries;
    std::string tail;  // raw bytes after the entries
    // Set before the calls. It limits the entries looked at, empty ones included, and not the
    // drivers found.
    std::uint32_t number_of_cars;
    // Expected result of check_cars and of read_drivers2 alike: 1 when a truck is missing,
    // otherwise 0.
    int check;
    std::string missing;
    std::uint32_t loaded;  // drivers read_drivers2 loads (when check is 0)
    // number_of_cars after a successful read, lowered to the drivers really loaded. With check 1
    // the test compares against number_of_cars instead and does not look at this value.
    std::uint32_t number_after;
};

TEST(read_drivers2, follows_the_entry_list_up_to_number_of_cars) {
    // The missing-truck test and the loading treat an empty entry differently: the test steps over
    // it and goes on, while loading ends there. With tr00.trk, an empty entry, tr01.trk, gone.trk
    // and a count of 3, the test covers the first three entries and never meets gone.trk, so it
    // returns 0; loading then stops at the second entry with one driver, and number_of_cars drops
    // from 3 to 1.
    const std::vector<list_case> cases = {
        {"exactly number_of_cars entries",
         {"tr00.trk", "tr01.trk", "tr02.trk", "tr03.trk"},
         "",
         4,
         0,
         "",
         4,
         4},
        {"fewer entries", {"tr00.trk", "tr01.trk", "tr02.trk"}, "", 5, 0, "", 3, 3},
        {"an empty entry ends the field",
         {"tr00.trk", "tr01.trk", "", "tr02.trk"},
         "",
         4,
         0,
         "",
         2,
         2},
        {"check_cars passes over an empty entry",
         {"tr00.trk", "", "gone.trk"},
         "",
         3,
         1,
         "GONE.TRK",
         0,
         3},
        {"an empty entry counts toward number_of_cars",
         {"tr00.trk", "", "tr01.trk", "gone.trk"},
         "",
         3,
         0,
         "",
         1,
         1},
        {"entries past number_of_cars are neither checked nor loaded",
         {"tr00.trk", "tr01.trk", "gone.trk"},
         "",
         2,
         0,
         "",
         2,
         2},
        {"a name cut by the end of the file ends the list",
         {"tr00.trk", "tr01.trk"},
         u32_bytes(8) + "gon",
         3,
         0,
         "",
         2,
         2},
        {"a length cut by the end of the file ends the list",
         {"tr00.trk", "tr01.trk"},
         std::string("\x08\x00", 2),
         3,
         0,
         "",
         2,
         2},
    };
    for (const edition& ed : all_editions()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(ed.name) + ": " + c.what);
            bench b(ed);
            b.field(6);
            // Written after field(6), since that call sets up an entry list of its own which this
            // one must replace. The bytes are written raw because a tail cut in the middle of an
            // entry can't be expressed as a list of names.
            b.w.write("sim/trucks/veltora.lst", workspace::entry_list_bytes(c.entries) + c.tail);
            b.e.current.number_of_cars = c.number_of_cars;
            // Marks every slot with a name no car file holds, so that a slot left untouched can be
            // told from a loaded one.
            for (auto& slot : b.e.lineup.car) slot.CAR_name = "old.trk";
            for (auto& d : b.e.scores.drivers_data) d.driver_name = "Old Name";
            // No case loads 17 drivers, so the value survives only if read_drivers2 leaves the
            // counter alone.
            b.e.lineup.counter = 17;

            EXPECT_EQ(b.e.check_cars(), c.check);
            EXPECT_EQ(b.e.lineup.missing_cars, c.missing);
            EXPECT_EQ(b.e.read_drivers2(), c.check);
            // A missing truck makes the whole read a refusal: the count, the counter and the first
            // slot stay as they were, even though tr00.trk, the first entry, is present. There is
            // no loaded field to compare, so the case ends here.
            if (c.check == 1) {
                EXPECT_EQ(b.e.current.number_of_cars, c.number_of_cars);
                EXPECT_EQ(b.e.lineup.counter, 17);
                EXPECT_EQ(b.e.lineup.car[0].CAR_name, "old.trk");
                continue;
            }
            EXPECT_EQ(b.e.current.number_of_cars, c.number_after);
            EXPECT_EQ(b.e.lineup.counter, std::int32_t(c.loaded));
            // Index of the slot to compare, which is also the number of loaded drivers passed so
            // far.
            std::size_t k = 0;
            for (const auto& name : c.entries) {
                // Entries past the loaded ones must not be compared, as their slots still hold the
                // marks. In the case with an empty third entry this stops at k = 2, before
                // tr02.trk.
                if (k == c.loaded) break;
                if (name.empty()) continue;
                EXPECT_EQ(b.e.lineup.car[k].CAR_name, name);
                // The fourth character of a file name is the last digit of its number: "tr02.trk"
                // gives '2' and so trucks[2]. This holds for fields of up to ten trucks; here
                // there are six.
                EXPECT_EQ(b.e.scores.drivers_data[k].driver_name,
                          b.trucks[std::size_t(name[3] - '0')].full_name);
                ++k;
            }
            // The slot right behind the last loaded one keeps its mark, so a shorter field neither
            // clears nor overwrites what follows it. Code that walks the slots has to stop at the
            // counter.
            EXPECT_EQ(b.e.lineup.car[c.loaded].CAR_name, "old.trk");
            EXPECT_EQ(b.e.scores.drivers_data[c.loaded].driver_name, "Old Name");
        }
    }
}

TEST(read_drivers2, without_an_entry_list_loads_nobody_and_finds_nothing_missing) {
    bench b(edition::veltwin());
    b.field(3);
    b.w.remove("sim/trucks/veltora.lst");
    // A leftover from an earlier check. It must be cleared even though there is no list to go
    // through.
    b.e.lineup.missing_cars = "OLD.TRK";
    EXPECT_EQ(b.e.check_cars(), 0);
    EXPECT_EQ(b.e.lineup.missing_cars, "");
    // No list counts as an empty list and not as a failure, so the read succeeds with 0 and takes
    // number_of_cars down to 0 with it.
    EXPECT_EQ(b.e.read_drivers2(), 0);
    EXPECT_EQ(b.e.current.number_of_cars, 0u);
    EXPECT_EQ(b.e.lineup.counter, 0);
}

TEST(read_drivers2, loads_each_car_file_and_keeps_the_other_fields_of_each_slot) {
    for (const edition& ed : all_editions()) {
        SCOPED_TRACE(ed.name);
        bench b(ed);
        b.field(3);
        drivers before;
        before.driver_name = "Someone Else";
        before.driver_number = 55;
        before.qual_pos = 3;
        // 151.5 has an exact binary form, so the plain equality test further down is sound.
        before.qual_speed = 151.5f;
        before.qual_time = 31234;
        before.finish_pos = 7;
        before.laps_led = 12;
        before.laps_completed = 150;
        before.points = 320;
        before.wins = 1;
        before.poles = 2;
        before.starts = 4;
        before.offset = 402;
        before.top_5 = 2;
        before.top_10 = 3;
        before.best = 1;
        before.worst = 19;
        // Slot 2 is the last of the three that are loaded, so the read does write to this record
        // and the values below have to survive that.
        b.e.scores.drivers_data[2] = before;

        ASSERT_EQ(b.e.read_drivers2(), 0);
        EXPECT_EQ(b.e.lineup.counter, 3);
        for (std::size_t i = 0; i < 3; ++i) {
            const truck& t = b.trucks[i];
            const cars& c = b.e.lineup.car[i];
            EXPECT_EQ(c.CAR_name, t.file);
            EXPECT_EQ(c.car_number, std::uint32_t(t.number));
            // The eight values in the order the car file stores them, minimum before maximum in
            // each pair, so that index k matches values.v[k].
            const std::uint32_t got[8] = {c.power_min,     c.power_max,    c.traction_min,
                                          c.traction_max,  c.drag_min,     c.drag_max,
                                          c.agression_min, c.agression_max};
            for (int k = 0; k < 8; ++k) EXPECT_EQ(got[k], t.values.v[k]) << "value " << k;
            EXPECT_EQ(c.full_name, t.full_name);
            // The stored length equals the text's size only because these names are short enough
            // to be kept whole.
            EXPECT_EQ(c.full_name_len, t.full_name.size());
            EXPECT_EQ(c.name, t.short_name);
            EXPECT_EQ(c.name_len, t.short_name.size());
            EXPECT_EQ(b.e.scores.drivers_data[i].driver_number, t.number);
            EXPECT_EQ(b.e.scores.drivers_data[i].driver_name, t.full_name);
            EXPECT_EQ(b.e.scores.drivers_data[i].short_name, t.short_name);
        }
        drivers after = b.e.scores.drivers_data[2];
        after.driver_name = before.driver_name;
        after.short_name = before.short_name;
        after.driver_number = before.driver_number;
        // A car file supplies a driver's names and number and nothing else. Results and season
        // totals belong to the slot, so filling it with a fresh record instead of setting those
        // three fields would wipe them.
        EXPECT_EQ(after.qual_pos, 3);
        EXPECT_EQ(after.qual_speed, 151.5f);
        EXPECT_EQ(after.qual_time, 31234u);
        EXPECT_EQ(after.finish_pos, 7);
        EXPECT_EQ(after.laps_led, 12);
        EXPECT_EQ(after.laps_completed, 150);
        EXPECT_EQ(after.points, 320);
        EXPECT_EQ(after.wins, 1);
        EXPECT_EQ(after.poles, 2);
        EXPECT_EQ(after.starts, 4);
        EXPECT_EQ(after.offset, 402);
        EXPECT_EQ(after.top_5, 2);
        EXPECT_EQ(after.top_10, 3);
        EXPECT_EQ(after.best, 1);
        EXPECT_EQ(after.worst, 19);
        // Reading the same list again gives the same slots.
        ASSERT_EQ(b.e.read_drivers2(), 0);
        // The second read starts from the number_of_cars the first one left, which is still 3
        // because all three entries were loaded.
        EXPECT_EQ(b.e.lineup.car[1].CAR_name, "tr01.trk");
        EXPECT_TRUE(b.fe.notices.empty());
    }
}

// A car file laid out by hand: truck number byte 200 with bytes 29 and 30 set around it, a
// full name of 12 characters, so the short name's length lies at 79 and its text at 83.
TEST(read_drivers2, reads_the_truck_number_byte_and_the_short_name_after_the_full_name) {
    // The filler is not zero, so a field read from a wrong offset shows up as a wrong value. The
    // last field ends at byte 88; the 40 bytes behind it must do no harm.
    std::string bytes(128, '\xEE');
    // 200 does not fit a signed byte: read as one it would come out as -56.
    bytes[28] = char(200);
    // With these neighbours set, a read wider than one byte fails: two bytes, low one first, would
    // give 65480 instead of 200.
    bytes[29] = '\xFF';
    bytes[30] = '\xFF';
    // Eight values of four bytes from byte 31: the last starts at 31 + 28 = 59 and ends just
    // before the name length at 63. The bytes within a value differ, so a wrong byte order is
    // noticed, and the low byte tells which value was read.
    for (int k = 0; k < 8; ++k)
        bytes.replace(std::size_t(31 + 4 * k), 4, u32_bytes(0x01020300u + std::uint32_t(k)));
    bytes.replace(63, 4, u32_bytes(12));
    bytes.replace(67, 12, "Twelve Chars");
    // This place is not fixed but follows from the full name: 67 + 12 = 79 for the length, and
    // four bytes on, 83, for the text.
    bytes.replace(79, 4, u32_bytes(5));
    bytes.replace(83, 5, "Short");
    for (const edition& ed : all_editions()) {
        SCOPED_TRACE(ed.name);
        bench b(ed);
        b.w.write("sim/trucks/hand.trk", bytes);
        b.w.entry_list({"hand.trk"});
        b.e.current.number_of_cars = 1;
        ASSERT_EQ(b.e.read_drivers2(), 0);
        const cars& c = b.e.lineup.car[0];
        EXPECT_EQ(c.car_number, 200u);
        EXPECT_EQ(b.e.scores.drivers_data[0].driver_number, 200);
        EXPECT_EQ(c.power_min, 0x01020300u);
        EXPECT_EQ(c.agression_max, 0x01020307u);
        EXPECT_EQ(c.full_name_len, 12u);
        EXPECT_EQ(c.full_name, "Twelve Chars");
        EXPECT_EQ(c.name_len, 5u);
        EXPECT_EQ(c.name, "Short");
        EXPECT_EQ(b.truck_bytes("hand.trk"), bytes);  // read, never written
    }
}

TEST(read_drivers2, cuts_long_stored_names_in_the_record_only) {
    const std::string full(45, 'F');
    const std::string shorter = std::string(35, 's');
    for (const edition& ed : all_editions()) {
        SCOPED_TRACE(ed.name);
        bench b(ed);
        b.field(2);
        truck t{"long.trk", 42, full, shorter, {}};
        // The file now holds 40 times F and then XYZ12, while the record keeps 39 characters. Any
        // of these five letters and digits in a loaded name means that a copy ran past its limit.
        t.full_name.replace(40, 5, "XYZ12");  // the tail must not leak into the short name
        b.w.car_file(t);
        b.w.entry_list({"tr00.trk", "long.trk", "tr01.trk"});
        b.e.current.number_of_cars = 3;
        ASSERT_EQ(b.e.read_drivers2(), 0);
        const cars& c = b.e.lineup.car[1];
        // The limits differ by record: the car keeps 39 and 29 characters of the two names, the
        // driver only 29 and 17.
        EXPECT_EQ(c.full_name, t.full_name.substr(0, 39));
        // The length stays the one stored in the file, 45, though the text beside it has 39
        // characters. It must not be used as the size of full_name.
        EXPECT_EQ(c.full_name_len, 45u);
        EXPECT_EQ(c.name, shorter.substr(0, 29));
        EXPECT_EQ(c.name_len, 35u);
        EXPECT_EQ(b.e.scores.drivers_data[1].driver_name, t.full_name.substr(0, 29));
        EXPECT_EQ(b.e.scores.drivers_data[1].short_name, shorter.substr(0, 17));
        // The entry after the long one loads normally. It is tr01.trk in third place, hence slot 2
        // but trucks[1].
        EXPECT_EQ(b.e.scores.drivers_data[2].driver_name, b.trucks[1].full_name);
    }
}

// Entry names that are no plain file name of TRUCKS are missing trucks, even where the place
// they point at exists; the entries after them stay in line.
TEST(check_cars, reports_entry_names_that_are_no_plain_file_name_as_missing) {
    const std::vector<std::string> names = {"..\\evil.trk",
                                            "..",
                                            ".",
                                            "sub\\x.trk",
                                            "a/b.trk",
                                            "c:evil.trk",
                                            std::string("tr\x01.trk"),
                                            "abcdefghi.trk",  // 13 characters: no DOS 8.3 name
                                            std::string(300, 'q')};
    for (const edition& ed : all_editions()) {
        for (const auto& bad : names) {
            // Cut to 20 characters so the 300-character name doesn't flood a failure message.
            SCOPED_TRACE(std::string(ed.name) + ": " + bad.substr(0, 20));
            bench b(ed);
            b.field(2);
            // These three files give some of the bad names a real target: ..\evil.trk, sub\x.trk
            // and abcdefghi.trk, the last even a complete car file. A test for existence alone
            // could find them, so it has to be the form of the name that makes them missing.
            b.w.write("sim/evil.trk", "keep");
            b.w.write("sim/trucks/sub/x.trk", "keep");
            b.w.write("sim/trucks/abcdefghi.trk", workspace::car_file_bytes(b.trucks[1]));
            b.w.entry_list({"tr00.trk", bad, "tr01.trk"});
            b.e.current.number_of_cars = 3;
            EXPECT_EQ(b.e.check_cars(), 1);
            // Only the bad name is listed, and in full, even at 300 characters. tr01.trk behind it
            // is found, so the reader still knew where the next entry begins.
            EXPECT_EQ(b.e.lineup.missing_cars, upper(bad));
            EXPECT_EQ(b.e.read_drivers2(), 1);
            // randomize_grid refuses the same list, so the bad name can't get in by that way
            // either.
            EXPECT_EQ(b.e.randomize_grid(), 1);
            EXPECT_EQ(b.w.read("sim/evil.trk"), "keep");
            EXPECT_EQ(b.w.read("sim/trucks/sub/x.trk"), "keep");
        }
    }
}

// Notice text of the editions without the DOS front-end. The DOS form is a list of lines and is
// spelled out in the test.
std::string unreadable_text(const std::string& path) {
    return "The following truck file can't be read:\n  '" + path +
           "'\nExit the util and make sure this truck is a complete file in the TRUCKS dir !";
}

// Differs from unreadable_text in carrying the reason the open was refused, on a line of its own.
std::string unopenable_text(const std::string& path, const std::string& reason) {
    return "The following truck file can't be opened for reading and writing:\n  '" + path + "'\n" +
           reason +
           "\nExit the util and make sure this truck is a file you may change in the TRUCKS dir !";
}

// A car file that exists but cannot be read whole is told by read_drivers2 in one notice naming
// it and the cause: one that cannot be opened for reading and writing (a folder, a pipe) with the
// reason, one that ends before its fields as a file that can't be read. It is no missing truck:
// the missing-trucks report (and missing.txt) that the front-ends make next says nothing. Nothing
// is loaded and the file is never written.
TEST(read_drivers2, reports_a_car_file_that_cannot_be_read_and_leaves_it_alone) {
    enum class kind { bytes, folder, pipe };
    struct bad_file {
        const char* what;
        std::string bytes;
        // Defaults to bytes, so the cut files below need only a description and their contents.
        kind k = kind::bytes;
    };
    truck t{"tr01.trk", 1, "Driver Number1", "D.Num1", {}};
    std::string good = workspace::car_file_bytes(t, 0);  // just as long as its fields
    std::string full_past_end = good;
    // A name length of 500 in a file of 91 bytes.
    full_past_end.replace(63, 4, u32_bytes(500));
    std::string short_past_end = good;
    // The full name has 14 characters, so the short name's length lies at 67 + 14 = 81. It now
    // claims 7 where 6 characters are left, which is the smallest possible overrun.
    short_past_end.replace(67 + 14, 4, u32_bytes(7));
    // Each cut falls inside a different field: 50 within the values (bytes 31 to 62), 65 after two
    // of the four bytes of the full name's length, and 83 after two of the four bytes of the short
    // name's length.
    std::vector<bad_file> cases = {
        {"a directory", "", kind::folder},
        {"shorter than the values", good.substr(0, 50)},
        {"ends inside the full name's length", good.substr(0, 65)},
        {"full name longer than the file", full_past_end},
        {"ends before the short name's length", good.substr(0, 67 + 14 + 2)},
        {"short name longer than the file", short_past_end},
    };
#if !defined(_WIN32)
    cases.push_back({"a pipe", "", kind::pipe});
#endif
    for (const edition& ed : all_editions()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(ed.name) + ": " + c.what);
            bench b(ed);
            b.field(3);
            [[maybe_unused]] int held = -1;
            if (c.k == kind::folder) {
                // field(3) has already made a regular file of this name, which must go before a
                // folder can take its place.
                b.w.remove("sim/trucks/tr01.trk");
                std::filesystem::create_directories(b.w.sim / "trucks" / "tr01.trk");
            } else if (c.k == kind::pipe) {
#if !defined(_WIN32)
                b.w.remove("sim/trucks/tr01.trk");
                const std::string fifo = (b.w.sim / "trucks" / "tr01.trk").string();
                ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
                // Its other end held open: an open that waits for a writer does not hang here.
                held = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
                ASSERT_GE(held, 0);
#endif
            } else {
                b.w.write("sim/trucks/tr01.trk", c.bytes);
            }
            // tr00.trk comes first in the list and is intact, so a loader that filled slots as it
            // went would overwrite these marks before it met the bad file. All files have to be
            // read before any slot is changed.
            b.e.lineup.car[0].CAR_name = "old.trk";
            b.e.scores.drivers_data[0].driver_name = "Old Name";
            b.e.lineup.counter = 9;

            EXPECT_EQ(b.e.check_cars(), 0);  // a test for existence only
            // The same 1 as for a missing truck. A caller tells the two apart by missing_cars,
            // which stays empty here.
            EXPECT_EQ(b.e.read_drivers2(), 1);
            EXPECT_EQ(b.e.lineup.missing_cars, "");
            EXPECT_EQ(b.e.current.number_of_cars, 3u);
            EXPECT_EQ(b.e.lineup.counter, 9);
            EXPECT_EQ(b.e.lineup.car[0].CAR_name, "old.trk");
            EXPECT_EQ(b.e.scores.drivers_data[0].driver_name, "Old Name");
            // What the front-ends do after read_drivers2 says 1.
            EXPECT_EQ(b.e.report_missing_trucks(missing_occasion::qualifying), 0);
            EXPECT_FALSE(b.w.exists("util/missing.txt"));
            // One notice in total: read_drivers2 made it, and report_missing_trucks added none.
            ASSERT_EQ(b.fe.notices.size(), 1u);
            const notice& n = b.fe.notices[0];
            std::string path = b.truck_path("tr01.trk");
            EXPECT_EQ(n.icon, notice_icon::error);
            // A folder or pipe is refused at the open, whereas a cut file opens and fails later,
            // while its fields are read. That decides which of the two texts is due.
            const bool unopened = c.k != kind::bytes;
            const std::string reason = "not a regular file";
            if (ed.dos_frontend) {
                EXPECT_EQ(n.title, "Error !!!");
                if (unopened)
                    EXPECT_EQ(n.lines,
                              (std::vector<std::string>{
                                  "The following truck file can't be opened:", path, reason,
                                  "Please exit the util and check TRUCKS directory"}));
                else
                    EXPECT_EQ(n.lines, (std::vector<std::string>{
                                           "The following truck file can't be read:", path,
                                           "Please exit the util and check TRUCKS directory",
                                           "Press any key to continue"}));
                EXPECT_EQ(n.colour, 4);
            } else {
                EXPECT_EQ(n.title, "Error !");
                EXPECT_EQ(n.text, unopened ? unopenable_text(path, reason) : unreadable_text(path));
            }
            // Called after the notices are compared: a notice added by it would upset the count of
            // one and could move the element that n refers to.
            EXPECT_EQ(b.e.randomize_grid(), 1);
            // A folder or a pipe has no contents to compare.
            if (c.k == kind::bytes) {
                EXPECT_EQ(b.truck_bytes("tr01.trk"), c.bytes);
            }
            EXPECT_EQ(b.truck_bytes("tr00.trk"), workspace::car_file_bytes(b.trucks[0]));
#if !defined(_WIN32)
            if (held >= 0) ::close(held);
#endif
        }
    }
}

TEST(check_field_size, refuses_more_than_forty_trucks) {
    for (const edition& ed : all_editions()) {
        SCOPED_TRACE(ed.name);
        bench b(ed);
        // 40 is the last size accepted. The check needs the count alone, so no car files or entry
        // list are set up.
        b.e.current.number_of_cars = 40;
        EXPECT_EQ(b.e.check_field_size(), 0);
        EXPECT_TRUE(b.fe.notices.empty());
        b.e.current.number_of_cars = 41;
        EXPECT_EQ(b.e.check_field_size(), 1);
        ASSERT_EQ(b.fe.notices.size(), 1u);
        const notice& n = b.fe.notices[0];
        EXPECT_EQ(n.icon, notice_icon::error);
        if (ed.dos_frontend) {
            EXPECT_EQ(n.title, "Error !!!");
            EXPECT_EQ(n.lines, (std::vector<std::string>{
                                   "Wrong entry in 'veltora.cal' file - too many trucks !!!",
                                   "The race has 41 trucks, but no race can have more than 40 !",
                                   "Press any key to exit and correct the number of trucks in "
                                   "'veltora.cal' file !"}));
        } else {
            EXPECT_EQ(n.title, "Error !");
            EXPECT_EQ(n.text,
                      "Wrong entry in 'veltora.cal' file - too many trucks for current race !!!\n"
                      "The race has 41 trucks, but no race can have more than 40 !\n"
                      "Exit and correct the number of trucks in 'veltora.cal' file !");
        }
    }
}

// The entry list is read with one read per open, however many entries it holds (it was two reads
// an entry: its length, then its name), and every truck is found as before. The field's read
// tests for missing trucks in the same pass: one open of the list (it was two, check_cars' and
// the field's).
TEST(read_drivers2, reads_the_entry_list_in_one_read_per_open) {
    for (const edition& ed : all_editions()) {
        SCOPED_TRACE(ed.name);
        // Sits between the engine and the real disk and counts opens and reads by path. The bench
        // has to be given this host, or the engine's calls would go uncounted.
        counting_host disk(native_host());
        bench b(ed, disk);
        // The largest field allowed, where two reads an entry would come to 80.
        b.field(40);
        ASSERT_EQ(b.e.read_drivers2(), 0);
        const counting_host::file_calls& list = disk.of(b.truck_path("veltora.lst"));
        EXPECT_EQ(list.opens, 1);
        EXPECT_EQ(list.reads, 1);
        EXPECT_EQ(b.e.lineup.counter, ed.record_int(40));
        // The last of the forty slots is filled, so the single read did take in the list to its
        // end.
        EXPECT_EQ(b.e.lineup.car[39].CAR_name, b.trucks[39].file);
        EXPECT_TRUE(b.e.lineup.missing_cars.empty());
    }
}

}  // namespace
}  // namespace velt::test
