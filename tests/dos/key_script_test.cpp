#include <gtest/gtest.h>

#include "key_script.hpp"
#include "presenter.hpp"

using namespace velt;

// A script's keys reach the program byte by byte as the console would give them: named keys as
// their codes, arrows as 0 and their scan code.
TEST(key_script, names_become_their_key_codes) {
    bgi::headless_presenter p;
    ASSERT_FALSE(dos::load_key_script(p, "1<enter>y<esc><up><lt>"));
    bgi::key_queue q;
    std::vector<int> got;
    while (p.keys_left() > 0) {
        p.wait_for_key(nullptr, q);
        while (!q.empty()) got.push_back(q.pop());
    }
    EXPECT_EQ(got, (std::vector<int>{'1', 13, 'y', 27, 0, 72, '<'}));
}

TEST(key_script, an_unknown_name_is_reported_and_nothing_is_loaded) {
    bgi::headless_presenter p;
    EXPECT_EQ(dos::load_key_script(p, "1<f1>"), "<f1>");
    EXPECT_EQ(dos::load_key_script(p, "1<enter"), "<enter");
    EXPECT_EQ(p.keys_left(), 0u);
}
