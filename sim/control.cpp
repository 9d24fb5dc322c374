/*
 * Turns the text of the control file into a control value, or into one message that says what is
 * wrong. parse_control cuts the text into lines, strips comments and blanks, and hands each key
 * and value to apply, which checks the value and stores it. The first bad line ends the parse. Two
 * flags owned by parse_control and set by apply record which parts of the saved game were given
 * explicitly. Checks that need the whole file, such as missing settings for the chosen mode, run
 * after the last line.
 */
#include "control.hpp"

#include <cstdlib>

namespace velt::sim {
namespace {

constexpr std::uint32_t max_slot_base = 1u << 20;  // a saved game is a few hundred bytes
constexpr int max_race = 255;                      // the season's race number is one byte
constexpr int max_laps = 999;                      // the results' laps column holds 3 digits
constexpr double max_length = 10.0;                // miles
constexpr double max_lap = 3600.0;                 // seconds
constexpr int max_skill = 100;                     // percent

// The result is a view into the same characters, so it lives only as long as the text behind s.
// '\r' is cut only at the back, where a CRLF line end leaves it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Runs of blanks count as one separator, because each round trims before it looks for the next
// blank: "3  oval time" gives three words. The words are views into s, not copies.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    while (true) {
        s = trim(s);
        if (s.empty()) return out;
        std::size_t end = s.find_first_of(" \t");
        out.push_back(s.substr(0, end));
        if (end == std::string_view::npos) return out;
        s.remove_prefix(end);
    }
}

// Only digits pass, so a sign, an inner blank or an empty string gives no value, and "-1" cannot
// wrap to a huge number.
std::optional<std::uint64_t> unsigned_value(std::string_view s) {
    if (s.empty()) return std::nullopt;
    constexpr std::uint64_t max = ~std::uint64_t(0);
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        auto digit = std::uint64_t(c - '0');
        // Tests for overflow before multiplying. With v at 1844674407370955161, a digit of 5 still
        // fits and gives the largest 64-bit value, while for 6 the bound drops to
        // 1844674407370955160 and the number is refused.
        if (v > (max - digit) / 10) return std::nullopt;
        v = v * 10 + digit;
    }
    return v;
}

std::optional<double> decimal_value(std::string_view s) {
    if (s.empty() || s.size() > 30) return std::nullopt;
    // Letting through only digits and dots keeps out forms that strtod would accept by itself,
    // such as signs, exponents, hex, "inf" and "nan".
    for (char c : s)
        if ((c < '0' || c > '9') && c != '.') return std::nullopt;
    std::string text(s);
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so this refuses "1.2.3", where it stops
    // after "1.2", and ".", where it reads nothing. The copy in text supplies the terminating zero
    // that a string_view lacks.
    if (end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

// A plain file or directory name: no separators, no drive, not "." or "..".
bool plain_name(std::string_view s, std::size_t max_len) {
    if (s.empty() || s.size() > max_len || s == "." || s == "..") return false;
    return s.find_first_of("\\/:*?\"<>|") == std::string_view::npos;
}

std::optional<lap_form> form_value(std::string_view s) {
    if (s == "speed") return lap_form::speed;
    if (s == "time") return lap_form::time;
    return std::nullopt;
}

std::optional<save_choice> save_value(std::string_view s) {
    if (s == "all") return save_choice::all;
    if (s == "game") return save_choice::game;
    if (s == "results") return save_choice::results;
    if (s == "none") return save_choice::none;
    if (s == "broken") return save_choice::broken;
    return std::nullopt;
}

// Zero is refused and the limit itself is allowed: with a limit of 10, "10" passes and "10.5" does
// not.
std::optional<double> measure(std::string_view s, double limit) {
    auto v = decimal_value(s);
    if (!v || *v <= 0 || *v > limit) return std::nullopt;
    return v;
}

// One "key = value" line into `c`; an empty result means it was taken.
std::string apply(control& c, std::string_view key, std::string_view value, bool& has_game_name,
                  bool& has_slot_base) {
    // Builds messages such as "bad race '0' (1 to 255)"; parse_control puts the file name and line
    // number in front.
    auto bad = [&](std::string_view what) {
        return "bad " + std::string(key) + " '" + std::string(value) + "' (" + std::string(what) +
               ")";
    };
    if (key == "mode") {
        if (value == "scripted")
            c.mode = run_mode::scripted;
        else if (value == "interactive")
            c.mode = run_mode::interactive;
        else if (value == "automatic")
            c.mode = run_mode::automatic;
        else
            return bad("scripted, interactive or automatic");
    } else if (key == "edition") {
        auto g = edition_game_file(value);
        if (!g) return bad("veltwin, veltdos or corvel_t");
        // An edition fills in only what was not set explicitly, while saved_game and slot_base
        // always overwrite, so the order of the lines does not matter. For example, "edition =
        // veltdos" with "slot_base = 36" gives racesave.bin and 36 either way round.
        if (!has_game_name) c.game.name = g->name;
        if (!has_slot_base) c.game.slot_base = g->slot_base;
        c.has_edition = true;
    } else if (key == "saved_game") {
        if (!plain_name(value, 12)) return bad("a file name of at most 12 characters");
        c.game.name = std::string(value);
        has_game_name = true;
    } else if (key == "slot_base") {
        auto v = unsigned_value(value);
        // The range is checked on the 64-bit value before the cast; otherwise 4294967332 would
        // narrow to 36 and look valid. The other whole-number settings that are cast follow the
        // same order.
        if (!v || *v > max_slot_base) return bad("a byte offset");
        c.game.slot_base = std::uint32_t(*v);
        has_slot_base = true;
    } else if (key == "track") {
        if (!plain_name(value, 8)) return bad("a track name of at most 8 characters");
        c.track.name = std::string(value);
    } else if (key == "session") {
        if (value == "qualify")
            c.session = session_kind::qualify;
        else if (value == "race")
            c.session = session_kind::race;
        else
            return bad("qualify or race");
    } else if (key == "race") {
        auto v = unsigned_value(value);
        if (!v || *v < 1 || *v > max_race) return bad("1 to 255");
        c.race = int(*v);
    } else if (key == "form") {
        auto f = form_value(value);
        if (!f) return bad("speed or time");
        c.form = *f;
    } else if (key == "length") {
        auto v = measure(value, max_length);
        if (!v) return bad("miles, above 0 and at most 10");
        c.track.length = *v;
    } else if (key == "lap") {
        auto v = measure(value, max_lap);
        if (!v) return bad("seconds, above 0 and at most 3600");
        c.track.lap = *v;
    } else if (key == "laps") {
        auto v = unsigned_value(value);
        if (!v || *v < 1 || *v > max_laps) return bad("1 to 999");
        c.laps = int(*v);
    } else if (key == "save") {
        auto s = save_value(value);
        if (!s) return bad("all, game, results, none or broken");
        c.save = *s;
    } else if (key == "seed") {
        auto v = unsigned_value(value);
        if (!v) return bad("an unsigned number");
        c.seed = *v;
    } else if (key == "log") {
        if (!plain_name(value, 12)) return bad("a file name of at most 12 characters");
        c.log = std::string(value);
    } else if (key == "skill") {
        auto v = unsigned_value(value);
        if (!v || *v > std::uint64_t(max_skill)) return bad("0 to 100");
        c.skill = int(*v);
    } else if (key == "season") {
        // The words are number, track, form, then optional length and lap, as in "4 oval speed 2.5
        // 48". They are read by position, so a lap time can be given only after a length.
        auto w = words(value);
        if (w.size() < 3 || w.size() > 5) return bad("number, track, speed or time");
        season_race r;
        auto n = unsigned_value(w[0]);
        if (!n || *n < 1 || *n > max_race) return bad("race number 1 to 255");
        r.number = int(*n);
        if (!plain_name(w[1], 8)) return bad("a track name of at most 8 characters");
        r.track.name = std::string(w[1]);
        auto f = form_value(w[2]);
        if (!f) return bad("speed or time");
        r.form = *f;
        if (w.size() > 3) {
            auto len = measure(w[3], max_length);
            if (!len) return bad("miles, above 0 and at most 10");
            r.track.length = *len;
        }
        if (w.size() > 4) {
            auto lap = measure(w[4], max_lap);
            if (!lap) return bad("seconds, above 0 and at most 3600");
            r.track.lap = *lap;
        }
        // Race numbers stay unique within the season, which lets console_dialog find a race by its
        // number alone. The race is appended only after all checks, so a refused line adds
        // nothing.
        for (const auto& other : c.season)
            if (other.number == r.number) return bad("race listed twice");
        c.season.push_back(r);
    } else {
        return "unknown setting '" + std::string(key) + "'";
    }
    return {};
}

}  // namespace

// Gives the saved game's file name and slot offset for an edition. The match is exact, including
// case, and an unknown name gives no value, which apply reports as an error.
std::optional<game_file> edition_game_file(std::string_view edition) {
    if (edition == "veltwin") return game_file{"truksave.biw", 36};
    if (edition == "veltdos") return game_file{"racesave.bin", 314};
    if (edition == "corvel_t") return game_file{"truksave.bin", 314};
    return std::nullopt;
}

control_result parse_control(std::string_view text) {
    control c;
    bool has_game_name = false, has_slot_base = false;
    int line_no = 0;
    auto fail = [&](int at, const std::string& why) {
        return control_result{std::nullopt, std::string(control_file_name) + " line " +
                                                std::to_string(at) + ": " + why};
    };
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline. Without this case, npos + 1 would wrap to 0, text
        // would stay whole and the loop would never end.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the file.
        ++line_no;
        // The comment is cut before '=' is looked for, so a '#' can never be part of a value and
        // an '=' inside a comment is ignored.
        std::size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        // Only the first '=' separates, so later ones belong to the value.
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fail(line_no, "expected 'key = value'");
        std::string_view key = trim(line.substr(0, eq));
        std::string_view value = trim(line.substr(eq + 1));
        if (value.empty()) return fail(line_no, "no value for '" + std::string(key) + "'");
        std::string why = apply(c, key, value, has_game_name, has_slot_base);
        if (!why.empty()) return fail(line_no, why);
    }
    auto missing = [&](std::string_view what) {
        return control_result{std::nullopt,
                              std::string(control_file_name) + ": no " + std::string(what)};
    };
    // Without an edition, both the file name and the offset must be given, since either one alone
    // does not locate the saved game's data.
    if (!c.has_edition && (!has_game_name || !has_slot_base))
        return missing("edition (or saved_game and slot_base)");
    // A scripted run names its one race directly, while the other modes choose from the season
    // lines. Zero can stand for a race not given, because apply refuses to store it.
    if (c.mode == run_mode::scripted) {
        if (c.track.name.empty()) return missing("track");
        if (!c.session) return missing("session");
        if (c.race == 0) return missing("race");
    } else if (c.season.empty()) {
        return missing("season lines for the interactive and automatic modes");
    }
    return {c, {}};
}

// The names are the spellings save_value accepts, so a name written to a control file reads back
// as the same choice; keep the two in step.
std::string_view save_choice_name(save_choice s) {
    switch (s) {
        case save_choice::all:
            return "all";
        case save_choice::game:
            return "game";
        case save_choice::results:
            return "results";
        case save_choice::none:
            return "none";
        case save_choice::broken:
            return "broken";
    }
    // Reached only by a value that has no case above.
    return "all";
}

// Mirrors form_value; a form other than speed is named "time".
std::string_view form_name(lap_form f) {
    return f == lap_form::speed ? "speed" : "time";
}

}  // namespace velt::sim
