// Checks of the journal's and the failed writes' notices, shared by the engine suites.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/edition.hpp"
#include "notices/frontend.hpp"
#include "trust/journal.hpp"
#include "workspace.hpp"

namespace velt::test {

// The journal as a workspace names it.
inline const std::string journal_rel = "util/" + std::string(journal::file_name);

// Whether the journal holds no record: it is kept in place and emptied once none is in force
// (or was never made).
inline bool journal_closed(const workspace& ws) {
    return !ws.exists(journal_rel) || ws.read(journal_rel).empty();
}

// The *write failed* notice for `path`, with whatever reason the system gave.
inline void expect_write_failed(const notice& n, const edition& ed, const std::string& path) {
    EXPECT_EQ(n.icon, notice_icon::error);
    if (ed.dos_frontend) {
        EXPECT_EQ(n.title, "Error !!!");
        EXPECT_EQ(n.colour, 4);
        ASSERT_EQ(n.lines.size(), 4u);
        EXPECT_EQ(n.lines[0], "Veltora could not write the file");
        EXPECT_EQ(n.lines[1], path);
        EXPECT_FALSE(n.lines[2].empty());
        EXPECT_EQ(n.lines[3], "Press any key to continue");
    } else {
        EXPECT_EQ(n.title, "Error !");
        const std::string head = "Veltora could not write the file\n  '" + path + "'\n";
        EXPECT_EQ(n.text.substr(0, head.size()), head);
        EXPECT_GT(n.text.size(), head.size() + 1);
        EXPECT_EQ(n.text.back(), '\n');
    }
}

// The *session interrupted* notice.
inline void expect_session_interrupted(const notice& n, const edition& ed) {
    EXPECT_EQ(n.icon, notice_icon::information);
    if (ed.dos_frontend) {
        EXPECT_EQ(n.title, "Info !");
        EXPECT_EQ(n.colour, 15);
        EXPECT_EQ(n.lines, (std::vector<std::string>{
                               "Veltora was stopped during a session",
                               "Your simulator files were put back as they were before it",
                               "Press any key to continue"}));
    } else {
        EXPECT_EQ(n.title, "Information !");
        EXPECT_EQ(n.text,
                  "Veltora was stopped during a session.\nYour simulator files were put back as "
                  "they were before it.\n");
    }
}

}  // namespace velt::test
