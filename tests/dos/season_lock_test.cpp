// corvel_t while another program holds the season: its message window names the folder and the
// holder, and it ends with status 1 having changed nothing.
#include <gtest/gtest.h>

#include "file_tree.hpp"
#include "program_fixture.hpp"
#include "trust/season_lock.hpp"

namespace velt::dos::test {
namespace {

TEST_F(program_test, AnotherProgramHoldingTheSeasonKeepsCorvel_tOut) {
    for (std::string_view holder : {"veltwin", "veltora"}) {
        SCOPED_TRACE(holder);
        season_lock::attempt held = season_lock::take(native_host(), ws.util_dos, holder);
        ASSERT_EQ(held.state, lock_state::taken) << held.reason;
        const auto before = velt::test::file_tree(ws.root);
        const std::string named =
            std::string(holder) + " (process " + std::to_string(this_process_id()) + ")";
        EXPECT_EQ(run({{"message Error !!!: The season is in use by another program / ", " "}}), 1);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_NE(seen[0].find(" / " + named + " / Press any key to continue"), std::string::npos)
            << seen[0];
        EXPECT_EQ(velt::test::file_tree(ws.root), before);
        EXPECT_TRUE(hs.spawns.empty());
    }
}

}  // namespace
}  // namespace velt::dos::test
