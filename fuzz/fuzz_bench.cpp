/*
 * Feeds fuzzer input to the engine as one file of a small season on an in-memory disk. The bench's
 * constructor lays out a weekend, run() puts the input in the target's place and calls the steps
 * that parse it, and seed() and extreme_seeds() make starting inputs. All share one framing: the
 * first byte selects the edition and the rest is the file, or for the season page a series of
 * reports split by report_separator, so both sides must change together. The input has to be on
 * the disk before start(), which loads and recovers the season.
 */
#include "fuzz_bench.hpp"

#include <iterator>

#include "formats/checksum.hpp"
#include "formats/formats.hpp"
#include "formats/grid_memory.hpp"
#include "formats/season_digest.hpp"
#include "formats/standings_report.hpp"
#include "formats/undo_copy.hpp"
#include "page/season_page.hpp"
#include "page/season_reports.hpp"
#include "result_files.hpp"
#include "text_file.hpp"
#include "workspace.hpp"

namespace velt::fuzz {
namespace {

constexpr std::string_view util = "c:\\util";
constexpr std::string_view sim = "c:\\sim";
constexpr int trucks = 4;

std::string u(std::string_view name) {
    return std::string(util) + "\\" + std::string(name);
}
std::string s(std::string_view name) {
    return std::string(sim) + "\\" + std::string(name);
}

}  // namespace

// The files refer to each other and change together: the state file holds the path of the
// executable, the entry lists name the car files, and the saved game has a slot for each truck.
// The paths must also match path_of(), or an input lands beside the file it is meant to replace.
fuzz_bench::fuzz_bench(const edition& ed) : e(ed, fe, disk) {
    using test::workspace;
    std::string exe = s("nascar.exe");
    std::string state;
    state += char(std::uint8_t(1 + state_file::race_bias));
    state += char(1);
    // The path's length is stored in one byte, 17 for c:\sim\nascar.exe, so a path of 256
    // characters or more would not fit.
    state += char(std::uint8_t(exe.size()));
    state += exe;
    disk.put(u(ed.state_file), state);
    disk.put(exe, "MZ");
    disk.put(s("trucks\\ct1999.lst"), std::string(16, '\0'));
    disk.put(s("tracks\\tst\\tst.dat"), "track");
    test::race_entry r;
    r.cars = trucks;
    r.qual_stat = 0;
    disk.put(u("veltora.cal"),
             dos_text_encode("2\nNo  Event                Track       cars  AIf    AIs     type   "
                             "temp  wind  dir\n" +
                             test::race_line(1, r) + "\n" + test::race_line(2, r) + "\n"));
    std::vector<std::string> names;
    std::vector<std::string> real;
    for (const test::truck& t : workspace::field(trucks)) {
        names.push_back(t.file);
        disk.put(s("trucks\\" + t.file), workspace::car_file_bytes(t));
        // A truck numbered 99 keeps its car file and list entry but gets no real time, which gives
        // an entry without one. The others get 150 minus their number: number 12 gives 138.5.
        if (t.number != 99)
            real.push_back(test::real_qual_line(t.number, test::two_digits(t.number), t.full_name,
                                                std::to_string(150 - t.number) + ".5"));
    }
    disk.put(s("trucks\\t_player.trk"),
             workspace::car_file_bytes({"t_player.trk", 0, "Pat Player", "P.Player", {}}));
    disk.put(s("trucks\\veltora.lst"), workspace::entry_list_bytes(names));
    disk.put(u("races\\01\\veltora.lst"), workspace::entry_list_bytes(names));
    std::string real_text;
    for (const auto& l : real) real_text += l + "\n";
    disk.put(u("races\\01\\01qual.txt"), dos_text_encode(real_text));
    disk.put(u("races\\01\\01.set"), dos_text_encode(workspace::settings_line(2, {}) + "\n" +
                                                     workspace::settings_line(3, {}) + "\n"));
    disk.put(s("race.cfg"), std::string(100, '\x31'));
    std::string game(600, '\0');
    // Sets the second byte of each four-byte slot, at slot_base + 1, + 5, + 9 and + 13 for four
    // trucks; the last of these must stay inside the 600 bytes.
    for (std::size_t i = 0; i < trucks; ++i) game[ed.slot_base + 4 * i + 1] = '\x75';
    disk.put(s("tracks\\tst\\" + std::string(ed.saved_game)), game);
    disk.put(s("01qual.stn"),
             dos_text_encode(test::qual_results_text({{"P.Player", "151.2"}}, false)));
    std::vector<test::result_row> rows;
    // The first two columns run against each other, from 1 and 4 in the first row to 4 and 1 in
    // the last, so they differ in every row.
    for (int i = 0; i < trucks; ++i)
        rows.push_back({i + 1, trucks - i, i + 1, "Driver Number" + std::to_string(i + 1), 100,
                        i == 0 ? 60 : 10});
    std::string report = test::race_report_bytes(ed, 1, rows);
    disk.put(u("01race.stn"), report);
    disk.put(s("01race.stn"), report);
    // Driver Number1 is also in the race report above and Cy Carter is not, so the standings meet
    // a driver with a result and one without.
    disk.put(
        u("veltora.pts"),
        dos_text_encode("185  3  Driver Number1            200   120   1  1  0  1  1  1  1 \n"
                        "160  12 Cy Carter                 150   0     1  0  0  1  1  4  4 \n"));
}

// Numbered files are those of race 1. Some targets, such as the calendar, name a file the
// constructor has put there; others, such as the journal or the undo copy, are absent until an
// input or the engine creates them, and seed() depends on that difference.
std::string fuzz_bench::path_of(target t) const {
    switch (t) {
        case target::state_file:
            return u(e.ed.state_file);
        case target::calendar:
            return u("veltora.cal");
        case target::entry_list:
            return s("trucks\\veltora.lst");
        case target::car_file:
            return s("trucks\\tr01.trk");
        case target::options_file:
            return s("race.cfg");
        case target::saved_game:
            return s("tracks\\tst\\" + std::string(e.ed.saved_game));
        case target::qual_results:
            return s("01qual.stn");
        case target::real_qual:
            return u("races\\01\\01qual.txt");
        case target::race_settings:
            return u("races\\01\\01.set");
        case target::race_report:
            return u("01race.stn");
        case target::season_file:
            return u("veltora.pts");
        case target::qual_order_report:
            return u("01qual_r.stn");
        case target::standings_report:
            return u("01stand.stn");
        case target::journal:
            return u(journal::file_name);
        case target::season_page:
            return u("season.html");
        case target::grid_memory:
            return u(grid_memory::file_name);
        case target::season_lock:
            return u(season_lock::file_name);
        case target::undo_copy:
            return u("01undo.pts");
        case target::season_digest:
            return u(season_digest::file_name);
    }
    // Reached only by a value that is none of the cases above.
    return {};
}

// The order matters: the util folder, where the journal lives, is known only once the state is
// loaded, so recover() comes second, and the race start is checked on the recovered files. The
// first step that is not done ends the start, which for a damaged input is an ordinary result.
bool fuzz_bench::start() {
    if (e.load_state() != outcome::done) return false;
    if (e.recover() != outcome::done) return false;
    return e.check_race_start() == outcome::done;
}

namespace {

constexpr int page_races = 2;
constexpr std::string_view report_suffixes[] = {"qual_r.stn", "race.stn", "stand.stn"};

// The season page from the reports in `input`, as the standings of race 2 make it.
void season_page_run(fuzz_bench& b, std::string_view input) {
    // k counts report slots: k / 3 gives the race and k % 3 the suffix, so k = 4 is race 2's
    // race.stn. Parts after the sixth are ignored.
    std::size_t k = 0;
    while (k < page_races * std::size(report_suffixes)) {
        std::size_t cut = input.find(report_separator);
        std::string_view part = input.substr(0, cut);
        int race = int(k / std::size(report_suffixes)) + 1;
        b.disk.put(u(season::report_name(race, report_suffixes[k % std::size(report_suffixes)])),
                   std::string(part));
        ++k;
        // The last part has no separator after it. Reports the input did not reach stay as the
        // constructor left them: 01race.stn is there, the others are missing.
        if (cut == std::string_view::npos) break;
        input.remove_prefix(cut + 1);
    }
    season::write_season_files(b.disk, util, page_races, s("trucks\\"));
}

// The qualifying evaluation of the weekend, as the front-ends run it after the session.
void evaluate_qualifying(engine& e) {
    // Later steps work on what earlier ones read, so the order is fixed. The results are not
    // looked at here, whereas run() stops its own sequence when read_drivers2() fails.
    e.read_drivers2();
    e.read_player_speed();
    e.get_qualify_times();
    e.write_grid();
}

// The reports of the weekend, as the engine writes them, with the page target's framing.
std::string page_reports(fuzz_bench& b) {
    std::string out;
    if (!b.start()) return out;
    evaluate_qualifying(b.e);
    b.e.standings();
    for (int copy = 0; copy < page_races; ++copy)
        for (std::string_view suffix : report_suffixes) {
            auto it = b.disk.files.find(test::memory_host::key(u(season::report_name(1, suffix))));
            if (it != b.disk.files.end()) out += it->second;
            // Added even when the report is missing, so that an empty part keeps the later reports
            // in their slots. The separator after the sixth report leaves an empty rest that
            // season_page_run() does not read.
            out += report_separator;
        }
    return out;
}

// The weekend's reports of race 1, as the engine writes them, also as race 2's.
bool two_races_of_reports(fuzz_bench& b) {
    if (!b.start()) return false;
    evaluate_qualifying(b.e);
    b.e.standings();
    for (std::string_view suffix : report_suffixes) {
        auto it = b.disk.files.find(test::memory_host::key(u(season::report_name(1, suffix))));
        // A missing report gives up the whole set, so callers that get true have all three reports
        // for both races. Race 2's are byte copies of race 1's.
        if (it == b.disk.files.end()) return false;
        b.disk.put(u(season::report_name(2, suffix)), it->second);
    }
    return true;
}

// A digest with the CRC of each record whose length fits the file made right.
std::string sealed(std::string file) {
    namespace d = season_digest;
    // Records follow the header, each a length, a body and a checksum over both. The header is
    // left as given, and a file shorter than the header passes through unchanged because the loop
    // below does not start.
    std::size_t at = d::header::size;
    auto u32_at = [&file](std::size_t k) {
        std::uint32_t v = 0;
        // Lowest byte first: 2C 01 00 00 gives 300. The cast to std::uint8_t keeps a char of 0x80
        // or more from spreading its sign into the upper bytes.
        for (std::size_t i = 0; i < 4; ++i)
            v |= std::uint32_t(std::uint8_t(file[k + i])) << (8 * i);
        return v;
    };
    while (file.size() >= at + d::length_size + d::checksum_size) {
        const std::size_t body = u32_at(at);
        // The loop condition keeps this subtraction from going below zero. Comparing with the room
        // left, instead of adding body to at, also holds for a length near the top of 32 bits. A
        // record that does not fit ends the walk and is left as it is.
        if (body > file.size() - at - d::length_size - d::checksum_size) break;
        const std::uint32_t crc = crc32(std::string_view(file).substr(at, d::length_size + body));
        for (std::size_t i = 0; i < 4; ++i)
            file[at + d::length_size + body + i] = char(crc >> (8 * i));
        // Moves on by the length and checksum fields even when the body is empty, so the walk
        // always ends.
        at += d::length_size + body + d::checksum_size;
    }
    return file;
}

// The standings' page of race 2 with the digest, as the engine makes it.
void digest_page(fuzz_bench& b) {
    season::page_build page(b.disk, util, 2, s("trucks\\"), nullptr, true);
    page.write(b.disk, nullptr, name_sync::now);
}

}  // namespace

void run(target t, std::string_view input) {
    if (input.empty()) return;
    // The remainder makes any first byte a valid choice. A seed's byte is the edition's index,
    // which the remainder leaves unchanged.
    const edition ed = all_editions()[std::uint8_t(input[0]) % all_editions().size()];
    fuzz_bench b(ed);
    // Handled before the general path because the input holds several files, not the one that
    // path_of() names.
    if (t == target::season_page) {
        season_page_run(b, input.substr(1));
        return;
    }
    if (t == target::season_digest) {
        // As given, and with each record's CRC made right, so that the fuzzer reaches the
        // records' fields: the records read must write back as they were read.
        const std::string file(input.substr(1));
        for (const std::string& digest : {file, sealed(file)}) {
            const std::vector<season_digest::record> records = season_digest::parse(digest);
            // A record count that changes on the way through encode() and parse() traps, and the
            // fuzzer sees that as a crash.
            if (season_digest::parse(season_digest::encode(records)).size() != records.size())
                __builtin_trap();
        }
        if (!two_races_of_reports(b)) return;
        // Put only after the engine has made the reports, so that none of those steps can
        // overwrite the input before digest_page() reads it.
        b.disk.put(b.path_of(t), sealed(file));
        digest_page(b);
        return;
    }
    // An input of the edition byte alone puts an empty file here, so every target is also tried
    // with one.
    b.disk.put(b.path_of(t), input.substr(1));
    engine& e = b.e;
    if (t == target::season_lock) {
        // Another process holds the folder: the start is refused, the holder named from the file.
        b.disk.held_elsewhere.insert(test::memory_host::key(b.path_of(t)));
        e.hold_season(ed.name);
        return;
    }
    // The two report views and the undo copy are read straight from the disk, so these cases come
    // before the start() that the remaining targets need.
    switch (t) {
        case target::qual_order_report:
            season::read_qual_report(b.disk, b.path_of(t));
            return;
        case target::standings_report:
            season::read_stand_report(b.disk, b.path_of(t));
            return;
        case target::undo_copy: {
            // Checked as each copy of races 1 and 2, then put in place of the season file by
            // the next start, as an undo of race 1 that a crash cut short.
            for (auto kind : {undo_copy::copy_kind::undo, undo_copy::copy_kind::redo})
                for (int race : {1, 2}) {
                    undo_copy::checked c;
                    file_id f = undo_copy::open_checked(b.disk, b.path_of(t), kind, race, c);
                    // A handle that comes back belongs to the caller; one left open would still be
                    // there when start() puts the copy in place.
                    if (f != no_file) b.disk.close(f);
                }
            b.disk.put(u(journal::file_name), journal::encode(journal::undo_record{1}));
            b.start();
            return;
        }
        default:
            break;
    }
    // An input that the start refuses has been exercised by then, and the steps below need a
    // loaded season.
    if (!b.start()) return;
    switch (t) {
        case target::state_file:
        case target::calendar:
        case target::journal:
            e.make_car_patches();
            return;
        case target::entry_list:
        case target::car_file:
        case target::race_settings:
            // The grid is randomized only when both reads return 0, but restore_values() runs
            // either way, so it is also tried after a refused car file or entry list.
            if (e.check_cars() == 0 && e.read_drivers2() == 0) e.randomize_grid();
            e.restore_values();
            return;
        case target::options_file:
            // The second call works on the files as the first one left them.
            e.store_old_carset_name(1);
            e.store_old_carset_name(0);
            return;
        case target::saved_game:
        case target::qual_results:
        case target::real_qual:
        case target::grid_memory:
            if (e.read_drivers2() != 0) return;
            e.read_player_speed();
            e.get_qualify_times();
            e.write_grid();
            return;
        case target::race_report:
        case target::season_file:
            e.standings();
            return;
        default:
            return;
    }
}

// edition_index must be a valid index, since no remainder is taken here as in run(). The result
// holds at least the edition byte, even when the engine does not produce the file.
std::string seed(target t, int edition_index) {
    fuzz_bench b(all_editions()[std::size_t(edition_index)]);
    std::string out(1, char(edition_index));
    if (t == target::season_page) return out + page_reports(b);
    if (t == target::season_lock) return out + season_lock::holder_text(b.e.ed.name, 4242);
    if (t == target::season_digest) {
        // The digest the page of race 1 and then of race 2 leave.
        if (!two_races_of_reports(b)) return out;
        season::page_build(b.disk, util, 1, s("trucks\\"), nullptr, true)
            .write(b.disk, nullptr, name_sync::now);
        digest_page(b);
        auto it = b.disk.files.find(test::memory_host::key(b.path_of(t)));
        return it != b.disk.files.end() ? out + it->second : out;
    }
    if (t == target::undo_copy) {
        // Found without a check because the constructor always puts veltora.pts.
        auto season = b.disk.files.find(test::memory_host::key(u("veltora.pts")));
        return out + undo_copy::encode(undo_copy::copy_kind::undo, 1, true, season->second);
    }
    // A file the constructor put there is taken before start() can change it; only absent ones go
    // on to be made by the engine.
    auto it = b.disk.files.find(test::memory_host::key(b.path_of(t)));
    if (it != b.disk.files.end()) return out + it->second;
    // The reports the views read, as the engine writes them in this weekend.
    if (b.start()) {
        if (t == target::qual_order_report || t == target::grid_memory) {
            evaluate_qualifying(b.e);
        } else if (t == target::standings_report) {
            b.e.standings();
        } else if (t == target::journal) {
            // Stops after randomize_grid(), without the restore_values() that follows it in run(),
            // so the journal is taken as it stands between the two.
            b.e.store_old_carset_name(1);
            b.e.read_drivers2();
            b.e.randomize_grid();
        }
    }
    // Looked up again because the engine may have created the file since. If it did not, or the
    // start failed, the seed is the edition byte alone.
    it = b.disk.files.find(test::memory_host::key(b.path_of(t)));
    return it != b.disk.files.end() ? out + it->second : out;
}

}  // namespace velt::fuzz

namespace velt::fuzz {

std::vector<std::string> extreme_seeds(target t, int edition_index) {
    if (t == target::undo_copy) {
        // The copies of the version before: the season file alone, and none for no season.
        fuzz_bench b(all_editions()[std::size_t(edition_index)]);
        const std::string ed_byte(1, char(edition_index));
        // The second seed is only the edition byte, which run() turns into an empty copy.
        return {ed_byte + b.disk.files[test::memory_host::key(u("veltora.pts"))], ed_byte};
    }
    if (t != target::season_page) return {};
    const edition ed = all_editions()[std::size_t(edition_index)];
    // Standings of values at the ends of an int and beyond it, and race rows whose positions are
    // far beyond any field.
    const std::int32_t extremes[][3] = {
        {2147483647, 2147483000, -2147483647 - 1}, {0, -1, 2100000000}, {1000000000, 999999999, 5}};
    std::vector<std::string> out;
    for (const auto& values : extremes) {
        std::vector<drivers> table(3);
        std::vector<test::result_row> rows;
        for (std::size_t i = 0; i < table.size(); ++i) {
            table[i].driver_name = "Driver Number" + std::to_string(i + 1);
            table[i].driver_number = std::int32_t(i + 1);
            // The index rotates so that each value stands once in each column: in the first set,
            // row 1 has 2147483647 points and 2147483000 starts, and row 2 has 2147483000 points
            // and -2147483648 starts.
            table[i].points = values[i];
            table[i].starts = values[(i + 1) % 3];
            table[i].best = values[(i + 2) % 3];
            rows.push_back({values[i], values[(i + 1) % 3], int(i + 1), table[i].driver_name,
                            values[(i + 2) % 3], 0});
        }
        std::string stand = dos_text_encode(standings_report::text(ed, "01", "E", "tst", table));
        std::string race = test::race_report_bytes(ed, 1, rows);
        std::string seed(1, char(edition_index));
        // Each race needs three parts in the order of report_suffixes. The leading separator makes
        // the qualifying report an empty part, and the race report and the standings follow.
        for (int r = 0; r < page_races; ++r)
            seed += std::string(1, report_separator) + race + report_separator + stand +
                    report_separator;
        out.push_back(seed);
    }
    // Numbers of twenty digits where the counts stand.
    std::string long_numbers(1, char(edition_index));
    // 99999999999999999999 is above 18446744073709551615, the largest unsigned 64-bit number. The
    // line is spelled out because the 32-bit values used for the tables above cannot hold it.
    std::string line =
        " 1    3     Driver Number1              99999999999999999999    "
        "99999999999999999999     1    1     200   120    1    1     1    1\n";
    // Two separators in a row leave both the qualifying and the race report empty, so the
    // standings fall into the third slot of each race.
    for (int r = 0; r < page_races; ++r)
        long_numbers += std::string(1, report_separator) + report_separator +
                        dos_text_encode(
                            "          Season standings after Race No 01\n"
                            "               at 'E' ('tst' track)\n\n\n\n" +
                            line) +
                        report_separator;
    out.push_back(long_numbers);
    return out;
}

}  // namespace velt::fuzz
