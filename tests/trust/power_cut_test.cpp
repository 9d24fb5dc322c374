// Power cuts at every host call of a weekend. The weekend is played once through the power-cut
// host, which records the disk after every call as a power cut would leave it; then, for every
// host call (a cut before it and after it), the disk is cut in each form (every unsynced change
// lost, every one kept, seeded random subsets), the tree is put on the disk as the cut left it,
// and the program starts again (recovery included) and finishes the weekend. The util and
// simulator trees must equal those of the uninterrupted run byte for byte; no race may count
// twice, and the user's options and the trucks' values must be whole.
//
// Two weekends per edition: race 1 (the season file is created) and race 2 (it is merged). The
// model follows the rules of the edition's system (power_cut_host.hpp); VELTORA_POWER_RULES
// chooses them. For the mutation check (scripts/power-cut-mutations), VELTORA_POWER_CUT_SYNC=k
// leaves the k-th sync of the weekend VELTORA_POWER_CUT_WEEKEND out of the model, and the test
// stops at the first loss it finds; VELTORA_POWER_CUT_LIST=1 lists the syncs of each weekend.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine.hpp"
#include "formats/columns.hpp"
#include "formats/formats.hpp"
#include "formats/season_file.hpp"
#include "power_cut_host.hpp"
#include "recording_host.hpp"
#include "text_file.hpp"
#include "trust_fixture.hpp"

namespace fs = std::filesystem;

namespace velt::test {
namespace {

#if defined(VELTORA_POWER_CUT_STRIDE)
constexpr std::size_t stride = VELTORA_POWER_CUT_STRIDE;
#else
constexpr std::size_t stride = 1;
#endif
constexpr std::uint32_t random_cuts = 4;  // seeded random forms per disk state
// Disk states whose unsynced entry changes can be kept in more ways than this get only the
// other forms.
constexpr std::uint64_t max_entry_choices = 256;

using cut_form = power_cut_host::cut_form;

std::size_t env_number(const char* name, std::size_t otherwise) {
    const char* v = std::getenv(name);
    return v == nullptr || *v == '\0' ? otherwise : std::size_t(std::strtoull(v, nullptr, 10));
}

// A label with the run's root left out of its paths.
std::string relative(std::string label, const weekend_tree& t) {
    const std::string root = engine::lower(dos_path_from_native(t.root.string()) + "\\");
    for (std::size_t at = label.find(root); at != std::string::npos; at = label.find(root, at))
        label.erase(at, root.size());
    return label;
}

const char* rules_name(power_cut_host::rules r) {
    return r == power_cut_host::rules::windows ? "windows" : "posix";
}

// The tree a cut left put on the disk, over what the disk holds now.
void put_on_disk(const fs::path& root, const power_cut_host::tree& t, const snapshot& on_disk) {
    for (const auto& [name, bytes] : on_disk)
        if (!t.count(name)) fs::remove(root / name);
    for (const auto& [name, bytes] : t) {
        auto it = on_disk.find(name);
        if (it != on_disk.end() && it->second == *bytes) continue;
        std::error_code ec;
        if (fs::exists(root / name))
            fs::permissions(root / name, fs::perms::owner_write, fs::perm_options::add, ec);
        std::ofstream(root / name, std::ios::binary | std::ios::trunc) << *bytes;
    }
}

// One key per distinct tree; the bytes of a file shared between trees are hashed once.
class tree_keys {
  public:
    std::size_t key(const power_cut_host::tree& t) {
        std::size_t h = 0;
        for (const auto& [name, bytes] : t) {
            auto it = hashes_.find(bytes.get());
            if (it == hashes_.end())
                it = hashes_.emplace(bytes.get(), held{bytes, std::hash<std::string>{}(*bytes)})
                         .first;
            h = h * 1000003u ^ std::hash<std::string>{}(name);
            h = h * 1000003u ^ it->second.hash;
        }
        return h;
    }

  private:
    // The bytes are held, so that no other file's bytes can come to the same address.
    struct held {
        power_cut_host::bytes_ptr bytes;
        std::size_t hash = 0;
    };
    std::unordered_map<const std::string*, held> hashes_;
};

struct figures {
    std::size_t host_calls = 0, disk_states = 0, cut_trees = 0, runs = 0, files = 0, bytes = 0;
    std::size_t counted_twice = 0, options_damaged = 0, values_damaged = 0, outside = 0;
    std::size_t too_many_entry_changes = 0;
};

class power_cut : public trust_test {
  protected:
    // Races counted twice: a season line whose starts exceed the races played.
    static std::size_t counted_twice(const snapshot& s, int races_played) {
        auto it = s.find("util/" + std::string(season_file::name));
        if (it == s.end()) return 0;
        std::string text = dos_text_decode(it->second);
        std::size_t twice = 0, pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(pos, end - pos);
            if (columns::number(line, season_file::column::starts) > races_played) ++twice;
            pos = end + 1;
        }
        return twice;
    }

    // Files of the simulator whose user-owned bytes differ from the start: the options file's
    // image, and each car file's values.
    void check_whole(const snapshot& start, const snapshot& got, figures& f,
                     const std::string& what) {
        auto options = [](const snapshot& s) {
            auto it = s.find("sim/race.cfg");
            return it == s.end() ? std::string() : it->second.substr(0, options_file::image_size);
        };
        if (options(start) != options(got)) {
            ++f.options_damaged;
            ADD_FAILURE() << what << ": the options are not the user's";
        }
        for (const auto& [name, bytes] : start) {
            if (!name.starts_with("sim/trucks/") || !name.ends_with(".trk")) continue;
            auto it = got.find(name);
            auto values = [](const std::string& b) {
                return b.size() < car_file::values
                           ? std::string()
                           : b.substr(car_file::values, car_file::values_size);
            };
            if (it != got.end() && values(it->second) == values(bytes)) continue;
            ++f.values_damaged;
            ADD_FAILURE() << what << ": " << name << " lost its values";
        }
    }

    // Plays the weekend of `race` through the model, then cuts it everywhere; false in a
    // mutation run when a loss was found.
    bool weekend(int race, power_cut_host::rules rules, std::size_t skip, figures& f) {
        fresh_tree();
        for (int r = 1; r < race; ++r) {
            scripted_frontend fe;
            EXPECT_EQ(quietly([&] { return play_weekend(native_host(), fe, ed(), tree, r); }), 0);
        }
        const snapshot start = take_snapshot(tree.root);

        power_cut_host model(native_host(), tree.root, rules);
        model.skip_sync = skip;
        {
            scripted_frontend fe;
            EXPECT_EQ(quietly([&] { return play_weekend(model, fe, ed(), tree, race); }), 0);
            for (const notice& n : fe.notices) EXPECT_NE(n.icon, notice_icon::error) << n.title;
        }
        const snapshot expected = take_snapshot(tree.root);
        EXPECT_TRUE(journal_closed(expected));
        if (std::getenv("VELTORA_POWER_CUT_LIST") != nullptr)
            for (std::size_t k = 0; k < model.syncs.size(); ++k)
                std::cout << "sync " << ed().name << " " << rules_name(rules) << " weekend " << race
                          << " #" << k << " at call " << model.syncs[k].call << ": "
                          << relative(model.syncs[k].what, tree) << std::endl;
        f.host_calls += model.calls;
        f.outside += model.outside_over_unsynced;
        EXPECT_EQ(model.outside_over_unsynced, 0u);

        // In a mutation run the cuts before the left-out sync are those of the whole run.
        std::size_t from_call = 0;
        if (skip != power_cut_host::no_sync) {
            if (skip >= model.syncs.size()) {
                ADD_FAILURE() << "weekend " << race << " has " << model.syncs.size() << " syncs";
                return true;
            }
            from_call = model.syncs[skip].call;
        }

        tree_keys keys;
        std::set<std::size_t> seen;
        snapshot on_disk = expected;
        for (std::size_t m = 0; m < model.moments.size(); ++m) {
            const power_cut_host::moment& at = model.moments[m];
            // The last moment stands until the end of the run; one before the left-out sync is
            // not changed by it.
            if (m + 1 < model.moments.size() && model.moments[m + 1].calls < from_call) continue;
            if (m % stride != 0 && m + 1 != model.moments.size()) continue;
            ++f.disk_states;
            std::vector<power_cut_host::cut_choice> forms = {{cut_form::all_lost},
                                                             {cut_form::all_kept}};
            for (std::uint32_t s = 1; s <= random_cuts; ++s)
                forms.push_back({cut_form::random, std::uint32_t(race * 100000 + m * 10) + s});
            // Every way the directories can keep their unsynced entry changes, while there are
            // few enough of them (there are at most a few between two directory syncs).
            std::uint64_t ways = power_cut_host::entry_choices(at.state);
            if (ways <= max_entry_choices)
                for (std::uint64_t k = 0; k < ways; ++k)
                    for (cut_form form :
                         {cut_form::entries_files_kept, cut_form::entries_files_lost})
                        forms.push_back({form, 0, k});
            else
                ++f.too_many_entry_changes;
            for (const power_cut_host::cut_choice& choice : forms) {
                power_cut_host::tree t = power_cut_host::cut(at.state, choice);
                ++f.cut_trees;
                if (!seen.insert(keys.key(t)).second) continue;
                put_on_disk(tree.root, t, on_disk);
                std::string what = "weekend " + std::to_string(race) + ", cut after call " +
                                   std::to_string(at.calls) + " (" + relative(at.what, tree) +
                                   "), form " + std::to_string(int(choice.form)) + " seed " +
                                   std::to_string(choice.seed) + " entries " +
                                   std::to_string(choice.entries);
                recording_host h(native_host());
                scripted_frontend fe;
                int outcome = quietly([&] { return play_weekend(h, fe, ed(), tree, race); });
                ++f.runs;
                on_disk = take_snapshot(tree.root);
                tree_diff d = compare(expected, on_disk);
                f.files += d.files;
                f.bytes += d.bytes;
                std::size_t twice = counted_twice(on_disk, race);
                f.counted_twice += twice;
                figures whole;
                check_whole(start, on_disk, whole, what);
                f.options_damaged += whole.options_damaged;
                f.values_damaged += whole.values_damaged;
                bool lost = outcome != 0 || d.bytes != 0 || twice != 0 ||
                            whole.options_damaged + whole.values_damaged != 0;
                EXPECT_EQ(outcome, 0) << what;
                EXPECT_EQ(twice, 0u) << what << ": a race counted twice";
                EXPECT_EQ(d.bytes, 0u)
                    << what << ": " << (d.differing.empty() ? "" : d.differing[0]);
                EXPECT_TRUE(h.unsynced_renames.empty()) << what;
                if (lost && skip != power_cut_host::no_sync) {
                    std::cout << "mutation " << ed().name << " " << rules_name(rules) << " weekend "
                              << race << " sync #" << skip << " ("
                              << relative(model.syncs[skip].what, tree) << "): caught, " << what
                              << std::endl;
                    return false;
                }
            }
        }
        if (skip != power_cut_host::no_sync)
            std::cout << "mutation " << ed().name << " " << rules_name(rules) << " weekend " << race
                      << " sync #" << skip << " (" << relative(model.syncs[skip].what, tree)
                      << "): not caught" << std::endl;
        return true;
    }
};

TEST_P(power_cut, a_cut_at_every_host_call_of_a_weekend_loses_nothing) {
    auto started = std::chrono::steady_clock::now();
    const power_cut_host::rules rules = power_rules_for(!ed().is(edition_id::corvel_t));
    const std::size_t skip = env_number("VELTORA_POWER_CUT_SYNC", power_cut_host::no_sync);
    const std::size_t only = env_number("VELTORA_POWER_CUT_WEEKEND", 0);
    figures f;
    for (int race : {1, 2}) {
        if (only != 0 && std::size_t(race) != only) continue;
        if (!weekend(race, rules, skip, f)) return;
    }
    // A mutation run, or a run of one weekend (the mutation check's listing), is not the figure
    // run: its figures would stand in for those of the two weekends.
    if (skip != power_cut_host::no_sync || only != 0) return;
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::ostringstream line;
    line << "power cut (" << ed().name << ", " << rules_name(rules)
         << " rules): weekends 2, host calls " << f.host_calls << ", cut points "
         << 2 * f.host_calls << " (" << f.disk_states << " disk states), cut forms "
         << "all lost, all kept, " << random_cuts
         << " seeded random, every way of keeping the entry changes (states with too many "
         << f.too_many_entry_changes << "), cut trees " << f.cut_trees << ", runs " << f.runs
         << " (one per distinct tree), files compared " << f.files << ", bytes differing "
         << f.bytes << ", races counted twice " << f.counted_twice << ", options damaged "
         << f.options_damaged << ", car values damaged " << f.values_damaged << " (" << seconds
         << " s)";
    report_figures("power_cut-" + std::string(ed().name), line.str());
    EXPECT_EQ(f.bytes, 0u);
}

// The syncs of a weekend (race 2) under the POSIX rules, by what they sync: the ones the
// promises need (docs/trust.md, "The syncs: needed and not needed"). Before the rename-only
// directory syncs went: 17 of the util directory, 1 of TRUCKS and 5 journal rewrites.
TEST_P(power_cut, a_weekend_makes_only_the_syncs_its_promises_need) {
    fresh_tree();
    {
        scripted_frontend fe;
        ASSERT_EQ(quietly([&] { return play_weekend(native_host(), fe, ed(), tree, 1); }), 0);
    }
    power_cut_host model(native_host(), tree.root, power_cut_host::rules::posix);
    scripted_frontend fe;
    ASSERT_EQ(quietly([&] { return play_weekend(model, fe, ed(), tree, 2); }), 0);
    std::map<std::string, int> got;
    for (const power_cut_host::sync_point& s : model.syncs) {
        const std::string what = relative(s.what, tree);
        if (what.starts_with("sync of directory "))
            ++got[what.substr(std::string_view("sync of ").size())];
        else if (what.ends_with(".trk"))
            ++got["car file"];
        else if (what.ends_with(trust::safe_disk::temp_name(journal::file_name)))
            ++got["journal rewrite"];
        else if (what.ends_with(journal::file_name))
            ++got["journal in place"];
        else
            ++got["other file"];
    }
    // The field's 4 trucks; the journal, kept in place since race 1, is appended to and synced
    // for the options record of each session, the slot record and the merge mark, and synced
    // for the removal trust.md finds needed (the slot record's, which empties it; the merge
    // mark's removal is left to the next race's first append: a mark that comes back names a
    // race passed, which the season tools pass over). Its directory is synced only for the grid
    // memory's name (before the qualifying report's: the slot record's removal no longer syncs the
    // directory), the reports' names, the merge mark (the undo copy's and the standings report's
    // names) and the end of the standings. Race 2 shares race 1's field, so its list is in TRUCKS
    // already and is not written again. The career page's two files and the season digest are
    // synced before their renames, as the season page's are. The journal's removal after each
    // session is committed by the journal's next append (the slot record, the merge mark), not by a
    // sync of its own; the race's car record goes into the journal in the options record's write.
    // (Before the journal was kept in place: 9 of the util directory and 4 journal rewrites; until
    // the season tools passed over a merge mark of a race passed: 6 journal syncs.)
    const std::map<std::string, int> want = {
        {"directory util", 5}, {"car file", 4}, {"journal in place", 5}, {"other file", 15}};
    EXPECT_EQ(got, want);
}

// One run of the program for race 1, its start with the recovery first, on `h`: the qualifying,
// and with `race_cut_off` the grid and a race the user leaves before it saves its results.
int race_1_run(host& h, const edition& ed, const weekend_tree& t, bool race_cut_off) {
    native_host().change_directory(t.util_dos());
    scripted_frontend fe;
    engine e(ed, fe, h);
    int r = code_of(e.load_state());
    if (r == 0) r = code_of(e.recover());
    if (r == 0) r = code_of(e.check_race_start());
    if (r == 0) r = code_of(e.make_car_patches());
    stand_in_control(t, ed, 1, "qualify");
    if (r == 0) r = quietly([&] { return e.qualify(); });
    if (r == 0 && race_cut_off) {
        if (int d = e.read_drivers2(); d != 0) r = 300 + d;
        e.read_player_speed();
        if (r == 0) r = e.get_qualify_times();
        if (r == 0) r = e.write_grid();
        stand_in_control(t, ed, 1, "race");
        const fs::path control = t.root / "sim" / "velsim.ctl";
        std::string text = take_snapshot(t.root / "sim").at("velsim.ctl");
        text.replace(text.find("save = all"), std::string("save = all").size(), "save = none");
        std::ofstream(control, std::ios::binary | std::ios::trunc) << text;
        // No results: the race may be continued, and the car files keep its values.
        if (r == 0) r = quietly([&] { return e.race(); }) == 1 ? 0 : 500;
    }
    e.close_state_file();
    return r;
}

bool car_record_open(const snapshot& s) {
    auto it = s.find("util/" + std::string(journal::file_name));
    return it != s.end() && journal::parse(it->second).cars.has_value();
}

// Qualifying run again after a race left before its results: the stand-in qualifies the trucks
// with their own values (its results are those of the first qualifying, byte for byte), which
// they keep; and a cut anywhere in that run, followed by the program started again and the
// qualifying run once more, ends the same way.
TEST_P(power_cut, qualifying_again_after_an_unfinished_race_has_the_trucks_own_values) {
    fresh_tree();
    const snapshot fresh = take_snapshot(tree.root);
    ASSERT_EQ(race_1_run(native_host(), ed(), tree, false), 0);
    const std::string first_qualifying = take_snapshot(tree.root).at("sim/01qual.stn");

    fresh_tree();
    ASSERT_EQ(race_1_run(native_host(), ed(), tree, true), 0);
    ASSERT_TRUE(car_record_open(take_snapshot(tree.root)));

    power_cut_host model(native_host(), tree.root, power_rules_for(!ed().is(edition_id::corvel_t)));
    ASSERT_EQ(race_1_run(model, ed(), tree, false), 0);
    const snapshot expected = take_snapshot(tree.root);
    EXPECT_EQ(expected.at("sim/01qual.stn"), first_qualifying);
    EXPECT_FALSE(car_record_open(expected));
    figures f;
    check_whole(fresh, expected, f, "qualifying again");

    snapshot on_disk = expected;
    std::size_t runs = 0;
    for (const power_cut_host::moment& at : model.moments) {
        for (cut_form form : {cut_form::all_lost, cut_form::all_kept}) {
            put_on_disk(tree.root, power_cut_host::cut(at.state, {form}), on_disk);
            const std::string what = "cut after call " + std::to_string(at.calls) + " (" +
                                     relative(at.what, tree) + "), form " +
                                     std::to_string(int(form));
            EXPECT_EQ(race_1_run(native_host(), ed(), tree, false), 0) << what;
            ++runs;
            on_disk = take_snapshot(tree.root);
            tree_diff d = compare(expected, on_disk);
            EXPECT_EQ(d.bytes, 0u) << what << ": " << (d.differing.empty() ? "" : d.differing[0]);
            check_whole(fresh, on_disk, f, what);
        }
    }
    EXPECT_GT(runs, 2u);
    EXPECT_EQ(f.values_damaged + f.options_damaged, 0u);
}

VELTORA_EDITIONS(power_cut);

}  // namespace
}  // namespace velt::test
