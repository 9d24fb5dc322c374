// A name field is scanned eight characters a step; it must end where a scan of one character at a
// time ends it, wherever the line feed or the two blanks fall against those steps.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "formats/columns.hpp"

namespace velt {
namespace {

// The name field as its definition reads: up to `width` characters from `col`, ending before the
// first line feed and before the first of two consecutive blanks.
std::string_view name_one_by_one(std::string_view line, std::size_t col, std::size_t width) {
    std::string_view f = columns::field(line, col, width);
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f[i] == '\n' || (f[i] == ' ' && i + 1 < f.size() && f[i + 1] == ' '))
            return f.substr(0, i);
    return f;
}

TEST(name_field, ends_where_a_scan_of_one_character_at_a_time_ends_it) {
    const char mixed[] = "Nul\0Tab\tHigh\x80\xff\x20\x21Mix of bytes, here and on!";
    const std::string bases[] = {"Season Driver 1234 And More Words Here",
                                 "abcdefghijklmnopqrstuvwxyz0123456789ABCD",
                                 std::string(mixed, sizeof mixed - 1)};
    // What is put at each place: one blank, two, three, a line feed, a blank and a line feed.
    const std::string marks[] = {" ", "  ", "   ", "\n", " \n", "\n "};
    const std::size_t cols[] = {0, 1, 3, 8};
    const std::size_t widths[] = {0, 1, 7, 8, 9, 15, 16, 17, 25, 40};
    int checked = 0;
    for (const std::string& base : bases) {
        for (std::size_t at = 0; at <= base.size(); ++at) {
            for (const std::string& mark : marks) {
                std::string line = base;
                line.replace(at, mark.size(), mark);
                for (std::size_t col : cols) {
                    for (std::size_t width : widths) {
                        std::string_view got = columns::name_view(line, col, width);
                        std::string_view want = name_one_by_one(line, col, width);
                        ASSERT_EQ(got.data() - line.data(), want.data() - line.data());
                        ASSERT_EQ(got, want) << "at " << at << " col " << col << " width " << width;
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 10000);
    // A line that ends inside the field, and one that ends before it.
    EXPECT_EQ(columns::name_view("12345678Joe Smith", 8, 25), "Joe Smith");
    EXPECT_EQ(columns::name_view("1234", 8, 25), "");
}

}  // namespace
}  // namespace velt
