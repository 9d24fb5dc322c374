// Invented fields and report texts for the result screen tests and pictures.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace velt::dos::test {

// The n-th invented driver (40 different names).
inline std::string driver_name(int n) {
    static const char* first[] = {"Cole", "Dana", "Eli", "Faye", "Gus", "Hana", "Ivo", "Jude"};
    static const char* last[] = {"Brantley", "Okafor", "Lindqvist", "Marchetti", "Yoder"};
    return std::string(first[n % 8]) + " " + last[(n / 8) % 5];
}

inline const std::string player = "Pat Player";

// A race report as the session files it: two heading lines, the simulator's five heading lines,
// then one row per line of `rows` (each already the row's text).
inline std::string race_report(const std::vector<std::string>& rows) {
    std::string s =
        "\t\t\tRace results:\n\t\tRace No 07 at 'Mesa Ridge 200' ('mesaridg' track)\n\r";
    s += "Race results\nTrack: mesaridg\nLaps: 150\nCautions: 4\nFin St  Car  Driver               "
         "      Laps "
         "Led\n";
    for (const auto& r : rows) s += r + "\n";
    return s;
}

inline std::string race_row(int pos, const std::string& name) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%-3d%-5d%-5d%-27s%-4d%d", pos, (pos * 7) % 40 + 1, pos + 10,
                  name.c_str(), 150 - pos / 4, pos == 1 ? 88 : 0);
    return buf;
}

// A standings report: its five heading lines and `rows` body lines.
inline std::string standings_report(const std::vector<std::string>& rows) {
    std::string s =
        "          Season standings after Race No 07\n               at 'Mesa Ridge 200' "
        "('mesaridg' track)\n\n";
    s += "Pos. #num  Driver                    points starts wins poles lcompl lled  top5 top10 "
         "best worst\n";
    s += std::string(96, '=') + "\n";
    for (const auto& r : rows) s += r + "\n";
    return s;
}

inline std::string standings_row(int pos, const std::string& name) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "%2d   %2d     %-25s   %4d    %2d    %2d   %2d %5d %5d   %2d   %2d    %2d   %2d",
                  pos, pos + 10, name.c_str(), 1200 - pos * 17, 7, pos < 4 ? 2 : 0,
                  pos == 2 ? 1 : 0, 1040 - pos, pos < 3 ? 120 : 3, pos < 6 ? 5 : 1,
                  pos < 11 ? 6 : 2, pos, pos + 9);
    return buf;
}

inline std::vector<std::string> standings_rows(int n, int player_at = -1) {
    std::vector<std::string> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back(standings_row(i + 1, i == player_at ? player : driver_name(i)));
    return rows;
}

}  // namespace velt::dos::test
