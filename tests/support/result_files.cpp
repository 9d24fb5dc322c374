/*
 * Turns rows given by a test into the bytes of result files and puts them into a workspace. The
 * text builders place fields by padding to fixed columns, and the workspace functions add the
 * file's place. The path functions give the same places as lower-case DOS paths, the case in which
 * `recording_host` logs names, and `saved_slot` reads back a value that `saved_game` or a later
 * writer stored.
 */
#include "result_files.hpp"

#include <cstdio>

#include "formats/formats.hpp"
#include "formats/season_file.hpp"
#include "le.hpp"
#include "text_file.hpp"

namespace velt::test {
namespace {

// Text already at or past the width is returned whole, so an overlong field pushes later ones to
// the right instead of being cut.
std::string padded(const std::string& s, std::size_t width) {
    std::string out = s;
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::string joined_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

}  // namespace

std::string qual_results_text(const std::vector<qual_result>& rows, bool time_form) {
    const std::size_t value_col = time_form ? 47 : 35;
    std::string text = "Qualifying Results\n\n";
    text += padded("Pos  Driver", value_col) + (time_form ? "Time" : "Speed") + "\n";
    int pos = 0;
    for (const auto& r : rows) {
        // Position 1 is followed by three blanks and position 12 by two, so the name starts at
        // column 5 both times.
        std::string line = padded(" " + std::to_string(++pos), 5) + r.short_name;
        text += padded(line, value_col) + r.value + "\n";
    }
    return text;
}

void qual_results(workspace& ws, int race, const std::vector<qual_result>& rows, bool time_form) {
    ws.write_text("sim/" + two_digits(race) + "qual.stn", qual_results_text(rows, time_form));
}

std::string qual_results_path(const workspace& ws, int race) {
    return lower(ws.sim_dos + "\\" + two_digits(race) + "qual.stn");
}

std::string real_qual_line(int position, const std::string& car, const std::string& name,
                           const std::string& value) {
    // The widths add up to the value's column: 1 + 3 + 3 + 18 = 25. A name of 19 characters would
    // move the value to 26.
    return " " + padded(std::to_string(position), 3) + padded(car, 3) + padded(name, 18) + value;
}

void real_qual(workspace& ws, int race, const std::vector<std::string>& lines) {
    ws.race_file(race, "qual.txt", joined_lines(lines));
}

std::string real_qual_path(const workspace& ws, int race) {
    std::string nn = two_digits(race);
    return lower(ws.util_dos + "\\races\\" + nn + "\\" + nn + "qual.txt");
}

void saved_game(workspace& ws, const std::string& track, const std::vector<std::uint32_t>& slots,
                std::size_t size) {
    // Before `::` the compiler ignores functions, so `saved_game` here means the name from the
    // formats headers and not this function.
    std::size_t need = ws.ed.slot_base + saved_game::slot_size * slots.size();
    std::vector<std::uint8_t> b(std::max(size, need));
    // The pattern is laid first and the slots over it, so a test can tell whether a byte outside
    // the slots was changed.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = std::uint8_t(0x5A ^ i);
    for (std::size_t k = 0; k < slots.size(); ++k)
        le::put_u32(b, ws.ed.slot_base + saved_game::slot_size * k, slots[k]);
    ws.write("sim/tracks/" + track + "/" + std::string(ws.ed.saved_game),
             std::string(b.begin(), b.end()));
}

std::string saved_game_path(const workspace& ws, const std::string& track) {
    return lower(ws.sim_dos + "\\tracks\\" + track + "\\" + std::string(ws.ed.saved_game));
}

std::string saved_game_bytes(const workspace& ws, const std::string& track) {
    return ws.read("sim/tracks/" + track + "/" + std::string(ws.ed.saved_game));
}

std::uint32_t saved_slot(const workspace& ws, const std::string& track, std::size_t entry) {
    std::string b = saved_game_bytes(ws, track);
    std::size_t at = ws.ed.slot_base + saved_game::slot_size * entry;
    // An entry past the end gives 0, and so does a missing file, which reads as empty; neither can
    // be told from a stored 0.
    if (at + 4 > b.size()) return 0;
    return le::get_u32(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(b.data()), b.size()),
        at);
}

std::string result_row_line(const result_row& r) {
    char buf[200];
    // The fields start at columns 0, 3, 8, 13, 40 and 44 as long as each fits its width.
    std::snprintf(buf, sizeof buf, "%-3d%-5d%-5d%-27s%-4d%d", r.finish, r.start, r.car,
                  r.name.c_str(), r.laps, r.led);
    return buf;
}

std::string race_report_bytes(const edition& ed, int race, const std::vector<result_row>& rows,
                              const std::string& event, const std::string& track) {
    std::string head = ed.tab_headings ? "\t\t\tRace results:\n" : "          Race results:\n";
    head += ed.tab_headings ? "\t\tRace No " : "               Race No ";
    // The title stays out of `dos_text_encode`, so its line feed and carriage return reach the
    // file in just this order.
    head += two_digits(race) + " at '" + event + "' ('" + track + "' track)\n\r";
    std::string results = "Race Results\n\n";
    results += "Truck Series\n";
    results += "Test race\n";
    results += "\n";
    results += "Fin St   Car  Driver                     Laps Led\n";
    results += "--- ---- ---- -------------------------- ---- ---\n";
    results += "\n";
    for (const auto& r : rows) results += result_row_line(r) + "\n";
    // The first results line follows the carriage return of the title; its own text keeps the
    // line counted as the third header line.
    return head + dos_text_encode(results);
}

void race_report(workspace& ws, int race, const std::vector<result_row>& rows) {
    // Uses `write` rather than `write_text`, as the bytes are already encoded.
    ws.write("util/" + two_digits(race) + "race.stn", race_report_bytes(ws.ed, race, rows));
}

void season_points(workspace& ws, const std::vector<std::string>& lines) {
    ws.write_text("util/veltora.pts", joined_lines(lines));
}

std::vector<std::string> season_lines(int count, const std::function<drivers(int)>& driver_of) {
    std::vector<std::string> lines;
    for (int k = 0; k < count; ++k) {
        std::string line = season_file::line(driver_of(k));
        // Drops the line end, which `joined_lines` puts back when the lines go through
        // `season_points`.
        line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace velt::test
