// The power-cut model itself, on a two-file tree: what each set of rules keeps of synced and
// unsynced writes and entry changes, and what leaving one sync out does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "power_cut_host.hpp"
#include "text_file.hpp"

namespace fs = std::filesystem;

namespace velt::test {
namespace {

using rules = power_cut_host::rules;
using cut_form = power_cut_host::cut_form;

class power_cut_model : public ::testing::Test {
  protected:
    void SetUp() override {
#if defined(_WIN32)
        GTEST_SKIP() << "the model is tested on the native host";
#endif
        std::random_device rd;
        root = fs::temp_directory_path() / ("veltora-model-" + std::to_string(rd()));
        fresh();
    }
    // The tree as each case begins: d/a.txt holding "old".
    void fresh() {
        std::error_code ec;
        fs::remove_all(root / "d", ec);
        fs::create_directories(root / "d");
        std::ofstream(root / "d" / "a.txt", std::ios::binary) << "old";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    std::string dos(const std::string& name) const {
        return dos_path_from_native((root / "d").string()) + (name.empty() ? "" : "\\" + name);
    }
    void put(host& h, const std::string& name, std::string_view bytes, bool sync) {
        file_id f = h.open(dos(name), open_mode::create_truncate);
        ASSERT_NE(f, no_file);
        std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           bytes.size());
        ASSERT_EQ(h.write_at(f, 0, data), std::int64_t(bytes.size()));
        if (sync) {
            ASSERT_EQ(h.sync(f), 0);
        }
        h.close(f);
    }
    // The bytes of d/<name> after the cut, or "-" when it is not there.
    static std::string at(const power_cut_host::tree& t, const std::string& name) {
        auto it = t.find("d/" + name);
        return it == t.end() ? "-" : *it->second;
    }
    static power_cut_host::tree cut(const power_cut_host& h, cut_form form) {
        return power_cut_host::cut(h.moments.back().state, {form});
    }

    fs::path root;
};

TEST_F(power_cut_model, a_synced_write_survives_and_an_unsynced_one_may_not) {
    for (rules r : {rules::posix, rules::windows}) {
        fresh();
        power_cut_host h(native_host(), root, r);
        put(h, "a.txt", "new", false);
        EXPECT_EQ(at(cut(h, cut_form::all_lost), "a.txt"), "old");
        EXPECT_EQ(at(cut(h, cut_form::all_kept), "a.txt"), "new");
        file_id f = h.open(dos("a.txt"), open_mode::read_write);
        ASSERT_EQ(h.sync(f), 0);
        h.close(f);
        EXPECT_EQ(at(cut(h, cut_form::all_lost), "a.txt"), "new");
    }
}

TEST_F(power_cut_model, one_files_writes_are_kept_in_their_order) {
    power_cut_host h(native_host(), root, rules::posix);
    file_id f = h.open(dos("a.txt"), open_mode::read_write);
    const std::string writes = "xyz";  // one byte each, at offsets 0, 1 and 2
    for (std::size_t i = 0; i < writes.size(); ++i)
        h.write_at(f, i,
                   std::span<const std::uint8_t>(
                       reinterpret_cast<const std::uint8_t*>(writes.data() + i), 1));
    h.close(f);
    std::set<std::string> seen;
    for (std::uint32_t seed = 1; seed <= 64; ++seed)
        seen.insert(
            at(power_cut_host::cut(h.moments.back().state, {cut_form::random, seed}), "a.txt"));
    EXPECT_EQ(seen, (std::set<std::string>{"old", "xld", "xyd", "xyz"}));
}

// A file replaced through a synced temporary file and a rename: the rename is on the disk after
// the directory's sync (POSIX), or at once (the write-through rename on Windows).
TEST_F(power_cut_model, a_rename_is_durable_by_the_rules_of_its_system) {
    struct row {
        rules r;
        bool sync_dir;
        std::string lost;  // a.txt after a cut that loses every unsynced change
    };
    for (const row& c : {row{rules::posix, false, "old"}, row{rules::posix, true, "new"},
                         row{rules::windows, false, "new"}}) {
        fresh();
        power_cut_host h(native_host(), root, c.r);
        put(h, "a.tx~", "new", true);
        ASSERT_EQ(h.rename(dos("a.tx~"), dos("a.txt")), 0);
        if (c.sync_dir) {
            ASSERT_EQ(h.sync_directory(dos("")), 0);
        }
        power_cut_host::tree lost = cut(h, cut_form::all_lost);
        EXPECT_EQ(at(lost, "a.txt"), c.lost) << int(c.r) << c.sync_dir;
        EXPECT_EQ(at(lost, "a.tx~"), "-");
        EXPECT_EQ(at(cut(h, cut_form::all_kept), "a.txt"), "new");
    }
}

// Unsynced entry changes: each kept or lost on its own under POSIX (4 ways for 2), the first few
// under Windows (3 ways); and a sync left out of the model leaves its change unsynced.
TEST_F(power_cut_model, entry_changes_and_a_left_out_sync) {
    for (rules r : {rules::posix, rules::windows}) {
        fresh();
        power_cut_host h(native_host(), root, r);
        put(h, "b.txt", "b", true);
        ASSERT_EQ(h.remove(dos("a.txt")), 0);
        EXPECT_EQ(power_cut_host::entry_choices(h.moments.back().state),
                  r == rules::posix ? 4u : 3u);
        std::set<std::string> seen;
        for (std::uint64_t k = 0; k < power_cut_host::entry_choices(h.moments.back().state); ++k) {
            power_cut_host::tree t =
                power_cut_host::cut(h.moments.back().state, {cut_form::entries_files_kept, 0, k});
            seen.insert(at(t, "a.txt") + at(t, "b.txt"));
        }
        std::set<std::string> want = {"old-", "oldb", "-b"};
        if (r == rules::posix) want.insert("--");  // the remove kept, the create lost
        EXPECT_EQ(seen, want);
    }
    fresh();
    power_cut_host h(native_host(), root, rules::posix);
    h.skip_sync = 0;
    put(h, "c.txt", "c", true);
    ASSERT_EQ(h.sync_directory(dos("")), 0);
    ASSERT_EQ(h.syncs.size(), 2u);
    EXPECT_EQ(at(cut(h, cut_form::all_lost), "c.txt"), "");
}

}  // namespace
}  // namespace velt::test
