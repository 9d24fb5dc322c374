// The season page itself: the standings, the points chart, the player's season, every race's
// qualifying order and result and a card of each driver's races, as one HTML file with its CSS
// and SVG inline and no script.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

#include "formats/race_points.hpp"
#include "formats/text_format.hpp"
#include "page/background.hpp"
#include "page/season_chart.hpp"
#include "page/season_page.hpp"
#include "page/web_text.hpp"

namespace velt::season {
namespace {

// Line colours of the points chart, one per place of the top ten; the player has his own.
inline constexpr std::array<std::string_view, chart_drivers> palette = {
    "#4e79a7", "#f28e2b", "#e15759", "#76b7b2", "#59a14f",
    "#edc948", "#b07aa1", "#ff9da7", "#9c755f", "#8c8c8c"};

// A row of the standings table's length, about.
inline constexpr std::size_t standings_row_chars = 256;
// The page's length without the standings table, about: its style, chart and player's season,
// and each race's two tables.
inline constexpr std::size_t page_head_chars = 64 * 1024;
inline constexpr std::size_t race_chars = 16 * 1024;
// A driver's card without its rows, and one row of it, about.
inline constexpr std::size_t card_chars = 512;
inline constexpr std::size_t card_row_chars = 64;

inline constexpr std::string_view style =
    R"(body{margin:0;background:#eef0f3;color:#1c2230;font:15px/1.45 "Segoe UI",system-ui,-apple-system,Roboto,"Helvetica Neue",Arial,sans-serif}
header{background:#1c2230;color:#fff;padding:22px 32px 20px}
header h1{margin:0;font-size:26px;font-weight:650}
header p{margin:4px 0 0;color:#c5ccd8}
header nav{margin:10px 0 0;font-size:14px}
header nav a{color:#fff;margin-right:18px}
main{max-width:1060px;margin:0 auto;padding:4px 20px 32px}
section{background:#fff;border-radius:8px;box-shadow:0 1px 3px rgba(20,30,50,.14);padding:16px 20px;margin:18px 0;overflow-x:auto}
h2{font-size:19px;margin:0 0 10px}
h3{font-size:15px;margin:12px 0 6px}
p.note{color:#5b6475;margin:6px 0}
table{border-collapse:collapse;width:100%;font-variant-numeric:tabular-nums}
th,td{padding:4px 7px;text-align:right;border-bottom:1px solid #e2e5ea;white-space:nowrap}
th{background:#f1f3f6;font-weight:600;font-size:13px;color:#3b4354}
th.name,td.name{text-align:left;width:100%}
tbody tr:nth-child(even) td{background:#fafbfc}
tbody tr.player td{background:#fff1bf;font-weight:600}
span.you{display:inline-block;margin-left:6px;padding:0 6px;border-radius:9px;background:#1c2230;color:#fff;font-size:11px;font-weight:600;vertical-align:1px}
svg.chart{width:100%;height:auto;display:block}
svg.chart .grid line{stroke:#e2e5ea;stroke-width:1}
svg.chart text{font-size:13px;fill:#5b6475}
svg.chart text.axis{font-size:12px}
.series path{fill:none;stroke-width:2.5;stroke-linejoin:round;stroke-linecap:round}
.series circle{stroke:#fff;stroke-width:1.5}
.series.player path{stroke:#1c2230;stroke-width:4.5}
.series.player circle{fill:#1c2230}
.series.start path{stroke:#9aa3b2;stroke-dasharray:6 5}
.series.start circle{fill:#9aa3b2}
.series.finish path{stroke:#d1495b;stroke-width:3.5}
.series.finish circle{fill:#d1495b}
ul.legend{list-style:none;margin:8px 0 14px;padding:0;display:flex;flex-wrap:wrap;gap:4px 18px;font-size:14px}
ul.legend li{white-space:nowrap}
span.swatch{display:inline-block;width:18px;height:4px;border-radius:2px;margin-right:6px;vertical-align:4px}
span.swatch.player{background:#1c2230;height:6px;vertical-align:3px}
span.swatch.start{background:#9aa3b2}
span.swatch.finish{background:#d1495b}
details{border-top:1px solid #e2e5ea;padding:8px 0}
details:first-of-type{border-top:0}
summary{cursor:pointer;font-weight:600}
summary span{font-weight:400;color:#5b6475}
div.pair{display:flex;flex-wrap:wrap;gap:0 24px}
div.pair>div{flex:1 1 320px;min-width:0}
div.pair>div+div{flex:2 1 560px}
main p.note a{color:#2f5d9b}
td.name a{color:inherit;text-decoration:none}
td.name a:hover{text-decoration:underline}
div.cd{display:none}
div.cd:target{display:block}
div.cd h3{font-size:17px;margin:6px 0 8px}
div.cd h3 small{font-weight:400;font-size:14px;color:#5b6475;margin-left:8px}
table.cr{width:auto;min-width:360px}
footer{text-align:center;color:#7a8394;font-size:12px;padding:0 0 24px}
)";

std::string esc(std::string_view s) {
    return web_text::html(s);
}

std::string num(std::int64_t v) {
    return std::to_string(v);
}

std::string td(const std::string& text, std::string_view css = "") {
    return css.empty() ? "<td>" + text + "</td>"
                       : "<td class=\"" + std::string(css) + "\">" + text + "</td>";
}

// The header row; the `wide` column takes the room that the numbers leave.
std::string th_row(std::initializer_list<std::string_view> heads,
                   std::string_view wide = "Driver") {
    std::string out = "<thead><tr>";
    for (std::string_view h : heads)
        out += (h == wide ? "<th class=\"name\">" : "<th>") + std::string(h) + "</th>";
    return out + "</tr></thead>\n";
}

// The id of a driver's card, for the card and the links to it: no name can clash with the
// page's other ids, which have no "d-" in front.
inline constexpr std::string_view card_id_prefix = "d-";

// Season points of a driver after a race: none when that race's standings report is missing,
// 0 before his first start.
std::optional<int> points_after(const race_reports& r, std::string_view key) {
    if (!r.stand.found) return std::nullopt;
    const stand_row* row = find_row(r.stand, key);
    return row ? row->points : 0;
}

// Points a driver scored in race `index` (0-based): the difference of the standings around it,
// taken wide, as two reports of any totals may stand side by side.
std::optional<std::int64_t> race_points(const season_view& s, std::size_t index,
                                        std::string_view key) {
    std::optional<int> after = points_after(s.races[index], key);
    std::optional<int> before = index == 0 ? 0 : points_after(s.races[index - 1], key);
    if (!after || !before) return std::nullopt;
    return std::int64_t(*after) - std::int64_t(*before);
}

std::string maybe(std::optional<std::int64_t> v) {
    return v ? num(*v) : "&#8211;";
}

// "Event · track" of a race, from its standings report or else its race report.
std::string race_place(const race_reports& r) {
    const std::string& event = r.stand.found ? r.stand.event : r.result.event;
    const std::string& track = r.stand.found ? r.stand.track : r.result.track;
    std::string out = esc(event);
    if (!event.empty() && !track.empty()) out += " &#183; ";
    return out + esc(track);
}

std::string race_title(const race_reports& r) {
    std::string place = race_place(r);
    return "Race " + num(r.race) + (place.empty() ? "" : " &#183; " + place);
}

// The pieces of a standings row around its cells, and the most characters a row takes besides
// its number and name texts (eleven numbers, nine cells between them).
inline constexpr std::string_view row_open_cell = "<tr><td>";
inline constexpr std::string_view player_row_open = "<tr class=\"player\"><td>";
inline constexpr std::string_view next_cell = "</td><td>";
inline constexpr std::string_view name_cell_open = "</td><td class=\"name\"><a href=\"#";
inline constexpr std::string_view link_end = "\">";
inline constexpr std::string_view name_close = "</a></td><td>";
inline constexpr std::string_view player_name_close = "</a><span class=\"you\">you</span></td><td>";
inline constexpr std::string_view row_close = "</td></tr>\n";
inline constexpr std::size_t standings_numbers = 11;
inline constexpr std::size_t standings_row_chars_besides_texts =
    player_row_open.size() + name_cell_open.size() + link_end.size() + player_name_close.size() +
    (standings_numbers - 1) * next_cell.size() + row_close.size() +
    standings_numbers * row_writer::number_chars;

// Appended to the page in place: the table of a long season is most of the page.
void standings_section(const season_view& s, const std::string& player, std::string& out) {
    const stand_report& now = s.races.back().stand;
    out += "<section id=\"standings\">\n<h2>Standings after race " + num(s.last_race) +
           "</h2>\n<table class=\"standings\">\n";
    out += th_row({"Pos", "#", "Driver", "Points", "Starts", "Wins", "Poles", "Top 5", "Top 10",
                   "Best", "Worst", "Laps", "Led"});
    out += "<tbody>\n";
    // A season may hold thousands of drivers: each row is put together in place.
    out.reserve(out.size() + now.rows.size() * standings_row_chars);
    line_writer w(out);
    std::string number_html, name_html;  // a text that needs references, with them
    std::string id;                      // the id of the driver's card
    // Each cell's closing tag and the next one's opening tag go in as one piece.
    for (const stand_row& r : now.rows) {
        bool me = !player.empty() && r.key() == player;
        const std::string_view number = web_text::html_view(r.number, number_html);
        const std::string_view name = web_text::html_view(r.key(), name_html);
        id.assign(card_id_prefix);
        web_text::append_id(id, r.key());
        w.row(standings_row_chars_besides_texts + number.size() + id.size() + name.size(),
              [&](row_writer& rw) {
                  rw.text(me ? player_row_open : row_open_cell);
                  rw.right(r.position);
                  rw.text(next_cell);
                  rw.text(number);
                  rw.text(name_cell_open);
                  rw.text(id);
                  rw.text(link_end);
                  rw.text(name);
                  rw.text(me ? player_name_close : name_close);
                  rw.right(r.points);
                  for (int v : {r.starts, r.wins, r.poles, r.top_5, r.top_10, r.best, r.worst,
                                r.laps_completed, r.laps_led}) {
                      rw.text(next_cell);
                      rw.right(v);
                  }
                  rw.text(row_close);
              });
    }
    w.out();
    out += "</tbody>\n</table>\n</section>\n";
}

std::string chart_section(const season_view& s, const std::string& player) {
    const stand_report& now = s.races.back().stand;
    std::vector<chart_series> lines;
    std::optional<chart_series> mine;
    std::string legend;
    for (std::size_t i = 0; i < now.rows.size(); ++i) {
        std::string_view key = now.rows[i].key();
        bool me = !player.empty() && key == player;
        if (i >= chart_drivers && !me) continue;
        chart_series line{std::string(now.rows[i].name), me ? "player" : "c" + num(int(i)), {}};
        for (const race_reports& r : s.races) line.values.push_back(points_after(r, key));
        legend += "<li><span class=\"swatch " + line.css_class + "\"></span>" + num(int(i) + 1) +
                  ". " + esc(key) + " <b>" + num(now.rows[i].points) + "</b></li>\n";
        if (me)
            mine = std::move(line);
        else
            lines.push_back(std::move(line));
    }
    if (mine) lines.push_back(std::move(*mine));  // drawn last, on top of the others
    std::string out = "<section id=\"chart\">\n<h2>Season points, race by race</h2>\n";
    out += line_chart(lines, s.last_race, chart_scale::points, "Season points after each race");
    return out + "<ul class=\"legend\">\n" + legend + "</ul>\n</section>\n";
}

std::string player_section(const season_view& s, const std::string& player) {
    std::string out = "<section id=\"player\">\n";
    if (player.empty()) {
        return out +
               "<h2>The player</h2>\n<p class=\"note\">The player's truck could not be read from "
               "the race's entry list, so no one is marked.</p>\n</section>\n";
    }
    out += "<h2>" + esc(player) + ", race by race</h2>\n";
    chart_series start{"Start", "start", {}}, finish{"Finish", "finish", {}};
    std::string rows;
    for (std::size_t i = 0; i < s.races.size(); ++i) {
        const race_reports& r = s.races[i];
        const qual_row* q = find_row(r.qual, player);
        const race_row* res = find_row(r.result, player);
        const stand_row* st = r.stand.found ? find_row(r.stand, player) : nullptr;
        start.values.push_back(res ? std::optional<int>(res->start) : std::nullopt);
        finish.values.push_back(res ? std::optional<int>(res->finish) : std::nullopt);
        rows += "<tr>" + td(num(r.race)) + td(race_place(r), "name");
        rows += td(maybe(q ? std::optional<int>(q->position) : std::nullopt)) +
                td(maybe(res ? std::optional<int>(res->start) : std::nullopt)) +
                td(maybe(res ? std::optional<int>(res->finish) : std::nullopt)) +
                td(maybe(res ? std::optional<int>(res->laps_completed) : std::nullopt)) +
                td(maybe(res ? std::optional<int>(res->laps_led) : std::nullopt)) +
                td(maybe(res ? race_points(s, i, player) : std::nullopt)) +
                td(maybe(st ? std::optional<int>(st->points) : std::nullopt)) +
                td(maybe(st ? std::optional<int>(st->position) : std::nullopt)) + "</tr>\n";
    }
    out += line_chart({start, finish}, s.last_race, chart_scale::positions,
                      "The player's starting and finishing positions");
    out +=
        "<ul class=\"legend\">\n<li><span class=\"swatch start\"></span>Start</li>\n"
        "<li><span class=\"swatch finish\"></span>Finish</li>\n</ul>\n";
    out += "<table class=\"player-races\">\n";
    out += th_row({"Race", "Event", "Qualified", "Started", "Finished", "Laps", "Led", "Points",
                   "Season", "Standing"},
                  "Event");
    return out + "<tbody>\n" + rows + "</tbody>\n</table>\n</section>\n";
}

// The pieces of the races' tables around their cells.
inline constexpr std::string_view cell_open = "<td>";
inline constexpr std::string_view cell_close = "</td>";
inline constexpr std::string_view name_open = "<td class=\"name\">";
inline constexpr std::string_view link_open = "<a href=\"#";
inline constexpr std::string_view link_close = "</a>";
inline constexpr std::string_view you_badge = "<span class=\"you\">you</span>";
inline constexpr std::string_view line_close = "</tr>\n";

// The cells of the races' tables, appended to the page in place: a long season's races are
// most of the page, some tens of thousands of rows, and none of them makes a string of its own.
class race_cells {
  public:
    race_cells(line_writer& w, const std::string& player, const stand_report& now)
        : w_(w), player_(player), now_(now) {}
    void row_open(bool me) { w_.text(me ? "<tr class=\"player\">" : "<tr>"); }
    void number(std::int64_t v) {
        w_.text(cell_open);
        w_.right(v);
        w_.text(cell_close);
    }
    void maybe(std::optional<std::int64_t> v) {
        if (v) return number(*v);
        w_.text(cell_open);
        w_.text("&#8211;");
        w_.text(cell_close);
    }
    // A text the report did not have is an empty view of no bytes at all.
    void text(std::string_view bytes) {
        w_.text(cell_open);
        if (!bytes.empty()) w_.text(web_text::html_view(bytes, scratch_));
        w_.text(cell_close);
    }
    // The name cell, with the player's badge: the name's key, linked to the driver's card (his
    // row in the standings, `card`) when the standings hold him.
    void name(std::string_view key, bool me) { name(key, me, find_row(now_, key)); }
    void name(std::string_view key, bool me, const stand_row* card) {
        w_.text(name_open);
        const std::string_view html = web_text::html_view(key, scratch_);
        if (card != nullptr) {
            w_.text(link_open);
            w_.text(card_id(*card));
            w_.text(link_end);
            w_.text(html);
            w_.text(link_close);
        } else {
            w_.text(html);
        }
        if (me) w_.text(you_badge);
        w_.text(cell_close);
    }
    bool is_player(std::string_view key) const { return !player_.empty() && key == player_; }
    line_writer& out() { return w_; }

  private:
    // The id of a driver's card, made the first time a row links to it: a driver of a long
    // season has a row in dozens of races' tables. The card's key is the key it was found by.
    std::string_view card_id(const stand_row& card) {
        if (ids_.empty()) ids_.resize(now_.rows.size());
        std::string& id = ids_[std::size_t(&card - now_.rows.data())];
        if (id.empty()) {
            id.assign(card_id_prefix);
            web_text::append_id(id, card.key());
        }
        return id;
    }
    line_writer& w_;
    const std::string& player_;
    const stand_report& now_;
    std::string scratch_;
    std::vector<std::string> ids_;  // by the card's row in `now_`
};

void qual_table(const qual_report& q, race_cells& c, std::string_view head_speed,
                std::string_view head_time) {
    line_writer& w = c.out();
    if (!q.found)
        return w.text("<p class=\"note\">No qualifying order report for this race.</p>\n");
    w.text("<table class=\"qualifying\">\n");
    w.text(q.speed_mode ? head_speed : head_time);
    w.text("<tbody>\n");
    for (const qual_row& r : q.rows) {
        const bool me = c.is_player(r.key());
        c.row_open(me);
        c.number(r.position);
        c.name(r.key(), me);
        if (q.speed_mode) c.text(r.speed);
        c.text(r.time);
        w.text(line_close);
    }
    w.text("</tbody>\n</table>\n");
}

// What the page shows of each result row of the season besides the row itself, found once for
// the races' tables and the drivers' cards alike: race k's row j is rows[first[k] + j].
struct result_facts {
    const stand_row* card = nullptr;      // the driver's row in the standings just scored
    const stand_row* standing = nullptr;  // his row in the standings after the race
    std::optional<std::int64_t> points;   // as race_points gives them
};
struct season_facts {
    std::vector<std::size_t> first;
    std::vector<result_facts> rows;
};

season_facts facts_of(const season_view& s) {
    const stand_report& now = s.races.back().stand;
    season_facts out;
    std::size_t rows = 0;
    for (const race_reports& r : s.races) {
        out.first.push_back(rows);
        rows += r.result.rows.size();
    }
    out.rows.reserve(rows);
    for (std::size_t i = 0; i < s.races.size(); ++i) {
        const race_reports& r = s.races[i];
        for (const race_row& row : r.result.rows) {
            const std::string_view key = row.key();
            result_facts& f = out.rows.emplace_back();
            f.card = find_row(now, key);
            f.standing = r.stand.found ? find_row(r.stand, key) : nullptr;
            // points_after of this race and the one before.
            const std::optional<int> after =
                r.stand.found ? std::optional<int>(f.standing ? f.standing->points : 0)
                              : std::nullopt;
            const std::optional<int> before = i == 0 ? 0 : points_after(s.races[i - 1], key);
            if (after && before) f.points = std::int64_t(*after) - std::int64_t(*before);
        }
    }
    return out;
}

// The most laps any row of a race led, as the standings find it for their bonus.
int most_laps_led(const race_report& res) {
    int most = 0;
    for (const race_row& r : res.rows) most = std::max(most, r.laps_led);
    return res.rows.empty() ? 0 : most;
}

// The result in finishing order, with each driver's place in the qualifying order, his points
// (the difference of the standings around the race, so as the standings scored it) and the part
// of them that leading earned.
void result_table(const season_view& s, const season_facts& facts, std::size_t index, race_cells& c,
                  std::string_view head) {
    line_writer& w = c.out();
    const race_reports& race = s.races[index];
    const race_report& res = race.result;
    if (!res.found) return w.text("<p class=\"note\">No race report for this race.</p>\n");
    const int most = most_laps_led(res);
    w.text("<table class=\"result\">\n");
    w.text(head);
    w.text("<tbody>\n");
    const result_facts* f = facts.rows.data() + facts.first[index];
    for (const race_row& r : res.rows) {
        const std::string_view key = r.key();
        const bool me = c.is_player(key);
        const qual_row* q = find_row(race.qual, key);
        c.row_open(me);
        c.number(r.finish);
        c.text(r.number);
        c.name(key, me, f->card);
        c.maybe(q ? std::optional<std::int64_t>(q->position) : std::nullopt);
        c.number(r.start);
        c.number(r.laps_completed);
        c.number(r.laps_led);
        c.maybe(f->points);
        c.number(velt::race_points::bonus(r.laps_led, most));
        w.text(line_close);
        ++f;
    }
    w.text("</tbody>\n</table>\n");
}

// Appended to the page in place.
void races_section(const season_view& s, const season_facts& facts, const std::string& player,
                   std::string& out) {
    const std::string head_speed = th_row({"Pos", "Driver", "Speed", "Time"});
    const std::string head_time = th_row({"Pos", "Driver", "Time"});
    const std::string head_result =
        th_row({"Pos", "#", "Driver", "Qual", "Start", "Laps", "Led", "Points", "Bonus"});
    out += "<section id=\"races\">\n<h2>Races</h2>\n";
    line_writer w(out);
    race_cells c(w, player, s.races.back().stand);
    std::string winner;
    for (std::size_t i = s.races.size(); i-- > 0;) {
        const race_reports& r = s.races[i];
        w.text("<details id=\"race-");
        w.right(r.race);
        w.text(i + 1 == s.races.size() ? "\" open>\n<summary>" : "\">\n<summary>");
        w.text(race_title(r));
        if (r.result.found && !r.result.rows.empty()) {
            w.text(" <span>&#8211; won by ");
            w.text(web_text::html_view(name_key_view(r.result.rows.front().name), winner));
            w.text("</span>");
        }
        w.text("</summary>\n<div class=\"pair\">\n<div>\n<h3>Qualifying</h3>\n");
        qual_table(r.qual, c, head_speed, head_time);
        w.text("</div>\n<div>\n<h3>Result</h3>\n");
        result_table(s, facts, i, c, head_result);
        w.text("</div>\n</div>\n</details>\n");
    }
    w.out();
    out += "</section>\n";
}

// The pieces of a card's row, and the most characters a row takes (five numbers or dashes).
inline constexpr std::string_view card_row_open = "<tr><td>";
inline constexpr std::string_view card_row_close = "</td></tr>\n";
inline constexpr std::string_view dash = "&#8211;";
inline constexpr std::size_t card_numbers = 5;
inline constexpr std::size_t card_row_most_chars =
    card_row_open.size() + (card_numbers - 1) * next_cell.size() + card_row_close.size() +
    card_numbers * row_writer::number_chars;

// Where a driver raced: a race of the season and his row in its result.
struct start_at {
    std::uint32_t race = 0, row = 0;
};

// Every result row of the season that has a card, grouped by driver in standings order and by
// race within each: driver k's are starts[first[k]] to starts[first[k + 1] - 1]. One look-up by
// name per row of a result, whatever the season's length.
struct season_starts {
    std::vector<std::uint32_t> first;
    std::vector<start_at> starts;
};

season_starts starts_by_driver(const season_view& s, const season_facts& facts) {
    const stand_report& now = s.races.back().stand;
    season_starts out;
    out.first.assign(now.rows.size() + 1, 0);
    std::vector<std::uint32_t> card_of;  // each result row's driver in `now`, or none
    card_of.reserve(facts.rows.size());
    constexpr std::uint32_t none = ~std::uint32_t(0);
    for (const result_facts& f : facts.rows) {
        const stand_row* at = f.card;
        card_of.push_back(at ? std::uint32_t(at - now.rows.data()) : none);
        if (at) ++out.first[std::size_t(at - now.rows.data()) + 1];
    }
    for (std::size_t k = 1; k < out.first.size(); ++k) out.first[k] += out.first[k - 1];
    out.starts.resize(out.first.back());
    std::vector<std::uint32_t> next(out.first.begin(), out.first.end() - 1);
    std::size_t i = 0;
    for (std::size_t race = 0; race < s.races.size(); ++race)
        for (std::size_t row = 0; row < s.races[race].result.rows.size(); ++row, ++i)
            if (card_of[i] != none)
                out.starts[next[card_of[i]]++] = {std::uint32_t(race), std::uint32_t(row)};
    return out;
}

inline constexpr std::string_view drivers_head =
    "<section id=\"drivers\">\n<h2>Drivers</h2>\n<p class=\"note\">A driver's name in the "
    "standings or in a race's result opens his card here: his start, finish, points and "
    "standing after each race he ran.</p>\n";

// A card for each driver of the standings, in their order: his race by race start, finish,
// points and standing after the race. Only the card a link leads to is shown (:target), so that
// a season of a thousand drivers reads as one of ten. The cards of the drivers in [from, to) of
// the standings are appended to the page in place: a long season's cards come in parts, the
// first (`first_part`) with the section's head.
void drivers_cards(const season_view& s, const season_facts& facts, const season_starts& all,
                   const std::string& player, std::size_t from_driver, std::size_t to_driver,
                   bool first_part, std::string& out) {
    const stand_report& now = s.races.back().stand;
    if (first_part) out += drivers_head;
    out.reserve(out.size() + (to_driver - from_driver) * card_chars +
                (all.first[to_driver] - all.first[from_driver]) * card_row_chars);
    line_writer w(out);
    std::string id, name_html;
    for (std::size_t k = from_driver; k < to_driver; ++k) {
        const stand_row& d = now.rows[k];
        const std::string_view key = d.key();
        // A name that stands twice in the standings (a report edited by hand) is one driver,
        // with one card: the first row's, which every link to the name leads to.
        const stand_row* first = find_row(now, key);
        if (first != nullptr && first != &d) continue;
        const bool me = !player.empty() && key == player;
        id.assign(card_id_prefix);
        web_text::append_id(id, key);
        w.text("<div class=\"cd\" id=\"");
        w.text(id);
        w.text("\">\n<h3>");
        w.right(d.position);
        w.text(". ");
        w.text(web_text::html_view(key, name_html));
        if (me) w.text("<span class=\"you\">you</span>");
        w.text("<small>#");
        w.text(web_text::html_view(d.number, name_html));
        w.text(" &#183; ");
        w.right(d.points);
        w.text(" points</small></h3>\n");
        const std::uint32_t from = all.first[k], to = all.first[k + 1];
        if (from == to) {
            w.text("<p class=\"note\">No race report of races 1 to ");
            w.right(s.last_race);
            w.text(" has this driver in its result.</p>\n");
        } else {
            w.text(
                "<table class=\"cr\">\n<thead><tr><th>Race</th><th>Started</th><th>Finished</th>"
                "<th>Points</th><th>Standing</th></tr></thead>\n<tbody>\n");
            for (std::uint32_t i = from; i < to; ++i) {
                const start_at at = all.starts[i];
                const race_reports& r = s.races[at.race];
                const race_row& row = r.result.rows[at.row];
                const result_facts& f = facts.rows[facts.first[at.race] + at.row];
                const std::optional<std::int64_t> points = f.points;
                const stand_row* standing = f.standing;
                w.row(card_row_most_chars, [&](row_writer& rw) {
                    rw.text(card_row_open);
                    rw.right(r.race);
                    rw.text(next_cell);
                    rw.right(row.start);
                    rw.text(next_cell);
                    rw.right(row.finish);
                    rw.text(next_cell);
                    if (points)
                        rw.right(*points);
                    else
                        rw.text(dash);
                    rw.text(next_cell);
                    if (standing)
                        rw.right(standing->position);
                    else
                        rw.text(dash);
                    rw.text(card_row_close);
                });
            }
            w.text("</tbody>\n</table>\n");
        }
        w.text("<p class=\"note\"><a href=\"#standings\">Back to the standings</a></p>\n</div>\n");
    }
    w.out();
}

// Links to the pages of the seasons archived below the util folder.
std::string archive_section(const season_view& s) {
    if (s.archived.empty()) return {};
    std::string out = "<section id=\"earlier\">\n<h2>Earlier seasons</h2>\n<ul>\n";
    for (int k : s.archived)
        out +=
            "<li><a href=\"seasons/" + num(k) + "/season.html\">Season " + num(k) + "</a></li>\n";
    return out + "</ul>\n</section>\n";
}

std::string palette_style() {
    std::string out;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        std::string c = "c" + num(int(i)), colour(palette[i]);
        out += ".series." + c + " path{stroke:" + colour + "}.series." + c +
               " circle{fill:" + colour + "}span.swatch." + c + "{background:" + colour + "}\n";
    }
    return out;
}

// The page's parts, each appended to a text of its own or all to one. The head: everything up
// to the races' tables.
void page_head(const season_view& s, const std::string& player, std::string& out) {
    const race_reports& last = s.races.back();
    out.reserve(out.size() + page_head_chars + last.stand.rows.size() * standings_row_chars);
    out +=
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out += "<title>Season after race " + num(s.last_race) + " &#8211; Veltora</title>\n";
    out += "<style>\n" + std::string(style) + palette_style() + "</style>\n</head>\n<body>\n";
    out += "<header>\n<h1>Season standings after race " + num(s.last_race) + "</h1>\n<p>" +
           race_title(last);
    if (!player.empty()) out += " &#183; Player: " + esc(player);
    out +=
        "</p>\n<nav><a href=\"#standings\">Standings</a><a href=\"#races\">Races</a>"
        "<a href=\"#drivers\">Drivers</a><a href=\"career.html\">Careers</a></nav>\n"
        "</header>\n<main>\n";
    standings_section(s, player, out);
    out += chart_section(s, player);
    out += player_section(s, player);
}

// After the last card.
void page_tail(const season_view& s, std::string& out) {
    out += "</section>\n";
    out += archive_section(s);
    out += "</main>\n<footer>Made by Veltora from the reports of races 1 to " + num(s.last_race) +
           " in the util folder.</footer>\n</body>\n</html>\n";
}

}  // namespace

std::vector<std::string> season_html_pieces(const season_view& s, std::size_t pieces) {
    if (s.races.empty()) return {std::string()};  // no race scored: nothing to show
    const std::string player = name_key(s.player);
    if (pieces <= 1) {
        std::vector<std::string> out(1);
        std::string& page = out.front();
        page.reserve(page_head_chars + s.races.size() * race_chars +
                     s.races.back().stand.rows.size() * standings_row_chars);
        page_head(s, player, page);
        const season_facts facts = facts_of(s);
        races_section(s, facts, player, page);
        const season_starts all = starts_by_driver(s, facts);
        drivers_cards(s, facts, all, player, 0, s.races.back().stand.rows.size(), true, page);
        page_tail(s, page);
        return out;
    }
    // The head, the races' tables and each part of the cards on threads of their own; this one
    // finds what the tables and the cards share and makes the first part of the cards.
    const std::size_t parts = std::max<std::size_t>(pieces, 3) - 2;  // of the cards
    const std::size_t n = s.races.back().stand.rows.size();
    background<std::string> head(
        [&s, &player] {
            std::string out;
            page_head(s, player, out);
            return out;
        },
        true);
    const season_facts facts = facts_of(s);
    background<std::string> races(
        [&s, &facts, &player] {
            std::string out;
            out.reserve(s.races.size() * race_chars);
            races_section(s, facts, player, out);
            return out;
        },
        true);
    const season_starts all = starts_by_driver(s, facts);
    const auto cards = [&s, &facts, &all, &player, n, parts](std::size_t k) {
        std::string out;
        drivers_cards(s, facts, all, player, n * k / parts, n * (k + 1) / parts, k == 0, out);
        if (k + 1 == parts) page_tail(s, out);
        return out;
    };
    std::vector<background<std::string>> made;
    made.reserve(parts);
    for (std::size_t k = 1; k < parts; ++k)
        made.emplace_back([&cards, k] { return cards(k); }, true);
    std::string first = cards(0);
    std::vector<std::string> out;
    out.reserve(parts + 2);
    out.push_back(head.get());
    out.push_back(races.get());
    out.push_back(std::move(first));
    for (background<std::string>& m : made) out.push_back(m.get());
    return out;
}

std::string season_html(const season_view& s) {
    return std::move(season_html_pieces(s, 1).front());
}

}  // namespace velt::season
