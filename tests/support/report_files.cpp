/*
 * Builds each report as one string with plain line feeds, headings first and then one formatted
 * line for each row, and encodes the whole as DOS text at the end. Positions are counted from the
 * order of the rows, so the caller must pass them sorted. The edition affects the headings alone.
 */
#include "report_files.hpp"

#include <cstdio>

#include "text_file.hpp"

namespace velt::test {
namespace {

std::string format(const char* f, auto... args) {
    // Output beyond 511 characters is cut, which limits the length of the names and event texts
    // passed in.
    char buf[512];
    std::snprintf(buf, sizeof buf, f, args...);
    return buf;
}

std::string nn(int race) {
    return format("%02d", race);
}

// A truck number above 99 stands for the number less 100 with a leading zero.
std::string stand_number(int n) {
    // The result is six characters wide up to number 199: 7 gives a blank and 7, 107 gives 07 and
    // 112 gives 12, each followed by four blanks.
    if (n < 100) return format("%2d    ", n);
    if (n - 100 < 10) return format("0%d    ", n - 100);
    return format("%2d    ", n - 100);
}

}  // namespace

std::string qual_report_bytes(const edition& ed, int race, const std::string& track,
                              bool speed_mode, const std::vector<qual_line>& rows) {
    std::string t = ed.tab_headings ? "\t\t" : std::string(10, ' ');
    t += "Qualifying order in Race No " + nn(race) + " at " + track + " track\n\n";
    if (speed_mode)
        t += "Pos.  Driver                                qual_speed    qual_time\n" +
             std::string(69, '-') + "\n";
    else
        t +=
            "Pos.  Driver                                qual_time\n" + std::string(53, '-') + "\n";
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const qual_line& r = rows[k];
        t += format("%-2d     %-25s              ", int(k) + 1, r.name.c_str());
        // Rounding to float first prints the digits a single-precision value has; 35300 ms gives
        // 35.300.
        double seconds = double(float(double(r.time_ms) * 0.001));
        if (speed_mode) {
            // The width of 3 is too small to pad, so the extra blank keeps the decimal points
            // aligned: 98.5 prints as " 98.500" under "152.100".
            t += format(r.speed >= 100.0f ? "%3.3f" : " %3.3f", double(r.speed));
            t += format("       %3.3f\n", seconds);
        } else {
            t += format(" %3.3f\n", seconds);
        }
    }
    return dos_text_encode(t);
}

std::string stand_report_bytes(const edition& ed, int race, const std::string& event,
                               const std::string& track, const std::vector<standing_line>& rows) {
    std::string t = format(
        "          Season standings after Race No %s\n               at '%s' ('%s' track)\n\n",
        nn(race).c_str(), event.c_str(), track.c_str());
    t += "Pos. #num  Driver                    points starts wins poles lcompl lled  top5 top10 "
         "best worst\n";
    t += std::string(ed.tab_headings ? 96 : 97, '=') + "\n";
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const standing_line& r = rows[k];
        t += format("%2d   ", int(k) + 1) + stand_number(r.number);
        t += format(" %-25s   %4d    %2d    %2d   %2d %5d %5d   %2d   %2d    %2d   %2d\n",
                    r.name.c_str(), r.points, r.starts, r.wins, r.poles, r.laps_completed,
                    r.laps_led, r.top_5, r.top_10, r.best, r.worst);
    }
    return dos_text_encode(t);
}

}  // namespace velt::test
