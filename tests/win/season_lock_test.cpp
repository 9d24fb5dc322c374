// veltwin and veltdos while another program holds the season: one message box names the folder
// and the holder, the window never shows, the exit status is 1 and no file is changed.
#include <gtest/gtest.h>

#include "engine_season.hpp"
#include "file_tree.hpp"
#include "hook_host.hpp"
#include "trust/season_lock.hpp"
#include "weekend_workspace.hpp"
#include "window_fixture.hpp"

using namespace velt;
using namespace velt::test;

namespace {

class season_lock_window : public ::testing::TestWithParam<edition> {
  protected:
    const edition& ed() const { return GetParam(); }
    workspace ws{GetParam()};
    hook_host disk;
    vcl::headless_backend ui;

    void SetUp() override {
        weekend_workspace(ws);
        ws.enter();
    }
};

TEST_P(season_lock_window, another_program_holding_the_season_keeps_the_window_shut) {
    season_lock::attempt held = season_lock::take(native_host(), ws.util_dos, "corvel_t");
    ASSERT_EQ(held.state, lock_state::taken) << held.reason;
    const auto before = file_tree(ws.root);

    win::program prog(ui, ed(), win::engine_maker(ed(), disk));
    EXPECT_FALSE(prog.start());
    EXPECT_EQ(prog.run(), 1);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Error !");
    EXPECT_EQ(ui.boxes[0].text, "The season in\n  '" + engine::lower(ws.util_dos) +
                                    "'\nis in use by corvel_t (process " +
                                    std::to_string(this_process_id()) +
                                    ").\nNothing was changed. Close that program first, then "
                                    "try again.\n");
    EXPECT_FALSE(ui.loop_ran);
    EXPECT_TRUE(disk.spawns.empty());
    EXPECT_EQ(file_tree(ws.root), before);

    // Once the holder has gone the same start goes ahead.
    held.lock.release();
    win::program next(ui, ed(), win::engine_maker(ed(), disk));
    EXPECT_TRUE(next.start());
}

}  // namespace

VELTORA_WINDOWS_EDITIONS(season_lock_window);
