// A record's name kept in the record: it must hold every name as a std::string holds it, the
// short ones in the record and the long ones on the heap, through copies, moves and assignments
// between the two.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "formats/name_text.hpp"
#include "formats/records.hpp"

namespace velt {
namespace {

const std::vector<std::string> kept_names = {
    "",
    "A",
    "Season Driver 12345",
    std::string("Dee\0Hidden", 10),
    std::string(driver_name_chars, 'n'),
    std::string(name_text::inline_chars, 'i'),
    std::string(name_text::inline_chars + 1, 'h'),
    std::string(300, 'l'),
};

void expect_name_holds(const name_text& n, const std::string& s, const std::string& what) {
    EXPECT_EQ(std::string_view(n), s) << what;
    EXPECT_EQ(n.size(), s.size()) << what;
    EXPECT_EQ(n.empty(), s.empty()) << what;
    EXPECT_EQ(n.c_str()[n.size()], '\0') << what;
    EXPECT_EQ(std::string(n), s) << what;
}

TEST(name_text, holds_every_name_through_copies_moves_and_assignments) {
    for (const std::string& s : kept_names) {
        name_text n;
        n = s;
        expect_name_holds(n, s, "assigned");
        name_text copied(n);
        expect_name_holds(copied, s, "copied");
        name_text moved(std::move(copied));
        expect_name_holds(moved, s, "moved");
        expect_name_holds(copied, "", "moved from");
        const name_text& same = n;
        n = same;
        expect_name_holds(n, s, "assigned itself");
        n = std::string_view(n);
        expect_name_holds(n, s, "assigned its own bytes");
        if (!s.empty()) {
            n = std::string_view(n).substr(1);
            expect_name_holds(n, s.substr(1), "assigned its own tail");
        }
        // Every other name over this one, by each kind of assignment.
        for (const std::string& other : kept_names) {
            name_text a(s), b(s), c(s);
            const name_text source(other);
            a = other;
            b = source;
            c = name_text(other);
            expect_name_holds(a, other, std::to_string(s.size()) + " characters to " + other);
            expect_name_holds(b, other, "copy of " + other);
            expect_name_holds(c, other, "move of " + other);
            EXPECT_TRUE(a == source);
            EXPECT_EQ(name_text(s) == other, s == other);
        }
    }
}

// The season table's records are moved about by the sorts and the table's growth: their kept_names
// go with them.
TEST(name_text, records_keep_their_names_as_the_table_grows_and_is_copied) {
    std::vector<drivers> table;
    for (std::size_t i = 0; i < 200; ++i) {
        drivers d;
        d.driver_name = kept_names[i % kept_names.size()] + std::to_string(i);
        table.push_back(std::move(d));
    }
    std::vector<drivers> copy = table;
    std::vector<drivers> reversed(copy.rbegin(), copy.rend());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string expected = kept_names[i % kept_names.size()] + std::to_string(i);
        EXPECT_EQ(table[i].driver_name, expected) << i;
        EXPECT_EQ(reversed[table.size() - 1 - i].driver_name, expected) << i;
    }
}

}  // namespace
}  // namespace velt
