/*
 * Cuts the lines of a race report at fixed columns into rows, with the numbers in the edition's
 * integer width, until the row limit or the end of the text.
 */
#include "formats/race_report.hpp"

#include "formats/columns.hpp"
#include "text_file.hpp"

namespace velt::race_report {

bool read_rows(host& h, std::string_view dos_path, std::size_t max_rows, const edition& ed,
               std::vector<row>& rows) {
    // Cleared before the open, so a failed open leaves no rows of an earlier call.
    rows.clear();
    text_reader in(h, dos_path);
    if (!in.is_open()) return false;
    int counted = 0;
    std::string line;
    while (rows.size() < max_rows && in.next_line(line, line_chars)) {
        if (columns::empty_line(line)) continue;
        // Counts 0 to 6 are dropped: the eighth counted line is the first row.
        if (counted++ < header_lines) continue;
        row r;
        r.finish_pos = ed.record_int(columns::number(line, column::finish_pos));
        r.start_pos = ed.record_int(columns::number(line, column::start_pos));
        r.car_number = ed.record_int(columns::number(line, column::car_number));
        r.driver_name = columns::name(line, column::driver_name);
        r.laps_completed = ed.record_int(columns::number(line, column::laps_completed));
        r.laps_led = ed.record_int(columns::number(line, column::laps_led));
        rows.push_back(std::move(r));
    }
    return true;
}

}  // namespace velt::race_report
