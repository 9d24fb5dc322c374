#include "trust_fixture.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "formats/formats.hpp"
#include "host.hpp"
#include "result_files.hpp"
#include "text_file.hpp"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace velt::test {

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    // An empty or unopened file inserts nothing and only sets the stream's fail bit, so both cases
    // return an empty string.
    s << in.rdbuf();
    return s.str();
}

void write_file(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

snapshot take_snapshot(const fs::path& dir) {
    snapshot s;
    // The extra 1 skips the separator: for "/tmp/run" the prefix is 9, and "/tmp/run/util/a.txt"
    // is stored as "util/a.txt". A dir ending in a slash would lose a character of each name.
    const std::size_t prefix = dir.generic_string().size() + 1;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        s[e.path().generic_string().substr(prefix)] = bytes.str();
    }
    return s;
}

void report_figures(const std::string& key, const std::string& line) {
    std::cout << line << std::endl;
#if defined(VELTORA_FIGURES_DIR)
    fs::create_directories(VELTORA_FIGURES_DIR);
    // Opening truncates, so a second report under the same key replaces the first.
    std::ofstream(fs::path(VELTORA_FIGURES_DIR) / (key + ".txt")) << line << "\n";
#endif
}

tree_diff compare(const snapshot& expected, const snapshot& actual) {
    tree_diff d;
    // Bytes are compared by position: "abc" against "abXYZ" gives 1 for the third byte plus 2 for
    // the extra length, so 3. An inserted byte therefore shifts, and may count, everything after
    // it.
    auto count = [&d](const std::string& name, const std::string* a, const std::string* b) {
        ++d.files;
        std::size_t n = 0;
        if (a == nullptr || b == nullptr) {
            n = (a ? a : b)->size() + 1;  // a missing empty file still differs
        } else {
            std::size_t common = std::min(a->size(), b->size());
            for (std::size_t i = 0; i < common; ++i) n += (*a)[i] != (*b)[i];
            n += std::max(a->size(), b->size()) - common;
        }
        if (n > 0) d.differing.push_back(name);
        d.bytes += n;
    };
    for (const auto& [name, bytes] : expected) {
        auto it = actual.find(name);
        count(name, &bytes, it == actual.end() ? nullptr : &it->second);
    }
    // Only names absent from expected are counted here, so a file in both snapshots adds one to
    // files.
    for (const auto& [name, bytes] : actual)
        if (!expected.count(name)) count(name, nullptr, &bytes);
    return d;
}

void trust_test::SetUp() {
#if defined(_WIN32)
    // Process kills are tested on the native engine (fork and SIGKILL).
    GTEST_SKIP() << "process kills are tested on the native engine";
#endif
    std::random_device rd;
    base = fs::temp_directory_path() /
           ("veltora-trust-" + std::string(ed().name) + "-" + std::to_string(rd()));
    template_ = base / "template";
    tree.root = base / "run";

    workspace ws(ed());
    race_entry speed_race{.event = "Dust Bowl 200", .track = "dust", .qual_stat = 0};
    race_entry time_race{.event = "Lakeside 150", .track = "lakes", .qual_stat = 0};
    ws.standard(1, trucks, speed_race);
    speed_race.cars = time_race.cars = trucks_in_field;
    std::vector<race_entry> calendar;
    for (int race = 1; race <= races; ++race)
        calendar.push_back(race % 2 == 1 ? speed_race : time_race);
    ws.calendar(calendar);
    ws.track("lakes");
    std::vector<std::string> names;
    for (const auto& t : trucks) names.push_back(t.file);
    // TRUCKS holds another list at first, so that race 1's first start puts its own in place
    // (the races after it share its field, and find their list there already).
    ws.entry_list(std::vector<std::string>(names.rbegin(), names.rend()));
    for (int race = 1; race <= races; ++race) {
        ws.race_entry_list(race, names);
        std::vector<std::string> lines;
        // Truck 0 gets no line; the other three are numbered 1 to 3, with speeds 152.1 to 151.3 or
        // times 35.3 to 35.5, best first.
        for (int i = 1; i < trucks_in_field; ++i) {
            const auto& t = trucks[std::size_t(i)];
            std::ostringstream value;
            if (race % 2 == 1)
                value << 152.5 - 0.4 * i;  // speeds near the stand-in's pace
            else
                value << 35.2 + 0.1 * i;  // lap times on a 1.5 mile track
            lines.push_back(real_qual_line(i, two_digits(t.number), t.full_name, value.str()));
        }
        real_qual(ws, race, lines);
        ws.race_file(race, ".set", "03 10  20  30  40  50  60  70  80\n");
    }
    fs::copy_file(VELTORA_SIM, ws.sim / ws.exe_name, fs::copy_options::overwrite_existing);
    fs::permissions(ws.sim / ws.exe_name, fs::perms::owner_all, fs::perm_options::add);
    fs::create_directories(template_);
    fs::copy(ws.util, template_ / "util", fs::copy_options::recursive);
    fs::copy(ws.sim, template_ / "sim", fs::copy_options::recursive);

    // The state file names the simulator where the runs happen.
    std::string path = dos_path_from_native((tree.root / "sim" / ws.exe_name).string());
    for (char& c : path)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    std::string state;
    // The path's length is stored in a single byte, so the path may hold at most 255 characters.
    state += char(std::uint8_t(1 + state_file::race_bias));
    state += char(1);
    state += char(std::uint8_t(path.size()));
    state += path;
    std::ofstream(template_ / "util" / std::string(ed().state_file), std::ios::binary) << state;
}

void trust_test::TearDown() {
    // A run changes into its util directory, so the process steps out before the tree is deleted.
    native_host().change_directory(dos_path_from_native(fs::temp_directory_path().string()));
    std::error_code ec;
    fs::remove_all(base, ec);
}

void trust_test::fresh_tree() {
    std::error_code ec;
    // Leftovers must go first: the copy below throws on a file that already exists, and stray
    // files would show up in the next snapshot.
    fs::remove_all(tree.root, ec);
    fs::copy(template_, tree.root, fs::copy_options::recursive);
}

}  // namespace velt::test
