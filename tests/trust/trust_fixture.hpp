// A weekend workspace made once per edition, copied afresh to one fixed place for every run,
// and the snapshots that compare what runs leave there byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "edition_param.hpp"
#include "formats/edition.hpp"
#include "outcome_codes.hpp"
#include "weekend_script.hpp"
#include "workspace.hpp"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace velt::test {

// Runs `f` with the standard output sent nowhere: the stand-in tells what it did there.
template <typename F>
int quietly(F f) {
#if defined(_WIN32)
    return f();
#else
    std::fflush(stdout);
    int saved = ::dup(1);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::close(null);
    int r = f();
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    return r;
#endif
}

// A file's bytes (empty when it cannot be read), and a file written whole with its folders.
std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& bytes);

// Every file below a directory, by its path relative to it, with its bytes.
using snapshot = std::map<std::string, std::string>;
snapshot take_snapshot(const std::filesystem::path& dir);
// Whether the util directory's journal holds no record: it is kept in place and emptied once
// none is in force (or was never made).
inline bool journal_closed(const snapshot& s) {
    auto it = s.find("util/veltora.jnl");
    return it == s.end() || it->second.empty();
}

// How two snapshots differ: the files looked at (those of either), and the bytes that differ
// (a file present in one only counts with all its bytes, a length difference with the extra
// bytes).
struct tree_diff {
    std::size_t files = 0;
    std::size_t bytes = 0;
    std::vector<std::string> differing;  // relative paths
};
tree_diff compare(const snapshot& expected, const snapshot& actual);

// Prints one line of a test's figures and keeps it as figures/KEY.txt in the build tree, where the
// test command shows it from (a passing CTest run hides a test's output).
void report_figures(const std::string& key, const std::string& line);

class trust_test : public ::testing::TestWithParam<edition> {
  protected:
    static constexpr int trucks_in_field = 4;
    static constexpr int races = 3;

    void SetUp() override;
    void TearDown() override;

    // A fresh copy of the weekend's starting tree at `tree.root`.
    void fresh_tree();
    const edition& ed() const { return GetParam(); }

    std::filesystem::path base;       // this test's temporary root
    std::filesystem::path template_;  // the starting tree, never run in
    weekend_tree tree;                // where every run happens
    std::vector<truck> trucks = workspace::field(trucks_in_field);
};

}  // namespace velt::test
