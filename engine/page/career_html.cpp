// The career page itself: the career table, the roll of champions, the player's card with his
// final standing season by season, and a card for every driver, as one HTML file with its CSS
// and SVG inline and no script.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "page/career.hpp"
#include "page/web_text.hpp"

namespace velt::career {
namespace {

// The page's length without its tables, about, and a row of the career table or of a card.
inline constexpr std::size_t page_head_chars = 16 * 1024;
// These per-row sizes only set how much is reserved. A long name or link makes the string grow
// past the estimate, which costs time and never cuts text, so the numbers need not track the
// markup exactly.
inline constexpr std::size_t table_row_chars = 240;
inline constexpr std::size_t card_row_chars = 260;
inline constexpr std::size_t card_head_chars = 640;  // its details, summary and header row

// The player's chart, in the units of its viewBox.
namespace chart {
inline constexpr int width = 640;
inline constexpr int height = 230;
inline constexpr int left = 48;
inline constexpr int right = 24;
inline constexpr int top = 30;
inline constexpr int bottom = 44;
// Counted from position 0, so the lines fall on 5, 10, 15 and so on, with the line of position 1
// added apart. The value must stay above 1, because the scale in standing_chart divides by the
// lowest position less one.
inline constexpr int position_step = 5;  // the grid's lines below position 1
inline constexpr int most_lines = 10;    // beyond this, wider steps
inline constexpr int dot_radius = 5;
}  // namespace chart

// The class names here are the ones the functions below write, so a rename has to be made in both.
// Order matters too: the tr.player, tr.total and tr.unreadable rules weigh as much as the
// nth-child(even) rule and win on striped rows only because they come after it.
inline constexpr std::string_view style =
    R"(body{margin:0;background:#eef0f3;color:#1c2230;font:15px/1.45 "Segoe UI",system-ui,-apple-system,Roboto,"Helvetica Neue",Arial,sans-serif}
header{background:#1c2230;color:#fff;padding:22px 32px 20px}
header h1{margin:0;font-size:26px;font-weight:650}
header p{margin:4px 0 0;color:#c5ccd8}
header nav{margin:8px 0 0;display:flex;flex-wrap:wrap;gap:4px 18px;font-size:14px}
header nav a{color:#fff;text-decoration:underline;text-decoration-color:#6b7487}
main{max-width:1060px;margin:0 auto;padding:4px 20px 32px}
section{background:#fff;border-radius:8px;box-shadow:0 1px 3px rgba(20,30,50,.14);padding:16px 20px;margin:18px 0;overflow-x:auto}
h2{font-size:19px;margin:0 0 10px}
h3{font-size:15px;margin:12px 0 6px}
p.note{color:#5b6475;margin:6px 0}
a{color:#2a5db0;text-decoration:none}
a:hover{text-decoration:underline}
table{border-collapse:collapse;width:100%;font-variant-numeric:tabular-nums}
th,td{padding:4px 7px;text-align:right;border-bottom:1px solid #e2e5ea;white-space:nowrap}
th{background:#f1f3f6;font-weight:600;font-size:13px;color:#3b4354}
th.name,td.name{text-align:left;width:100%}
th.left,td.left{text-align:left}
tbody tr:nth-child(even) td{background:#fafbfc}
tbody tr.player td{background:#fff1bf;font-weight:600}
tbody tr.total td{background:#f1f3f6;font-weight:600;border-top:2px solid #c9ced6}
tbody tr.unreadable td{color:#a23b3b}
table.card th:first-child,table.card td:first-child{text-align:left;width:100%}
span.you{display:inline-block;margin-left:6px;padding:0 6px;border-radius:9px;background:#1c2230;color:#fff;font-size:11px;font-weight:600;vertical-align:1px}
span.title{display:inline-block;margin-left:6px;padding:0 6px;border-radius:9px;background:#d9a514;color:#1c2230;font-size:11px;font-weight:600;vertical-align:1px}
svg.chart{width:100%;max-width:640px;height:auto;display:block;margin:4px 0 10px}
svg.chart .grid line{stroke:#e2e5ea;stroke-width:1}
svg.chart text{font-size:13px;fill:#5b6475}
svg.chart path{fill:none;stroke:#1c2230;stroke-width:3.5;stroke-linejoin:round;stroke-linecap:round}
svg.chart circle{fill:#1c2230;stroke:#fff;stroke-width:1.5}
svg.chart circle.title{fill:#d9a514;stroke:#1c2230}
svg.chart text.value{font-size:12px;font-weight:600;fill:#1c2230}
details{border-top:1px solid #e2e5ea;padding:8px 0}
details:first-of-type{border-top:0}
summary{cursor:pointer;font-weight:600}
summary span{font-weight:400;color:#5b6475}
footer{text-align:center;color:#7a8394;font-size:12px;padding:0 0 24px}
)";

void add(std::string& out, std::int64_t v) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room and ec needs no test.
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, end);
}

// For text put together with +. The rows of the long tables call add instead, which writes into
// the page's string without making one for each number.
std::string num(std::int64_t v) {
    std::string out;
    add(out, v);
    return out;
}

// Text that comes from outside this code, a driver's name or a season's problem, goes into the
// page through here. Plain appends and the text form of td put their input in as it stands, so
// they are given only markup and numbers made in this file.
void add_html(std::string& out, std::string_view bytes) {
    web_text::append_html(out, bytes);
}

std::string dash_or(const std::string& text) {
    return text.empty() ? "&#8211;" : text;
}

// A final standing, "T" in front when another driver of the season had as many points.
std::string standing(const season_line& l) {
    return (l.tied ? "T" : "") + num(l.position);
}

std::string season_label(const season_record& s) {
    return "Season " + num(s.number) + (s.current ? " (under way)" : "");
}

// The season's own page, where it has one.
std::string season_link(const season_record& s) {
    // The links are relative to career.html in the util directory and use forward slashes, unlike
    // the DOS path in season_record::dir. Archived season 3 gives seasons/3/season.html. Without a
    // page the plain label stands in, so there is no dead link.
    if (!s.has_page) return season_label(s);
    std::string href = s.current ? "season.html" : "seasons/" + num(s.number) + "/season.html";
    return "<a href=\"" + href + "\">" + season_label(s) + "</a>";
}

// The id is the driver's place in the career table counted from 1, so index 0 is driver-1.
// name_link and cards write the same form in place without calling this, and all three must agree
// or the links to the cards break. The ids hold within one page only, as the table's order can
// change from one writing to the next.
std::string card_id(std::size_t driver) {
    return "driver-" + num(std::int64_t(driver) + 1);
}

// The header row; the `wide` column takes the room that the numbers leave, the `left` one is
// a text too.
void th_row(std::string& out, std::initializer_list<std::string_view> heads, std::string_view wide,
            std::string_view left = {}) {
    out += "<thead><tr>";
    for (std::string_view h : heads) {
        // Columns are picked out by comparing their heading text, `wide` first. No heading is
        // empty, so an empty `wide` or `left` marks none. The cards pass both empty, and the style
        // sheet widens their first column instead.
        out += h == wide ? "<th class=\"name\">" : h == left ? "<th class=\"left\">" : "<th>";
        out += h;
        out += "</th>";
    }
    out += "</tr></thead>\n";
}

void td(std::string& out, std::int64_t v) {
    out += "<td>";
    add(out, v);
    out += "</td>";
}

// An average of places with one decimal, or a dash without any.
void td_average(std::string& out, std::int64_t sum, std::int64_t count) {
    // The test comes first because append_average writes nothing without any place, which would
    // leave the cell blank where a dash is wanted.
    if (count <= 0) {
        out += "<td>&#8211;</td>";
        return;
    }
    out += "<td>";
    append_average(out, sum, count);
    out += "</td>";
}

void td(std::string& out, std::string_view text) {
    out += "<td>";
    out += text;
    out += "</td>";
}

// Puts the page together from a career_view that it refers to and does not copy, so the view must
// outlive it and stay unchanged. The constructor builds the lookups once; after that the methods
// are const and write only to strings of their own or of their caller, which is what lets several
// threads share one page without a lock. A member changed while making a part would break that.
class page {
  public:
    explicit page(const career_view& c) : c_(c) {
        // One entry for each season, the unreadable ones too, so that an index into
        // career_view::seasons is also an index into links_.
        for (const season_record& s : c.seasons) links_.push_back(season_link(s));
        card_head_ = "<table class=\"card\">\n";
        th_row(card_head_,
               {"Season", "Starts", "Wins", "Top 5", "Top 10", "Poles", "Laps", "Led", "Avg start",
                "Avg finish", "Points", "Standing"},
               {});
        card_head_ += "<tbody>\n";
        by_line_.resize(c.seasons.size());
        for (std::size_t i = 0; i < c.drivers.size(); ++i) {
            // A view without a player's name leaves player_ at none, and so does a name that no
            // driver has. player_card tells the two cases apart by looking at c_.player again.
            if (!c.player.empty() && c.drivers[i].name == c.player) player_ = i;
            for (auto [k, line] : c.drivers[i].seasons) {
                std::vector<std::uint32_t>& of = by_line_[k];
                // A season's table is sized when the first driver points into it, and lines that
                // no driver claims stay at none. A season that no driver points into keeps an
                // empty table, which driver_of has to allow for.
                if (of.empty()) of.assign(c.seasons[k].lines.size(), none);
                of[line] = std::uint32_t(i);
            }
        }
    }

    std::size_t drivers() const { return c_.drivers.size(); }

    // The page comes in parts (career_html_pieces): the head with every table but the drivers'
    // cards, then the cards in runs, the last run ending the page. Each part may be put
    // together on a thread of its own: the page is only read.
    // `split_table`: the career table in two halves, one on a thread of its own.
    std::string head(bool split_table = false) const {
        std::string out;
        out.reserve(page_head_chars + c_.drivers.size() * table_row_chars);
        // Needs at least one season: career_html_pieces returns before a page is made when there
        // is none. The seasons are in order with the one under way at the end, so the last number
        // is also the highest.
        const int last = c_.seasons.back().number;
        out +=
            "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
        out += "<title>Careers of seasons 1 to " + num(last) + " &#8211; Veltora</title>\n";
        out += "<style>\n" + std::string(style) + "</style>\n</head>\n<body>\n";
        out += "<header>\n<h1>Careers, seasons 1 to " + num(last) + "</h1>\n<p>" +
               num(std::int64_t(c_.drivers.size())) + " drivers";
        if (player_ != none) {
            out += " &#183; Player: ";
            add_html(out, c_.player);
        }
        out +=
            "</p>\n<nav><a href=\"#career\">Career standings</a> <a "
            "href=\"#champions\">Champions</a> <a href=\"#player\">The player</a> <a "
            "href=\"#drivers\">Drivers</a></nav>\n</header>\n<main>\n";
        career_table(out, split_table);
        champions(out);
        player_card(out);
        // The drivers' section and main are left open here on purpose. The cards follow directly,
        // and the call of cards with `last` set closes both, so the parts are valid HTML only when
        // joined in order.
        out += "<section id=\"drivers\">\n<h2>Drivers</h2>\n";
        return out;
    }

    // The cards of drivers [from, to); with `last`, the end of the page after them.
    std::string cards(std::size_t from, std::size_t to, bool last) const {
        std::string out;
        std::size_t rows = 0;
        // One row more than the seasons for each driver, for the career total: a driver of 4
        // seasons counts 5 rows.
        for (std::size_t i = from; i < to; ++i) rows += c_.drivers[i].seasons.size() + 1;
        out.reserve(page_head_chars + rows * card_row_chars + (to - from) * card_head_chars);
        for (std::size_t i = from; i < to; ++i) {
            // The player's card is already in his own section under the same id, and a second one
            // would make the id ambiguous. His index is passed over, not reused, so the ids of the
            // drivers after him still match their links.
            if (i == player_) continue;
            const driver_record& d = c_.drivers[i];
            out += "<details id=\"driver-";
            add(out, std::int64_t(i) + 1);
            out += "\">\n<summary>";
            summary(out, d);
            out += "</summary>\n";
            card_table(out, d);
            out += "</details>\n";
        }
        if (!last) return out;
        out += "</section>\n";
        out +=
            "</main>\n<footer>Made by Veltora from the season files and race reports of "
            "seasons 1 to " +
            num(c_.seasons.back().number) + " in the util folder.</footer>\n</body>\n</html>\n";
        return out;
    }

  private:
    static constexpr std::uint32_t none = ~std::uint32_t(0);

    const driver_record* driver_of(std::size_t season, std::size_t line) const {
        const std::vector<std::uint32_t>& of = by_line_[season];
        // The bounds test covers the seasons whose table was left empty, and none covers a line
        // without a driver. Callers get a null pointer in both cases and must check for it.
        return line < of.size() && of[line] != none ? &c_.drivers[of[line]] : nullptr;
    }
    // The index comes from the address, so `d` must be the element of c_.drivers itself; a copy of
    // the record would give a meaningless number.
    std::size_t index_of(const driver_record& d) const { return std::size_t(&d - &c_.drivers[0]); }

    // A driver's name linking to his card.
    void name_link(std::string& out, const driver_record& d) const {
        out += "<a href=\"#driver-";
        add(out, std::int64_t(index_of(d)) + 1);
        out += "\">";
        add_html(out, d.name);
        out += "</a>";
    }

    void career_table(std::string& out, bool split_table) const {
        out += "<section id=\"career\">\n<h2>Career standings</h2>\n";
        out +=
            "<p class=\"note\">In the order of the standings of each driver's latest season "
            "(Latest: season and standing), that season's drivers first. A T marks a standing "
            "whose points another driver of that season had too.</p>\n";
        out += "<table class=\"career\">\n";
        th_row(out,
               {"Driver", "Latest", "Seasons", "Titles", "Starts", "Wins", "Poles", "Top 5",
                "Top 10", "Points", "Led", "Best", "Avg start", "Avg finish"},
               "Driver");
        out += "<tbody>\n";
        const std::size_t n = c_.drivers.size();
        if (!split_table) {
            career_rows(out, 0, n);
        } else {
            // A long career's table is most of the head: its second half is put together on a
            // thread of its own.
            background<std::string> rest(
                [this, n] {
                    // The second half goes into a string of its own, as `out` belongs to the
                    // calling thread. With 5 drivers this makes rows 2 to 4 while the caller makes
                    // rows 0 and 1; both use n / 2 as the border, so no row is lost or doubled.
                    std::string part;
                    part.reserve((n - n / 2) * table_row_chars);
                    career_rows(part, n / 2, n);
                    return part;
                },
                true);
            career_rows(out, 0, n / 2);
            // get waits for the other half, and appending only after the first half is written
            // keeps the rows in the table's order whichever finishes first.
            out += rest.get();
        }
        out += "</tbody>\n</table>\n</section>\n";
    }

    // The rows of the drivers in [from, to) of the career table.
    void career_rows(std::string& out, std::size_t from, std::size_t to) const {
        for (std::size_t i = from; i < to; ++i) {
            const driver_record& d = c_.drivers[i];
            const bool me = i == player_;
            out += me ? "<tr class=\"player\"><td class=\"name\">" : "<tr><td class=\"name\">";
            name_link(out, d);
            if (me) out += "<span class=\"you\">you</span>";
            out += "</td>";
            // The standing the table is ordered by: of the driver's latest season.
            const auto [k, line] = d.seasons.back();
            // The driver's seasons run oldest first, so the last pair is the latest. Each driver
            // must have at least one season, since back() of an empty span is undefined.
            const season_line& latest = c_.seasons[k].lines[line];
            out += "<td>S";
            add(out, c_.seasons[k].number);
            out += latest.tied ? ": T" : ": ";
            add(out, latest.position);
            out += "</td>";
            // The order has to follow the headings in career_table, as nothing ties the two lists
            // together. The size is cast because a braced list does not accept an unsigned value
            // narrowed to a signed one.
            for (std::int64_t v :
                 {std::int64_t(d.seasons.size()), std::int64_t(d.titles), d.starts, d.wins, d.poles,
                  d.top_5, d.top_10, d.points, d.laps_led, std::int64_t(d.best_finish)})
                td(out, v);
            td_average(out, d.start_sum, d.start_count);
            td_average(out, d.finish_sum, d.finish_count);
            out += "</tr>\n";
        }
    }

    void champions(std::string& out) const {
        out += "<section id=\"champions\">\n<h2>Champions</h2>\n<table class=\"champions\">\n";
        th_row(out, {"Season", "Races", "Champion", "Points", "Player"}, "Champion", "Season");
        out += "<tbody>\n";
        for (std::size_t k = 0; k < c_.seasons.size(); ++k) {
            const season_record& s = c_.seasons[k];
            // Handled before anything else of the season is used: its lines and races are not to
            // be relied on. The one wide cell spans the other 4 of the table's 5 columns.
            if (!s.readable()) {
                out += "<tr class=\"unreadable\"><td class=\"left\">" + season_label(s) +
                       "</td><td class=\"name\" colspan=\"4\">not readable: ";
                add_html(out, s.problem);
                out += "</td></tr>\n";
                continue;
            }
            out += "<tr><td class=\"left\">" + season_link(s) + "</td>";
            // Reads "12 of 36" while a season with a known calendar is under way, and just the
            // races scored for an archived season or an unknown calendar.
            td(out, s.current && s.calendar_races > 0
                        ? num(s.races) + " of " + num(s.calendar_races)
                        : num(s.races));
            out += "<td class=\"name\">";
            if (s.lines.empty()) {
                out += "no race scored yet";
            } else {
                if (!s.decided()) out += "leading: ";
                if (const driver_record* d = driver_of(k, 0))
                    name_link(out, *d);
                else
                    add_html(out, s.lines[0].name);
            }
            out += "</td>";
            td(out, s.lines.empty() ? std::string("&#8211;") : num(s.lines[0].points));
            std::string place;
            // A season the player did not run finds no match here, so `place` stays empty and
            // dash_or turns it into a dash.
            if (player_ != none)
                for (auto [season, line] : c_.drivers[player_].seasons)
                    if (season == k) place = standing(s.lines[line]);
            td(out, dash_or(place));
            out += "</tr>\n";
        }
    }

    // A driver's seasons and his career: a row per season and the total.
    // A page of thousands of cards puts each row together in place: the pieces every card
    // shares are made once (card_head_, links_).
    void card_table(std::string& out, const driver_record& d) const {
        out += card_head_;
        for (auto [k, line] : d.seasons) {
            const season_record& s = c_.seasons[k];
            const season_line& l = s.lines[line];
            out += "<tr><td>";
            out += links_[k];
            out += "</td>";
            // The order follows the headings made in the constructor, where poles come after the
            // top tens; the career table has them before. A column added to one table must be put
            // in its own place in the other.
            for (std::int64_t v :
                 {l.starts, l.wins, l.top_5, l.top_10, l.poles, l.laps_completed, l.laps_led})
                td(out, v);
            td_average(out, l.start_sum, l.start_count);
            td_average(out, l.finish_sum, l.finish_count);
            td(out, l.points);
            out += "<td>";
            // The same form as standing gives, written in place to spare a string for each row. A
            // change to how a tie is marked belongs in both, and in career_rows.
            if (l.tied) out += 'T';
            add(out, l.position);
            if (s.decided() && l.position == 1) out += "<span class=\"title\">champion</span>";
            out += "</td></tr>\n";
        }
        out += "<tr class=\"total\"><td>Career</td>";
        for (std::int64_t v :
             {d.starts, d.wins, d.top_5, d.top_10, d.poles, d.laps_completed, d.laps_led})
            td(out, v);
        td_average(out, d.start_sum, d.start_count);
        td_average(out, d.finish_sum, d.finish_count);
        td(out, d.points);
        // The total has no standing of its own, so the last column holds the titles instead and is
        // blank for a driver without any.
        td(out,
           d.titles > 0 ? num(d.titles) + (d.titles == 1 ? " title" : " titles") : std::string());
        out += "</tr>\n</tbody>\n</table>\n";
    }

    void summary(std::string& out, const driver_record& d) const {
        add_html(out, d.name);
        const std::size_t n = d.seasons.size();
        out += " <span>&#8211; ";
        add(out, std::int64_t(n));
        out += n == 1 ? " season" : " seasons";
        // Titles are named only when there are some, while wins are given even at 0: "3 seasons, 1
        // title, 12 wins" or "1 season, 0 wins".
        if (d.titles > 0) {
            out += ", ";
            add(out, d.titles);
            out += d.titles == 1 ? " title" : " titles";
        }
        out += ", ";
        add(out, d.wins);
        out += d.wins == 1 ? " win</span>" : " wins</span>";
    }

    // The player's final standing season by season; a season he did not run breaks the line.
    std::string standing_chart(const driver_record& d) const {
        // The axis spans every season of the career, not only the player's, so seasons he missed
        // keep their room and show as gaps.
        const int first = c_.seasons.front().number, last = c_.seasons.back().number;
        int most = 1;
        for (auto [k, line] : d.seasons) most = std::max(most, c_.seasons[k].lines[line].position);
        int step = chart::position_step;
        while ((most + step - 1) / step > chart::most_lines) step *= 2;
        // Rounds the worst standing up to a whole step, so the lowest grid line is the bottom of
        // the plot. A worst place of 43 keeps step 5 and gives 45; 60 would need 12 steps, so the
        // step doubles to 10 and low is 60. It is at least one step, which keeps y from dividing
        // by zero when he has only ever been first.
        const int low = std::max(step, (most + step - 1) / step * step);
        const int plot_w = chart::width - chart::left - chart::right;
        const int plot_h = chart::height - chart::top - chart::bottom;
        auto x = [&](int season) {
            // A single season has no span to divide by and goes in the middle, at 48 + 568 / 2 =
            // 332. With seasons 1 to 3, season 2 lands on the same 332.
            return last == first ? chart::left + plot_w / 2.0
                                 : chart::left + double(plot_w) * (season - first) / (last - first);
        };
        auto y = [&](int position) {
            // Position 1 is at the top of the plot and `low` at its bottom, since SVG's y grows
            // downwards. With low at 45, position 23 comes to 30 + 156 * 22 / 44 = 108.
            return chart::top + double(plot_h) * (position - 1) / double(low - 1);
        };
        auto fixed = [](double v) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", v);
            return std::string(text);
        };
        std::string out = "<svg class=\"chart\" viewBox=\"0 0 " + num(chart::width) + " " +
                          num(chart::height) +
                          "\" role=\"img\" aria-label=\"The player's final standing in each "
                          "season\" xmlns=\"http://www.w3.org/2000/svg\">\n<g class=\"grid\">\n";
        std::vector<int> ticks = {1};
        for (int t = step; t <= low; t += step) ticks.push_back(t);
        for (int t : ticks)
            out += "<line x1=\"" + num(chart::left) + "\" y1=\"" + fixed(y(t)) + "\" x2=\"" +
                   num(chart::width - chart::right) + "\" y2=\"" + fixed(y(t)) + "\"/><text x=\"" +
                   num(chart::left - 8) + "\" y=\"" + fixed(y(t)) +
                   "\" dy=\"4\" text-anchor=\"end\">" + num(t) + "</text>\n";
        for (int season = first; season <= last; ++season)
            out += "<text x=\"" + fixed(x(season)) + "\" y=\"" +
                   num(chart::height - chart::bottom + 20) + "\" text-anchor=\"middle\">" +
                   num(season) + "</text>\n";
        out += "<text x=\"" + fixed(chart::left + plot_w / 2.0) + "\" y=\"" +
               num(chart::height - 6) + "\" text-anchor=\"middle\">Season</text>\n</g>\n";
        // Kept apart so that the dots and their values can go after the line: SVG paints in
        // document order, and the line would otherwise run over them.
        std::string path, dots;
        int before = 0;  // the season of the last point drawn
        for (auto [k, line] : d.seasons) {
            const season_record& s = c_.seasons[k];
            const season_line& l = s.lines[line];
            const std::string px = fixed(x(s.number)), py = fixed(y(l.position));
            // L joins a season to the one directly before it, and M starts a new stretch. Seasons
            // 1, 2 and 4 give M, L, M: a line from 1 to 2 and nothing drawn to 4, which its dot
            // alone shows. Seasons are numbered from 1, so 0 in `before` safely means no point
            // yet.
            path += (before != 0 && before + 1 == s.number ? " L" : (path.empty() ? "M" : " M")) +
                    px + " " + py;
            before = s.number;
            const bool title = s.decided() && l.position == 1;
            dots += "<circle" + std::string(title ? " class=\"title\"" : "") + " cx=\"" + px +
                    "\" cy=\"" + py + "\" r=\"" + num(chart::dot_radius) + "\"><title>" +
                    season_label(s) + " &#183; " + standing(l) + "</title></circle>";
            dots += "<text class=\"value\" x=\"" + px + "\" y=\"" + py +
                    "\" dy=\"-10\" "
                    "text-anchor=\"middle\">" +
                    standing(l) + "</text>";
        }
        // The plotted standings in plain form, season and standing in pairs such as "1:3 2:T5".
        // Neither the style sheet nor anything else in the page reads them.
        out += "<g class=\"standings\" data-values=\"";
        for (std::size_t i = 0; i < d.seasons.size(); ++i) {
            auto [k, line] = d.seasons[i];
            out += (i ? " " : "") + num(c_.seasons[k].number) + ":" +
                   standing(c_.seasons[k].lines[line]);
        }
        out += "\">\n<path d=\"" + path + "\"/>\n" + dots + "\n</g>\n</svg>\n";
        return out;
    }

    void player_card(std::string& out) const {
        // The section is written even without a player, so the link to it at the top of the page
        // always has a target.
        out += "<section id=\"player\">\n";
        if (player_ == none) {
            out += "<h2>The player</h2>\n<p class=\"note\">";
            out += c_.player.empty()
                       ? "The player's truck could not be read from the race's entry list, so no "
                         "one is marked."
                       : "The player has no season here yet.";
            out += "</p>\n</section>\n";
            return;
        }
        const driver_record& d = c_.drivers[player_];
        // The heading carries the id that his card would have had among the drivers, so the links
        // from the career table and the roll of champions lead here.
        out += "<h2 id=\"" + card_id(player_) + "\">";
        add_html(out, d.name);
        out += ", season by season</h2>\n";
        out += standing_chart(d);
        card_table(out, d);
        out += "</section>\n";
    }

    const career_view& c_;
    std::vector<std::string> links_;  // each season's label, linking to its page
    std::string card_head_;           // a card's table up to its rows
    // For each season, the driver of each of its lines.
    std::vector<std::vector<std::uint32_t>> by_line_;
    // Holds the same 32-bit none as by_line_, widened. Comparing it with a driver's index
    // therefore needs no separate test for a missing player, as long as the indexes stay below
    // that value.
    std::size_t player_ = none;
};

}  // namespace

std::vector<std::string> career_html_pieces(const career_view& c, std::size_t pieces) {
    // One empty string, not an empty vector: career_html takes the front of the result, and the
    // page itself needs a last season for its title.
    if (c.seasons.empty()) return {std::string()};
    const page p(c);
    // At least one part of cards beside the head, so 0 pieces is treated as 2. With 4 pieces and
    // 10 drivers the 3 parts are 0 to 3, 3 to 6 and 6 to 10, each end being the next one's start.
    // With more parts than drivers some are empty, and the last still ends the page.
    const std::size_t parts = std::max<std::size_t>(pieces, 2) - 1;  // of the cards
    const std::size_t n = p.drivers();
    // Declared after `p`, as the builds read it by reference: locals are destroyed in reverse, so
    // the builds go before the page does. Reserving keeps those already started from being moved
    // as others are added.
    std::vector<background<std::string>> made;
    made.reserve(parts);
    std::vector<std::string> out;
    out.reserve(parts + 1);
    // The whole page on the calling thread, without splitting the table, joined into a single
    // string.
    if (pieces == 1) {
        out.push_back(p.head());
        out.push_back(p.cards(0, n, true));
        out[0] += out[1];
        out.pop_back();
        return out;
    }
    // The head (its table in two halves) and the cards of each part but the first on threads of
    // their own, while this one makes the first part of the cards.
    background<std::string> head([&p] { return p.head(true); }, true);
    for (std::size_t k = 1; k < parts; ++k)
        made.emplace_back([&p, from = n * k / parts, to = n * (k + 1) / parts,
                           last = k + 1 == parts] { return p.cards(from, to, last); },
                          true);
    std::string first = p.cards(0, n / parts, parts == 1);
    // Collected in the file's order, whichever part is done first; each get waits for its own
    // part.
    out.push_back(head.get());
    out.push_back(std::move(first));
    for (background<std::string>& m : made) out.push_back(m.get());
    return out;
}

std::string career_html(const career_view& c) {
    // front gives a reference into the temporary vector, so the move takes over the page's buffer
    // where a plain return would copy it.
    return std::move(career_html_pieces(c, 1).front());
}

}  // namespace velt::career
