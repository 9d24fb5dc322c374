// The missing-trucks report: one notice in the Windows editions, a message window and
// missing.txt in the DOS edition.
#include <gtest/gtest.h>

#include "bench.hpp"

namespace velt::test {
namespace {

// Checks the report's exact words by driving the engine on a bench that records notices and holds
// the files. The first test runs a table of edition and occasion with the missing names set by
// hand; the second lets read_drivers2 fill them in. Both use the same two names, so one expected
// file text serves both.
struct report_case {
    edition ed;
    missing_occasion occasion;
    // Left empty for corvel_t, whose branch below compares title, colour, lines and file instead.
    std::string text;  // Windows editions
};

// Compared byte for byte: CR LF line ends, the blanks before some of them, and no line end after
// the last line.
const std::string dos_file =
    "Following trucks are needed to run the util: \r\nA.TRK, B.TRK\r\n\r\n"
    "Please check if they were copied from distribution files or check if\r\n"
    "the number of trucks is not greater than 128 - \r\n"
    "then sim won't see some of the trucks !";

TEST(report_missing_trucks, shows_each_edition_its_own_words_for_each_occasion) {
    // The near-identical texts can't be merged: only veltwin's qualifying text says "trucks are
    // in", and only veltdos's race text speaks of cars and CARS.
    const std::vector<report_case> cases = {
        {edition::veltwin(), missing_occasion::qualifying,
         "Following trucks are missing in the TRUCKS dir:\nA.TRK, B.TRK\n"
         "Exit the util and make sure ALL those trucks are in the TRUCKS dir\n"
         "Without them, the util can't determine qualifying results !!!\n"},
        {edition::veltdos(), missing_occasion::qualifying,
         "Following trucks are missing in the TRUCKS dir:\nA.TRK, B.TRK\n"
         "Exit the util and make sure ALL those trucks in the TRUCKS dir\n"
         "Without them, the util can't determine qualifying results !!!\n"},
        {edition::veltwin(), missing_occasion::race,
         "Following trucks are missing in the TRUCKS dir:\nA.TRK, B.TRK\n"
         "Exit the util and make sure ALL those trucks in the TRUCKS dir\n"
         "Without them, the util can't determine race results !!!\n"},
        {edition::veltdos(), missing_occasion::race,
         "Following cars are missing in the CARS dir:\nA.TRK, B.TRK\n"
         "Exit the util and make sure ALL those cars in the CARS dir\n"
         "Without them, the util can't determine race results !!!\n"},
        {edition::corvel_t(), missing_occasion::qualifying, ""},
        {edition::corvel_t(), missing_occasion::race, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ed.name) +
                     (c.occasion == missing_occasion::race ? " race" : " qualifying"));
        bench b(c.ed);
        // At 500 bytes this is longer than dos_file, so a write that left the old tail in place
        // would show. In the other branch the same bytes prove the file was not touched.
        b.w.write("util/missing.txt", std::string(500, 'x'));  // emptied, not appended to
        b.e.lineup.missing_cars = "A.TRK, B.TRK";
        b.e.report_missing_trucks(c.occasion);
        // Stops here on a wrong count, since notices[0] would not exist if none had been shown.
        ASSERT_EQ(b.fe.notices.size(), 1u);
        const notice& n = b.fe.notices[0];
        EXPECT_EQ(n.icon, notice_icon::error);
        EXPECT_EQ(n.buttons, notice_buttons::ok);
        if (c.ed.dos_frontend) {
            EXPECT_EQ(n.title, "Error !!");
            EXPECT_EQ(n.colour, 15);
            // These lines are the same for both occasions and leave the names to the file.
            EXPECT_EQ(n.lines, (std::vector<std::string>{
                                   "There were missing trucks in your TRUCKS dir !",
                                   "The list of those trucks was stored in 'missing.txt' file !",
                                   "Please exit the util and check TRUCKS directory"}));
            EXPECT_EQ(b.w.read("util/missing.txt"), dos_file);
        } else {
            EXPECT_EQ(n.title, "Error !");
            EXPECT_EQ(n.text, c.text);
            EXPECT_EQ(b.w.read("util/missing.txt"), std::string(500, 'x'));
        }
    }
}

// After a qualifying session, read_drivers2 finding trucks missing leads to the report with the
// names check_cars collected.
TEST(report_missing_trucks, names_what_read_drivers2_found_missing) {
    bench b(edition::corvel_t());
    b.field(2);
    b.w.entry_list({"tr00.trk", "a.trk", "tr01.trk", "b.trk"});
    // Matches the four entries listed above.
    b.e.current.number_of_cars = 4;
    // A result of 1 means trucks are missing. The names go in as a.trk and b.trk and must come out
    // in upper case, in list order, joined by a comma and a blank, without tr00.trk and tr01.trk.
    ASSERT_EQ(b.e.read_drivers2(), 1);
    b.e.report_missing_trucks(missing_occasion::qualifying);
    EXPECT_EQ(b.w.read("util/missing.txt"), dos_file);
}

}  // namespace
}  // namespace velt::test
