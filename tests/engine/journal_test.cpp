// The journal: its format, and what the next start makes of each record a process crash left.
#include <gtest/gtest.h>

#include "engine_test.hpp"
#include "formats/checksum.hpp"
#include "formats/formats.hpp"
#include "result_files.hpp"
#include "text_file.hpp"
#include "trust/journal.hpp"
#include "trust_expect.hpp"

namespace velt::test {
namespace {

TEST(journal_format, records_read_back_and_a_torn_tail_is_dropped) {
    journal::contents c;
    c.options = journal::options_record{"z:\\sim\\race.cfg", std::string(94, '\x5a')};
    c.merge = journal::merge_record{3, 1234, 0xdeadbeef};
    std::string bytes = journal::encode(c);
    std::size_t end = 0;
    journal::contents back = journal::parse(bytes, &end);
    EXPECT_EQ(end, bytes.size());
    ASSERT_TRUE(back.options && back.merge);
    EXPECT_EQ(back.options->bytes, c.options->bytes);
    EXPECT_EQ(back.merge->season_crc, 0xdeadbeefu);

    // Every cut of the last record, and every flipped byte of it, drops that record alone.
    std::size_t first = journal::encode(*c.options).size();
    for (std::size_t cut = first; cut < bytes.size(); ++cut) {
        journal::contents part = journal::parse(std::string_view(bytes).substr(0, cut), &end);
        EXPECT_TRUE(part.options && !part.merge) << cut;
        EXPECT_EQ(end, first);
    }
    for (std::size_t i = first; i < bytes.size(); ++i) {
        std::string bad = bytes;
        bad[i] = char(bad[i] ^ 0x01);
        EXPECT_FALSE(journal::parse(bad).merge) << i;
    }
    // Of two records of a kind the later holds.
    journal::merge_record later{4, 1, 2};
    EXPECT_EQ(journal::parse(bytes + journal::encode(later)).merge->race, 4u);
}

// A done record ends the records before it of the kinds it names, and nothing else; one cut
// short or damaged ends nothing, and the journal's valid end stays before it.
TEST(journal_format, done_records_end_the_kinds_they_name) {
    using kind = journal::record_kind;
    journal::contents all;
    all.options = journal::options_record{"z:\\sim\\race.cfg", std::string(94, 'o')};
    all.cars = journal::cars_record{"z:\\sim\\trucks\\", {{"tr01.trk", {}, {}}}};
    all.slots = journal::slots_record{"z:\\sim\\tracks\\tst\\save.bin", 3000, "slots"};
    all.merge = journal::merge_record{3, 1234, 0xdeadbeef};
    all.undo = journal::undo_record{4};
    all.archive = journal::archive_record{2};
    all.redo = journal::redo_record{5};
    const std::string records = journal::encode(all);
    auto done = [](std::vector<kind> k) { return journal::encode(journal::done_record{k}); };
    auto without = [&all](std::vector<kind> gone) {
        journal::contents c = all;
        for (kind k : gone) {
            const std::string one = journal::encode(journal::done_record{{k}});
            c = journal::parse(journal::encode(c) + one);
        }
        return journal::encode(c);
    };
    auto damaged = [](std::string r, std::size_t at) {
        r[at] = char(r[at] ^ 0x01);
        return r;
    };
    // A done record, checksummed, whose kind byte names no record.
    std::string unknown = done({kind::options});
    unknown[journal::header_size] = char(9);
    const std::size_t framed = unknown.size() - journal::checksum_size;
    const std::uint32_t crc = crc32(std::string_view(unknown).substr(0, framed));
    for (std::size_t i = 0; i < journal::checksum_size; ++i)
        unknown[framed + i] = char(std::uint8_t(crc >> (8 * i)));
    struct case_ {
        std::string name;
        std::string tail;            // written after all seven records
        std::vector<kind> in_force;  // what the journal then holds
        std::size_t valid_tail = 0;  // bytes of the tail within the valid end
    };
    std::vector<case_> cases;
    for (kind k : journal::kinds_in_force(all)) {
        std::vector<kind> left;
        for (kind other : journal::kinds_in_force(all))
            if (other != k) left.push_back(other);
        cases.push_back(
            {"done after kind " + std::to_string(int(k)), done({k}), left, done({k}).size()});
    }
    cases.push_back({"one done of two kinds",
                     done({kind::options, kind::cars}),
                     {kind::slots, kind::merge, kind::undo, kind::archive, kind::redo},
                     done({kind::options, kind::cars}).size()});
    const std::string again = done({kind::merge}) + done({kind::merge});
    cases.push_back(
        {"a done of a kind no longer in force",
         again,
         {kind::options, kind::cars, kind::slots, kind::undo, kind::archive, kind::redo},
         again.size()});
    const std::string later = done({kind::merge}) + journal::encode(journal::merge_record{9, 1, 2});
    cases.push_back(
        {"a record after its done holds", later, journal::kinds_in_force(all), later.size()});
    cases.push_back(
        {"a done naming a kind no record has", unknown, journal::kinds_in_force(all), 0});
    cases.push_back({"a done naming no kind", done({}), journal::kinds_in_force(all), 0});
    cases.push_back(
        {"a done naming the done kind", done({kind::done}), journal::kinds_in_force(all), 0});
    const std::string eight = done({kind::options, kind::cars, kind::slots, kind::merge, kind::undo,
                                    kind::archive, kind::redo, kind::options});
    cases.push_back(
        {"a done naming more kinds than there are", eight, journal::kinds_in_force(all), 0});
    cases.push_back({"a done with a flipped checksum byte",
                     damaged(done({kind::options}), done({kind::options}).size() - 1),
                     journal::kinds_in_force(all), 0});
    for (std::size_t cut = 1; cut < done({kind::options}).size(); ++cut)
        cases.push_back({"a done cut after " + std::to_string(cut) + " bytes",
                         done({kind::options}).substr(0, cut), journal::kinds_in_force(all), 0});
    for (const case_& c : cases) {
        std::size_t end = 0;
        journal::contents got = journal::parse(records + c.tail, &end);
        EXPECT_EQ(journal::kinds_in_force(got), c.in_force) << c.name;
        EXPECT_EQ(end, records.size() + c.valid_tail) << c.name;
        // The records left hold their own fields.
        if (got.merge) {
            EXPECT_EQ(got.merge->race, c.name == "a record after its done holds" ? 9u : 3u)
                << c.name;
        }
    }
    // A journal of the format before done records (each record on its own, the later of a kind
    // holding) reads as it always did.
    EXPECT_EQ(journal::encode(journal::parse(records)), records);
    EXPECT_EQ(without({kind::slots, kind::cars}),
              journal::encode(journal::parse(records + done({kind::cars, kind::slots}))));
}

// The check value of the IEEE polynomial, and every length around the eight-byte steps against
// the crc taken one bit at a time.
TEST(journal_format, the_checksum_is_the_standard_crc32_at_every_length) {
    EXPECT_EQ(crc32(""), 0u);
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    std::string bytes;
    for (int i = 0; i < 40; ++i) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (char ch : bytes) {
            c ^= std::uint8_t(ch);
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        EXPECT_EQ(crc32(bytes), c ^ 0xFFFFFFFFu) << bytes.size() << " bytes";
        bytes += char(0x35 + i * 71);
    }
}

// The crc of a long text is taken sixteen bytes a step: over random bytes of every length
// around those steps, at every start within a word, and in chunks cut anywhere, it must be the
// crc taken one bit at a time.
TEST(journal_format, the_checksum_of_random_bytes_is_the_bitwise_one) {
    auto bitwise = [](std::string_view bytes) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (char ch : bytes) {
            c ^= std::uint8_t(ch);
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    std::uint32_t seed = 12345;
    auto next_byte = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return char(seed >> 24);
    };
    std::string pool(4096 + 16, '\0');
    for (char& ch : pool) ch = next_byte();
    for (std::size_t start = 0; start < 8; ++start) {
        for (std::size_t size :
             {0, 1, 7, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 100, 255, 256, 1000, 4095, 4096}) {
            const std::string_view bytes = std::string_view(pool).substr(start, size);
            const std::uint32_t expected = bitwise(bytes);
            EXPECT_EQ(crc32(bytes), expected) << size << " bytes from " << start;
            for (std::size_t cut : {std::size_t(1), std::size_t(13), size / 2, size}) {
                if (cut > size) continue;
                EXPECT_EQ(crc32_update(crc32(bytes.substr(0, cut)), bytes.substr(cut)), expected)
                    << size << " bytes cut at " << cut;
            }
        }
    }
}

TEST(journal_format, a_car_file_is_ours_when_each_byte_is_original_or_race) {
    journal::car_entry e{"tr01.trk", {}, {}};
    e.original.fill(1);
    e.race.fill(2);
    journal::car_values now = e.original;
    EXPECT_TRUE(journal::ours(now, e));
    for (std::size_t i = 0; i < 13; ++i) now[i] = 2;  // a write cut short
    EXPECT_TRUE(journal::ours(now, e));
    now[20] = 9;  // someone else's value
    EXPECT_FALSE(journal::ours(now, e));
}

class journal_test : public engine_test {
  protected:
    std::vector<truck> trucks = workspace::field(3);
    std::string options_before;

    void SetUp() override {
        ws.standard(1, trucks);
        ws.enter();
        options_before = ws.read("sim/race.cfg");
    }
    // A fresh start of the program up to the recovery.
    int start(engine& e) {
        EXPECT_EQ(e.load_state(), outcome::done);
        int r = test::code_of(e.recover());
        e.close_state_file();
        return r;
    }
    std::string sim() const { return engine::lower(ws.sim_dos); }
};

// A process that ended while the simulator ran left the patched options: the next start puts the
// user's own settings back and tells so once, also when the saved game's slots were half patched.
TEST_P(journal_test, an_interrupted_session_is_put_back_and_told_once) {
    std::string patched = options_before;
    for (std::size_t i = 0; i < 94; ++i) patched[i] = 'P';
    ws.write("sim/race.cfg", patched);
    saved_game(ws, "tst", {30000, 31000, 32000});
    std::string game_before = saved_game_bytes(ws, "tst");
    std::string game_patched = game_before;
    game_patched[ed().slot_base] = '\x11';
    ws.write("sim/tracks/tst/" + std::string(ed().saved_game), game_patched);

    journal::contents c;
    c.options = journal::options_record{sim() + "\\race.cfg", options_before.substr(0, 94)};
    c.slots = journal::slots_record{saved_game_path(ws, "tst"), ed().slot_base,
                                    game_before.substr(ed().slot_base, 12)};
    ws.write(journal_rel, journal::encode(c));

    EXPECT_EQ(start(eng), 0);
    EXPECT_EQ(ws.read("sim/race.cfg"), options_before);
    EXPECT_EQ(saved_game_bytes(ws, "tst"), game_before);
    EXPECT_TRUE(journal_closed(ws));
    ASSERT_EQ(fe.notices.size(), 1u);
    expect_session_interrupted(fe.notices[0], ed());

    // Told once: the next start finds nothing to do.
    engine again(ed(), fe, hs);
    EXPECT_EQ(start(again), 0);
    EXPECT_EQ(fe.notices.size(), 1u);
}

// A record cut short by the crash guarded nothing yet: it is dropped without a word.
TEST_P(journal_test, a_record_with_a_bad_checksum_is_dropped_silently) {
    journal::options_record o{sim() + "\\race.cfg", std::string(94, 'Q')};
    std::string bytes = journal::encode(o);
    bytes.back() = char(bytes.back() ^ 0x40);
    ws.write(journal_rel, bytes);
    EXPECT_EQ(start(eng), 0);
    EXPECT_TRUE(fe.notices.empty());
    EXPECT_EQ(ws.read("sim/race.cfg"), options_before);
    EXPECT_TRUE(journal_closed(ws));
}

// The mended loss: after an unfinished race the next race session takes the trucks' real values
// from the journal, not the race values left in the car files, and puts them back after the race.
TEST_P(journal_test, an_unfinished_race_never_costs_the_trucks_their_values) {
    std::vector<std::string> cars_before;
    for (const auto& t : trucks) cars_before.push_back(ws.read("sim/trucks/" + t.file));
    ws.race_file(1, ".set",
                 "01 11  12  13  14  15  16  17  18\n02 21  22  23  24  25  26  27  28\n");
    ws.race_file(1, "qual.txt", "");
    ASSERT_EQ(eng.load_state(), outcome::done);
    ASSERT_EQ(eng.recover(), outcome::done);
    ASSERT_EQ(eng.check_race_start(), outcome::done);

    hs.on_spawn = [](const std::string&, const std::vector<std::string>&) { return 0; };
    EXPECT_EQ(eng.race(), 1);  // left unfinished: the car files keep the race's values
    EXPECT_NE(ws.read("sim/trucks/" + trucks[1].file), cars_before[1]);
    ASSERT_TRUE(ws.exists(journal_rel));

    // The next run of the program races again and this time saves the results.
    test::scripted_frontend fe2;
    engine next(ed(), fe2, hs);
    ASSERT_EQ(next.load_state(), outcome::done);
    ASSERT_EQ(next.recover(), outcome::done);
    ASSERT_EQ(next.check_race_start(), outcome::done);
    hs.on_spawn = [this](const std::string&, const std::vector<std::string>&) {
        ws.write_text("sim/01race.stn", "results\n");
        return 0;
    };
    EXPECT_EQ(next.race(), 0);
    for (std::size_t i = 0; i < trucks.size(); ++i)
        EXPECT_EQ(ws.read("sim/trucks/" + trucks[i].file), cars_before[i]) << trucks[i].file;
    EXPECT_TRUE(journal_closed(ws));
    EXPECT_EQ(ws.read("sim/race.cfg"), options_before);
}

// Race results on the disk and the car record still there: restore_values was cut short, and
// the start finishes it; a car file that someone else changed since is left as it is.
TEST_P(journal_test, a_cut_restore_is_finished_at_the_start) {
    journal::cars_record record{sim() + "\\trucks\\", {}};
    for (std::size_t i = 0; i < trucks.size(); ++i) {
        journal::car_entry e{trucks[i].file, {}, {}};
        std::string bytes = ws.read("sim/trucks/" + trucks[i].file);
        for (std::size_t k = 0; k < e.original.size(); ++k) {
            e.original[k] = std::uint8_t(bytes[car_file::values + k]);
            e.race[k] = std::uint8_t(0xE0 + k);
        }
        record.entries.push_back(e);
    }
    std::vector<std::string> originals;
    for (std::size_t i = 0; i < trucks.size(); ++i) {
        std::string bytes = ws.read("sim/trucks/" + trucks[i].file);
        originals.push_back(bytes);
        for (std::size_t k = 0; k < 32; ++k)
            bytes[car_file::values + k] =
                char(i == 2 ? 0x77 : (i == 1 && k >= 16 ? bytes[car_file::values + k] : 0xE0 + k));
        ws.write("sim/trucks/" + trucks[i].file, bytes);
    }
    const std::string changed_by_someone = ws.read("sim/trucks/" + trucks[2].file);
    ws.write(journal_rel, journal::encode(record));
    ws.write_text("sim/01race.stn", "results\n");

    EXPECT_EQ(start(eng), 0);
    EXPECT_TRUE(fe.notices.empty());
    EXPECT_EQ(ws.read("sim/trucks/" + trucks[0].file), originals[0]);
    EXPECT_EQ(ws.read("sim/trucks/" + trucks[1].file), originals[1]);  // half written
    EXPECT_EQ(ws.read("sim/trucks/" + trucks[2].file), changed_by_someone);
    EXPECT_TRUE(journal_closed(ws));
}

// The recovery finds the simulator's files by the workspace alone: run after the race-start
// check, as a front-end may, it puts back the options, the saved game's slots and the trucks'
// values and removes the leftover entry list just as it does right after load_state.
TEST_P(journal_test, a_recovery_after_the_race_start_check_does_what_it_does_before_it) {
    ws.race_file(1, "qual.txt", "");
    saved_game(ws, "tst", {30000, 31000, 32000});
    const std::string game_before = saved_game_bytes(ws, "tst");
    std::vector<std::string> cars_before;
    for (const auto& t : trucks) cars_before.push_back(ws.read("sim/trucks/" + t.file));
    const std::string leftover_temp = "sim/trucks/veltora.ls~";  // the entry list's temporary

    // What a crash during the race left: the patched options, a half-patched saved game, the
    // race's values in the car files with the results already saved, a half-written entry list.
    auto crash_leftovers = [&] {
        std::string patched = options_before;
        for (std::size_t i = 0; i < options_file::image_size; ++i) patched[i] = 'P';
        ws.write("sim/race.cfg", patched);
        std::string game_patched = game_before;
        game_patched[ed().slot_base] = '\x11';
        ws.write("sim/tracks/tst/" + std::string(ed().saved_game), game_patched);
        journal::contents c;
        c.options = journal::options_record{sim() + "\\race.cfg",
                                            options_before.substr(0, options_file::image_size)};
        c.slots = journal::slots_record{saved_game_path(ws, "tst"), ed().slot_base,
                                        game_before.substr(ed().slot_base, 12)};
        journal::cars_record cars{sim() + "\\trucks\\", {}};
        for (std::size_t i = 0; i < trucks.size(); ++i) {
            journal::car_entry e{trucks[i].file, {}, {}};
            std::string bytes = cars_before[i];
            for (std::size_t k = 0; k < e.original.size(); ++k) {
                e.original[k] = std::uint8_t(bytes[car_file::values + k]);
                e.race[k] = std::uint8_t(0xE0 + k);
                bytes[car_file::values + k] = char(0xE0 + k);
            }
            cars.entries.push_back(e);
            ws.write("sim/trucks/" + trucks[i].file, bytes);
        }
        c.cars = cars;
        ws.write(journal_rel, journal::encode(c));
        ws.write_text("sim/01race.stn", "results\n");
        ws.write(leftover_temp, "half");
    };

    for (bool checked_first : {false, true}) {
        SCOPED_TRACE(checked_first ? "after the check" : "before the check");
        crash_leftovers();
        fe.notices.clear();
        engine e(ed(), fe, hs);
        ASSERT_EQ(e.load_state(), outcome::done);
        if (checked_first) {
            ASSERT_EQ(e.check_race_start(), outcome::done);
        }
        EXPECT_EQ(e.recover(), outcome::done);
        e.close_state_file();
        EXPECT_EQ(ws.read("sim/race.cfg"), options_before);
        EXPECT_EQ(saved_game_bytes(ws, "tst"), game_before);
        for (std::size_t i = 0; i < trucks.size(); ++i)
            EXPECT_EQ(ws.read("sim/trucks/" + trucks[i].file), cars_before[i]) << trucks[i].file;
        EXPECT_FALSE(ws.exists(leftover_temp));
        EXPECT_TRUE(journal_closed(ws));
        ASSERT_EQ(fe.notices.size(), 1u);
        expect_session_interrupted(fe.notices[0], ed());
    }
}

// The standings had replaced the season file when the program ended: the start completes
// store_next_race, so the race is never merged twice. A mark whose season file is not on the
// disk, or that belongs to another race, is dropped.
TEST_P(journal_test, a_merge_mark_completes_the_season_step_once) {
    season_points(ws, {"185  3  Ann Archer                200   120   1  1  0  1  1  1  1 "});
    std::string season = ws.read("util/veltora.pts");
    struct mark_case {
        const char* what;
        journal::merge_record mark;
        int race_after;
    };
    const mark_case cases[] = {
        {"merged", {1, std::uint32_t(season.size()), crc32(season)}, 2},
        {"not replaced", {1, std::uint32_t(season.size()), crc32(season) ^ 1u}, 1},
        {"another race", {4, std::uint32_t(season.size()), crc32(season)}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ws.state_file(1);
        ws.write(journal_rel, journal::encode(c.mark));
        engine e(ed(), fe, hs);
        EXPECT_EQ(start(e), 0);
        EXPECT_EQ(e.current.race_number, c.race_after);
        EXPECT_EQ(std::uint8_t(ws.read("util/" + std::string(ed().state_file))[0]),
                  std::uint8_t(c.race_after + state_file::race_bias));
        EXPECT_TRUE(journal_closed(ws));
        EXPECT_EQ(ws.read("util/veltora.pts"), season);
    }
}

// The start recovers a journal of either format: one of the version before done records (with
// its leftover temporary file) as it always did, and one whose records a done record ended
// without putting anything back for them.
TEST_P(journal_test, a_start_recovers_the_journal_of_either_format) {
    const journal::options_record options{sim() + "\\race.cfg", std::string(94, 'R')};
    const std::string record = journal::encode(options);
    const std::string done = journal::encode(journal::done_record{{journal::record_kind::options}});
    struct format_case {
        const char* what;
        std::string journal;
        std::string temp;  // a leftover veltora.jn~, none when empty
        bool put_back;
    };
    const format_case cases[] = {
        {"the format before, its rewrite cut short", record, "half a journal", true},
        {"the format before, two records of a kind",
         journal::encode(journal::options_record{options.path, std::string(94, 'E')}) + record, "",
         true},
        {"a done record", record + done, "", false},
        {"a done record cut short", record + done.substr(0, done.size() - 1), "", true},
        {"a record after its done", record + done + record, "", true},
    };
    for (const format_case& c : cases) {
        SCOPED_TRACE(c.what);
        ws.write("sim/race.cfg", options_before);
        ws.write(journal_rel, c.journal);
        if (!c.temp.empty()) ws.write("util/veltora.jn~", c.temp);
        const std::size_t told = fe.notices.size();
        engine e(ed(), fe, hs);
        EXPECT_EQ(start(e), 0);
        const std::string now = ws.read("sim/race.cfg");
        EXPECT_EQ(now.substr(0, 94), c.put_back ? options.bytes : options_before.substr(0, 94));
        EXPECT_EQ(now.substr(94), options_before.substr(94));
        EXPECT_EQ(fe.notices.size(), told + (c.put_back ? 1u : 0u));
        EXPECT_EQ(ws.read(journal_rel), "");
        EXPECT_FALSE(ws.exists("util/veltora.jn~"));
    }
}

// The journal stays small however many operations pass: emptied once no record is in force
// (a season of standings), and written anew with only its records in force before it would pass
// compact_size (races left unfinished, whose car record stays, one after another). Every state
// reads back as the records in force.
TEST_P(journal_test, the_journal_stays_bounded_over_many_weekends) {
    ASSERT_EQ(eng.load_state(), outcome::done);
    std::size_t longest = 0;
    auto length = [&] {
        const std::size_t n = ws.read(journal_rel).size();
        longest = std::max(longest, n);
        return n;
    };
    for (std::uint32_t race = 1; race <= 300; ++race) {
        const journal::merge_record mark{race, race * 7, race * 13};
        ASSERT_EQ(eng.files.journal_append(journal::encode(mark), true), 0);
        EXPECT_EQ(eng.files.journal_read().merge->race, race);
        ASSERT_EQ(eng.files.journal_drop(journal::record_kind::merge, false), 0);
        ASSERT_EQ(length(), 0u) << race;
    }
    journal::cars_record cars{sim() + "\\trucks\\", {}};
    for (std::size_t k = 0; k < journal::max_cars; ++k)
        cars.entries.push_back({"tr" + std::to_string(k) + ".trk", {}, {}});
    const journal::options_record options{sim() + "\\race.cfg", std::string(94, 'R')};
    const std::size_t race_records = journal::encode(options).size() + journal::encode(cars).size();
    for (int race = 1; race <= 300; ++race) {
        cars.entries[0].race.fill(std::uint8_t(race));
        ASSERT_EQ(eng.files.journal_append(journal::encode(options) + journal::encode(cars)), 0);
        ASSERT_EQ(eng.files.journal_drop(journal::record_kind::options, false, name_sync::later),
                  0);
        journal::contents now = eng.files.journal_read();
        EXPECT_FALSE(now.options) << race;
        ASSERT_TRUE(now.cars) << race;
        EXPECT_EQ(now.cars->entries[0].race[0], std::uint8_t(race));
        length();
    }
    EXPECT_LE(longest, journal::compact_size);
    EXPECT_GT(300 * race_records, journal::compact_size);  // it would have passed it otherwise
    ASSERT_EQ(eng.files.commit_names(), 0);
    ASSERT_EQ(eng.files.journal_drop(journal::record_kind::cars, false), 0);
    EXPECT_EQ(length(), 0u);
    eng.close_state_file();
}

// A cut can tear an unsynced done record and keep older bytes behind it. The next write at the
// valid end zeroes them: a stale record lying where the new one ends is never read back.
TEST_P(journal_test, an_append_over_a_torn_tail_leaves_no_old_record_behind_it) {
    ASSERT_EQ(eng.load_state(), outcome::done);
    const journal::options_record options{sim() + "\\race.cfg", std::string(94, 'R')};
    const journal::merge_record mark{1, 2, 3};
    const journal::slots_record stale{sim() + "\\tracks\\tst\\save.bin", 3000, "slots"};
    const std::string done = journal::encode(journal::done_record{{journal::record_kind::merge}});
    const std::string head = journal::encode(options) + journal::encode(mark);
    // The torn bytes are as long as the done record that will go over them.
    ws.write(journal_rel, head + done.substr(0, done.size() - 1) + "x" + journal::encode(stale));
    ASSERT_FALSE(eng.files.journal_read().slots);
    ASSERT_EQ(eng.files.journal_drop(journal::record_kind::merge, false), 0);
    const std::string now = ws.read(journal_rel);
    journal::contents c = journal::parse(now);
    EXPECT_TRUE(c.options);
    EXPECT_FALSE(c.merge);
    EXPECT_FALSE(c.slots);
    EXPECT_EQ(now.substr(0, head.size() + done.size()), head + done);
    EXPECT_EQ(now.substr(head.size() + done.size()),
              std::string(journal::encode(stale).size(), '\0'));
    eng.close_state_file();
}

// Temporary files a crash left are removed at the start and never take a good file's place.
TEST_P(journal_test, leftover_temporary_files_are_removed) {
    season_points(ws, {"185  3  Ann Archer                200   120   1  1  0  1  1  1  1 "});
    std::string season = ws.read("util/veltora.pts");
    for (const char* rel : {"util/veltora.tmp", "util/01stand.st~", "util/01qual_r.st~",
                            "util/01race.st~", "util/missing.tx~", "util/veltora.jn~",
                            "util/veltora.gr~", "util/season.html.tmp", "sim/trucks/veltora.ls~"})
        ws.write(rel, "half a file");
    const std::string list = ws.read("sim/trucks/veltora.lst");
    EXPECT_EQ(start(eng), 0);
    for (const char* rel : {"util/veltora.tmp", "util/01stand.st~", "util/01qual_r.st~",
                            "util/01race.st~", "util/missing.tx~", "util/veltora.jn~",
                            "util/veltora.gr~", "util/season.html.tmp", "sim/trucks/veltora.ls~"})
        EXPECT_FALSE(ws.exists(rel)) << rel;
    EXPECT_EQ(ws.read("util/veltora.pts"), season);
    EXPECT_EQ(ws.read("sim/trucks/veltora.lst"), list);
}

VELTORA_EDITIONS(journal_test);

}  // namespace
}  // namespace velt::test
