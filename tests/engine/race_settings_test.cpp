// The race car settings: NN.set applied to the real trucks, the player never, and the kept
// values written back afterwards.
#include <gtest/gtest.h>

#include "bench.hpp"
#include "counting_host.hpp"
#include "formats/car_file.hpp"
#include "formats/formats.hpp"

namespace velt::test {
namespace {

const car_values race_a = {{101, 102, 201, 202, 301, 302, 401, 402}};
const car_values race_b = {{111, 112, 211, 212, 311, 312, 411, 412}};

struct settings_case {
    const char* what;
    std::vector<int> numbers;  // the truck numbers of tr00.trk (the player) to tr03.trk
    std::vector<std::string> lines;
    std::vector<const car_values*> expected;  // per truck; nullptr: its own values
};

TEST(randomize_grid, applies_each_line_to_the_first_real_truck_of_its_number) {
    const std::vector<settings_case> cases = {
        {"each line to its truck",
         {99, 1, 2, 3},
         {workspace::settings_line(3, race_b), workspace::settings_line(1, race_a)},
         {nullptr, &race_a, nullptr, &race_b}},
        {"a leading zero (the line begins \"05\")",
         {99, 5, 6, 7},
         {workspace::settings_line(5, race_a)},
         {nullptr, &race_a, nullptr, nullptr}},
        {"the player's number and unknown numbers change nothing",
         {99, 1, 2, 3},
         {workspace::settings_line(99, race_a), workspace::settings_line(42, race_b)},
         {nullptr, nullptr, nullptr, nullptr}},
        {"the player never takes a line, even for a number a real truck shares",
         {7, 1, 7, 3},
         {workspace::settings_line(7, race_a)},
         {nullptr, nullptr, &race_a, nullptr}},
        {"of two trucks with one number the lower index",
         {99, 4, 4, 3},
         {workspace::settings_line(4, race_a)},
         {nullptr, &race_a, nullptr, nullptr}},
        {"a later line for the same truck wins",
         {99, 1, 2, 3},
         {workspace::settings_line(2, race_a), workspace::settings_line(2, race_b)},
         {nullptr, nullptr, &race_b, nullptr}},
        // A line longer than 119 characters is read in pieces, and each piece as a line: the
        // rest after character 119 is taken for a line of truck 3.
        {"lines are read 119 characters at a time",
         {99, 1, 2, 3},
         {workspace::settings_line(1, race_a) + std::string(119 - 35, ' ') +
          workspace::settings_line(3, race_b)},
         {nullptr, &race_a, nullptr, &race_b}},
    };
    for (const edition& ed : all_editions()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(ed.name) + ": " + c.what);
            bench b(ed);
            b.field(4);
            for (std::size_t i = 0; i < 4; ++i) {
                b.trucks[i].number = c.numbers[i];
                b.w.car_file(b.trucks[i]);
            }
            b.w.settings_file(bench::race, c.lines);
            ASSERT_EQ(b.e.randomize_grid(), 0);
            for (std::size_t i = 0; i < 4; ++i) {
                const truck& t = b.trucks[i];
                const car_values& v = c.expected[i] ? *c.expected[i] : t.values;
                EXPECT_EQ(b.truck_bytes(t.file), with_values(t, v)) << t.file;
                // The backup holds the values the car files had.
                EXPECT_EQ(b.e.lineup.car_backup[i].power_min, t.values.v[0]);
                EXPECT_EQ(b.e.lineup.car_backup[i].agression_max, t.values.v[7]);
                EXPECT_EQ(b.e.lineup.car[i].power_min, v.v[0]);
            }
            // After the race the car files are as they were.
            b.e.restore_values();
            for (const truck& t : b.trucks)
                EXPECT_EQ(b.truck_bytes(t.file), workspace::car_file_bytes(t)) << t.file;
            EXPECT_TRUE(b.fe.notices.empty());
        }
    }
}

TEST(randomize_grid, writes_every_car_back_unchanged_without_a_settings_file) {
    bench b(edition::veltwin());
    b.field(3);
    // Files that differ from what the tables held before: the values come from the car files.
    b.e.lineup.car[1].power_min = 5;
    ASSERT_EQ(b.e.randomize_grid(), 0);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(b.truck_bytes(b.trucks[i].file), workspace::car_file_bytes(b.trucks[i]));
        EXPECT_EQ(b.e.lineup.car_backup[i].power_max, b.trucks[i].values.v[1]);
    }
}

// The qualifying evaluation reads the field, and a car file changed after it (another program,
// the user between the sessions) is taken as it is at the race: the race's read is the one the
// journal and the put-back keep, so the changed values come back after the race.
TEST(randomize_grid, a_car_file_changed_after_the_evaluation_gets_its_new_values_back) {
    const car_values changed = {{7, 8, 9, 10, 11, 12, 13, 14}};
    for (const edition& ed : all_editions()) {
        SCOPED_TRACE(ed.name);
        bench b(ed);
        b.field(3);
        b.w.settings_file(bench::race, {workspace::settings_line(b.trucks[1].number, race_a)});
        ASSERT_EQ(b.e.read_drivers2(), 0);  // the evaluation
        b.w.write("sim/trucks/" + b.trucks[1].file, with_values(b.trucks[1], changed));
        ASSERT_EQ(b.e.randomize_grid(), 0);
        EXPECT_EQ(b.truck_bytes(b.trucks[1].file), with_values(b.trucks[1], race_a));
        std::optional<journal::cars_record> record = b.e.files.journal_read().cars;
        ASSERT_TRUE(record.has_value());
        ASSERT_EQ(record->entries.size(), 3u);
        EXPECT_EQ(record->entries[1].name, b.trucks[1].file);
        cars own;
        car_file_io::take_values(own, record->entries[1].original);
        EXPECT_EQ(own.power_min, 7u);
        EXPECT_EQ(own.agression_max, 14u);
        ASSERT_EQ(b.e.restore_values(), 0);
        EXPECT_EQ(b.truck_bytes(b.trucks[1].file), with_values(b.trucks[1], changed));
        EXPECT_EQ(b.truck_bytes(b.trucks[2].file), workspace::car_file_bytes(b.trucks[2]));
    }
}

TEST(randomize_grid, with_a_truck_missing_reads_keeps_and_writes_nothing) {
    bench b(edition::corvel_t());
    b.field(3);
    b.w.settings_file(bench::race, {workspace::settings_line(1, race_a)});
    b.w.remove("sim/trucks/tr02.trk");
    b.e.lineup.car_backup[0].power_min = 77;
    EXPECT_EQ(b.e.randomize_grid(), 1);
    EXPECT_EQ(b.e.lineup.missing_cars, "TR02.TRK");
    EXPECT_EQ(b.e.lineup.car_backup[0].power_min, 77u);
    EXPECT_EQ(b.truck_bytes("tr01.trk"), workspace::car_file_bytes(b.trucks[1]));
}

// The settings file lies beside the qualifying file, named from the file's own "qual": a
// directory whose name holds "qual" does not move the cut.
TEST(randomize_grid, finds_the_settings_file_beside_the_qualifying_file) {
    bench b(edition::veltdos());
    b.field(2);
    b.w.write_text("util/qualify/races/05/05.set", workspace::settings_line(1, race_a) + "\n");
    b.e.paths.qual_path = b.e.ws.current_dir + "\\qualify\\races\\05\\05qual.txt";
    ASSERT_EQ(b.e.randomize_grid(), 0);
    EXPECT_EQ(b.truck_bytes("tr01.trk"), with_values(b.trucks[1], race_a));
}

// A car file costs the race one open, one read of its fields and one write of its eight values,
// which lie side by side (the values go in through the open that read them), and after the race
// one write and one sync: never a call per value. The writes after the race all come before the
// syncs, so that the disk can take them together.
TEST(randomize_grid, reads_each_car_file_once_and_writes_its_values_in_one_stretch) {
    const std::vector<std::pair<std::uint64_t, std::size_t>> one_stretch = {
        {car_file::values, car_file::values_size}};
    for (const edition& ed : all_editions()) {
        SCOPED_TRACE(ed.name);
        counting_host disk(native_host());
        bench b(ed, disk);
        b.field(4);
        b.w.settings_file(bench::race, {workspace::settings_line(1, race_a)});
        ASSERT_EQ(b.e.randomize_grid(), 0);
        for (const truck& t : b.trucks) {
            const counting_host::file_calls& c = disk.of(b.truck_path(t.file));
            EXPECT_EQ(c.opens, 1) << t.file;
            EXPECT_EQ(c.reads, 1) << t.file;
            EXPECT_EQ(c.writes, one_stretch) << t.file;
        }
        disk.clear();
        ASSERT_EQ(b.e.restore_values(), 0);
        // Every truck's values are written before the first file is synced.
        std::vector<std::string> want;
        for (const char* op : {"write ", "sync "})
            for (const truck& t : b.trucks)
                want.push_back(op + engine::lower(b.truck_path(t.file)));
        EXPECT_EQ(disk.order, want);
        for (const truck& t : b.trucks) {
            const counting_host::file_calls& c = disk.of(b.truck_path(t.file));
            EXPECT_EQ(c.opens, 1) << t.file;
            EXPECT_EQ(c.writes, one_stretch) << t.file;
            EXPECT_EQ(c.syncs, 1) << t.file;
            EXPECT_EQ(b.truck_bytes(t.file), workspace::car_file_bytes(t)) << t.file;
        }
        EXPECT_TRUE(b.fe.notices.empty());
    }
}

}  // namespace
}  // namespace velt::test
