/*
 * Checks that report_lines tells a missing report, one with text and an empty one apart.
 */
#include <gtest/gtest.h>

#include "engine_test.hpp"

#include "report_lines.hpp"

using namespace velt;

namespace {

class report_lines_test : public test::engine_test {
  protected:
    void SetUp() override {
        ws.standard(1, test::workspace::field(3));
        ws.enter();
        // A fatal failure here makes gtest skip the test body, so no test runs on an unloaded
        // state.
        ASSERT_EQ(eng.load_state(), outcome::done);
    }
};

}  // namespace

TEST_P(report_lines_test, a_report_gives_its_lines_as_read_and_a_missing_one_nothing) {
    EXPECT_FALSE(eng.report_lines("01race.stn", 149).has_value());
    // The same report once it is there: the lines with their line ends, the last without one.
    ws.write("util/01race.stn", "Race 1\r\n\r\n 1 Driver\r\nlast");
    const auto lines = eng.report_lines("01race.stn", 149);
    ASSERT_TRUE(lines.has_value());
    // Each CR LF comes back as a bare "\n", and the blank second line keeps its own entry.
    EXPECT_EQ(*lines, (std::vector<std::string>{"Race 1\n", "\n", " 1 Driver\n", "last"}));
    ws.write("util/01stand.stn", "");
    const auto empty = eng.report_lines("01stand.stn", 149);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

VELTORA_EDITIONS(report_lines_test);
