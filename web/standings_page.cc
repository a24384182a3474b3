/*
 * Builds the whole standings page as one HTML string with its style inside, so it needs no other
 * file to be shown. format_standings_page writes the head and then calls one function per section,
 * in the order of the page; each appends to the same string and closes what it opened. Names,
 * titles and other texts from PageData go through append_html on the way. The long tables stop at
 * kPageRows rows and point to the JSON for the rest, and data.locked decides whether anything
 * about the picks is shown.
 */
#include "web/standings_page.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "web/web_text.h"

namespace pool::web {
namespace {

// The class names here have to match those written by the functions below. The colours are
// variables, so the dark scheme only sets new values for them; --swatch is not set here but by
// each item of the chart's legend.
constexpr std::string_view kStyle = R"(
:root{color-scheme:light dark;--ink:#1d2330;--paper:#f7f5ef;--rule:#cfc8b8;--head:#24406b;--soft:#e9e4d6}
@media (prefers-color-scheme:dark){:root{--ink:#e8e6df;--paper:#16191f;--rule:#3a3f4a;--head:#9cc0f5;--soft:#232833}}
*{box-sizing:border-box}
body{margin:0;font:16px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,sans-serif;color:var(--ink);background:var(--paper)}
header,main,footer{max-width:76rem;margin:0 auto;padding:0 .75rem}
header{padding-top:1rem}
h1{font-size:1.5rem;margin:.25rem 0;color:var(--head)}
h2{font-size:1.15rem;margin:1.25rem 0 .5rem;color:var(--head);border-bottom:2px solid var(--rule)}
p{margin:.35rem 0}
.lock{font-weight:600}
.wide{display:grid;grid-template-columns:minmax(0,1fr);gap:0 1.5rem}
@media (min-width:60rem){.wide{grid-template-columns:minmax(0,1fr) minmax(0,1fr)}}
.scroll{overflow-x:auto;-webkit-overflow-scrolling:touch}
table{border-collapse:collapse;width:100%;font-variant-numeric:tabular-nums}
caption{text-align:left;font-size:.9rem;padding:.2rem 0}
th,td{padding:.25rem .45rem;border-bottom:1px solid var(--rule);text-align:right;white-space:nowrap}
th{background:var(--soft);font-size:.85rem;white-space:normal}
.record{font-size:.85em;opacity:.8}
th.name,td.name,td.team,th.team{text-align:left}
tbody tr:nth-child(even){background:color-mix(in srgb,var(--soft) 45%,transparent)}
table.grid td,table.grid th{text-align:center;padding:.2rem .3rem}
table.grid td.name,table.grid th.name{text-align:left;position:sticky;left:0;background:var(--paper)}
table.grid tr.share td{font-size:.75rem;white-space:normal}
.note{font-size:.9rem;font-style:italic}
figure{margin:0}
svg{width:100%;height:auto;max-width:48rem;display:block}
svg .axis{stroke:var(--rule);stroke-width:1}
svg text{fill:var(--ink);font-size:12px}
svg polyline{fill:none;stroke-width:2.5}
ol.legend{display:flex;flex-wrap:wrap;gap:.2rem 1rem;padding:0;margin:.5rem 0;list-style:none;font-size:.9rem}
ol.legend li::before{content:"";display:inline-block;width:1.2em;height:.3em;margin-right:.35em;vertical-align:middle;background:var(--swatch)}
footer{font-size:.8rem;padding:1.5rem .75rem}
@media (max-width:40rem){body{font-size:14px}table{font-size:13px}th,td{padding:.2rem .25rem}h1{font-size:1.3rem}.record{display:block}}
)";

// One colour a leader, told apart on light and dark paper.
constexpr std::array<std::string_view, 10> kLineColours = {
    "#d1495b", "#00798c", "#edae49", "#3f88c5", "#8a5a44",
    "#66a182", "#9b5de5", "#f15bb5", "#6c757d", "#2e4057"};

// Only the middle text goes through append_html; open and close are written as they stand, so they
// have to be fixed markup. The open part may stop inside an attribute, as the links do with href,
// when close ends it.
void tag(std::string& out, std::string_view open, std::string_view utf8, std::string_view close) {
  out += open;
  append_html(out, utf8);
  out += close;
}

std::string count_text(std::size_t n) {
  std::string digits = std::to_string(n);
  // Goes from the right in threes, so a comma put in does not move the places still to come:
  // 1234567 becomes 1234,567 at 4 and 1,234,567 at 1. The count is signed because a short number
  // starts at 0 or below, which ends the loop at once.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

// The note under a table cut to kPageRows rows.
void cut_note(std::string& out, std::size_t shown, std::size_t all, std::string_view what,
              const std::string& json_name) {
  // A table shown whole gets no note.
  if (shown >= all) return;
  out += "<p class=\"note\">The first " + count_text(shown) + " of " + count_text(all) + " ";
  out += what;
  // An empty json_name means there is no JSON to link to, so the sentence ends after the count.
  if (json_name.empty()) {
    out += ".</p>\n";
  } else {
    out += "; ";
    tag(out, "<a href=\"", json_name, "\">");
    append_html(out, json_name);
    out += "</a> holds them all.</p>\n";
  }
}

// The class is written as it stands and only the text goes through append_html, so css_class has
// to be a fixed word.
void cell(std::string& out, std::string_view css_class, std::string_view utf8) {
  out += "<td class=\"";
  out += css_class;
  out += "\">";
  append_html(out, utf8);
  out += "</td>";
}

// "$ 1190" as "$1190": the bulletin's blanks keep its column, which the
// table keeps itself.
std::string money_text(std::string_view text) {
  std::string out(text);
  if (out.starts_with('$')) {
    // The search starts after the $, and what lies between it and the first character that is not
    // a blank is erased. With no blanks, as in "$1190", that is nothing; with blanks alone after
    // the $ the text is left as it is.
    const std::size_t digits = out.find_first_not_of(' ', 1);
    if (digits != std::string::npos) out.erase(1, digits - 1);
  }
  return out;
}

void points_table(std::string& out, const PageData& data, const std::string& json_name) {
  out += "<section id=\"points\">\n";
  // A fixed heading stands in when there is no title, so the section never has an empty one.
  tag(out, "<h2>", data.points_title.empty() ? "Current Player Standings" : data.points_title,
      "</h2>\n");
  if (data.points.empty()) {
    out += "<p>No scores yet.</p>\n";
  } else {
    out +=
        "<div class=\"scroll\"><table>\n<thead><tr><th class=\"name\" scope=\"col\">Name</th>"
        "<th scope=\"col\">Played</th><th scope=\"col\">Winning %</th>"
        "<th scope=\"col\">Last Week</th><th scope=\"col\">Points</th></tr></thead>\n"
        "<tbody>\n";
    const std::size_t shown = std::min(data.points.size(), kPageRows);
    for (std::size_t i = 0; i < shown; ++i) {
      const PointsRow& row = data.points[i];
      out += "<tr>";
      cell(out, "name", row.name);
      cell(out, "games", row.games.text);
      // A player without a percent gets an empty cell and not a lone % sign.
      cell(out, "percent", row.percent.empty() ? "" : row.percent + "%");
      // The page shows a figure's text and never its number, so a figure that is not a whole
      // number needs no case of its own here.
      cell(out, "week", row.week.text);
      cell(out, "total", row.total.text);
      out += "</tr>\n";
    }
    out += "</tbody></table></div>\n";
    cut_note(out, shown, data.points.size(), "players are shown", json_name);
  }
  out += "</section>\n";
}

void cash_table(std::string& out, const PageData& data, const std::string& json_name) {
  out += "<section id=\"cash\">\n";
  tag(out, "<h2>", data.cash_title.empty() ? "Top Cash Money Winners" : data.cash_title, "</h2>\n");
  if (data.cash.empty()) {
    out += "<p>No money won yet.</p>\n";
  } else {
    out +=
        "<div class=\"scroll\"><table>\n<thead><tr><th class=\"name\" scope=\"col\">Name</th>"
        "<th scope=\"col\">Played</th><th scope=\"col\">Winning %</th>"
        "<th scope=\"col\" title=\"Won last week\">Won</th>"
        "<th scope=\"col\" title=\"Lost last week\">Lost</th>"
        "<th scope=\"col\">Money</th></tr></thead>\n<tbody>\n";
    // The cash list has its own length, so it is cut, and its note written, apart from the points
    // table.
    const std::size_t shown = std::min(data.cash.size(), kPageRows);
    for (std::size_t i = 0; i < shown; ++i) {
      const CashRow& row = data.cash[i];
      out += "<tr>";
      cell(out, "name", row.name);
      cell(out, "games", row.games.text);
      cell(out, "percent", row.percent.empty() ? "" : row.percent + "%");
      cell(out, "won", row.won.text);
      cell(out, "lost", row.lost.text);
      cell(out, "money", money_text(row.money.text));
      out += "</tr>\n";
    }
    out += "</tbody></table></div>\n";
    cut_note(out, shown, data.cash.size(), "players are shown", json_name);
  }
  out += "</section>\n";
}

std::string share_text(int picks, int of) {
  // With no picks in yet there is nothing to divide by, so each share is 0%.
  if (of <= 0) return "0%";
  // Adding half the divisor rounds to the nearest whole percent: 2 of 3 gives (200 + 1) / 3 = 67,
  // where plain division gives 66. Each share is rounded by itself, so three shares need not add
  // up to 100: 1 of 3 for each gives 33 three times.
  return std::to_string((picks * 100 + of / 2) / of) + "%";
}

void games_table(std::string& out, const PageData& data) {
  out += "<section id=\"games\">\n<h2>This Week's Games</h2>\n";
  // This way out closes the section itself, as the closing tag at the end is not reached.
  if (data.games.empty()) {
    out += "<p>No games this week.</p>\n</section>\n";
    return;
  }
  tag(out, "<p class=\"lock\">Picking locks ", data.lock_text, ".</p>\n");
  out +=
      "<div class=\"scroll\"><table>\n<thead><tr><th scope=\"col\">Game</th>"
      "<th class=\"team\" scope=\"col\">Visitor</th><th class=\"team\" scope=\"col\">Home</th>";
  // These three headings and the three share cells in each row below hang on the same flag; change
  // one and the columns no longer line up.
  if (data.locked) {
    out +=
        "<th scope=\"col\">Picked V</th><th scope=\"col\">Picked H</th>"
        "<th scope=\"col\">Picked T</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
  for (const Game& game : data.games) {
    out += "<tr><td class=\"letter\">";
    out.push_back(game.letter);
    out += "</td>";
    // The loop goes over pointers to the two names, so comparing addresses tells the visitor from
    // the home team even if both texts were the same.
    for (const auto* team : {&game.visitor, &game.home}) {
      out += "<td class=\"team\">";
      append_html(out, *team);
      out += " <span class=\"record\">";
      append_html(out, team == &game.visitor ? game.visitor_record : game.home_record);
      out += "</span></td>";
    }
    if (data.locked) {
      // The shares are of the players who have picked, so those without picks do not lower them.
      cell(out, "share", share_text(game.visitor_picks, data.players_with_picks));
      cell(out, "share", share_text(game.home_picks, data.players_with_picks));
      cell(out, "share", share_text(game.tie_picks, data.players_with_picks));
    }
    out += "</tr>\n";
  }
  out += "</tbody></table></div>\n";
  if (!data.locked) {
    out += "<p class=\"note\">Everyone's picks show here once picking is locked.</p>\n";
  }
  out += "</section>\n";
}

void picks_grid(std::string& out, const PageData& data, const std::string& json_name) {
  // Before the lock the section is left out whole, heading and all; the note under the games tells
  // the reader when the picks will show.
  if (!data.locked || data.games.empty()) return;
  out += "<section id=\"picks\">\n<h2>Everyone's Picks</h2>\n";
  out +=
      "<p>V the visitor, H the home team, T a tie, . no pick; the last figures are the "
      "guesses of the last game's total points and home score. " +
      count_text(static_cast<std::size_t>(data.players_with_picks)) +
      (data.players_with_picks == 1 ? " player has" : " players have") + " picked.</p>\n";
  out +=
      "<div class=\"scroll\"><table class=\"grid\">\n<thead><tr><th class=\"name\" "
      "scope=\"col\">Name</th>";
  for (const Game& game : data.games) {
    out += "<th scope=\"col\" title=\"";
    // The column is headed by the game's letter alone, so the two teams go into the title, shown
    // when the pointer rests on it.
    append_html(out, game.visitor + " at " + game.home);
    out += "\">";
    out.push_back(game.letter);
    out += "</th>";
  }
  out += "<th scope=\"col\">Total</th><th scope=\"col\">Home</th></tr></thead>\n<tbody>\n";
  const std::size_t shown = std::min(data.picks.size(), kPageRows);
  for (std::size_t i = 0; i < shown; ++i) {
    const PlayerPicks& row = data.picks[i];
    out += "<tr>";
    cell(out, "name", row.name);
    // One cell for each character, so the columns line up only while picks holds one character per
    // game, in the order of data.games.
    for (char pick : row.picks) {
      out += "<td class=\"pick\">";
      out.push_back(pick);
      out += "</td>";
    }
    cell(out, "guess", std::to_string(row.total_guess));
    cell(out, "guess", std::to_string(row.home_guess));
    out += "</tr>\n";
  }
  out += "</tbody>\n<tfoot><tr class=\"share\"><th class=\"name\" scope=\"row\">Share V/H/T</th>";
  for (const Game& game : data.games) {
    // The shares come from the counts kept in each game, not from the rows above, so they stay the
    // same when the table is cut to kPageRows.
    cell(out, "share",
         share_text(game.visitor_picks, data.players_with_picks) + " " +
             share_text(game.home_picks, data.players_with_picks) + " " +
             share_text(game.tie_picks, data.players_with_picks));
  }
  // The two empty cells stand under the guesses, Total and Home, which have no share.
  out += "<td></td><td></td></tr></tfoot></table></div>\n";
  cut_note(out, shown, data.picks.size(), "players' picks are shown, in roster order", json_name);
  out += "</section>\n";
}

void last_week(std::string& out, const PageData& data) {
  out += "<section id=\"last-week\">\n";
  if (!data.last_week) {
    out += "<h2>Last Week</h2>\n<p>No results the 1st week.</p>\n</section>\n";
    return;
  }
  const LastWeek& last = *data.last_week;
  out += "<h2>Last Week: Week " + std::to_string(last.week) + "</h2>\n";
  tag(out, "<p class=\"winner\">Winner: <strong>", last.winner, "</strong>");
  // NO ONE is matched exactly and gets no score: the line then reads "Winner: NO ONE." and
  // otherwise goes on with the points before the full stop.
  if (last.winner != "NO ONE") tag(out, " with ", last.score, " points");
  out += ".</p>\n<ul class=\"results\">\n";
  for (const std::string& result : last.results) tag(out, "<li>", result, "</li>\n");
  out += "</ul>\n";
  if (!last.total.empty()) tag(out, "<p>", last.total, "</p>\n");
  out += "</section>\n";
}

void chart(std::string& out, const PageData& data) {
  out += "<section id=\"chart\">\n<h2>The Leaders Week by Week</h2>\n";
  const ChartData& c = data.chart;
  // The error is looked at first, since a chart with an error has no weeks either and would
  // otherwise be shown as a season not yet begun.
  if (!c.error.empty()) {
    tag(out, "<p class=\"note\">No chart: ", c.error, "</p>\n</section>\n");
    return;
  }
  // From here on there is at least one week and one leader, which the division by n - 1 and the
  // last figure in the legend rely on.
  if (c.weeks.empty() || c.leaders.empty()) {
    out += "<p>No week has been scored this season yet.</p>\n</section>\n";
    return;
  }
  constexpr int kWidth = 640;
  constexpr int kHeight = 320;
  constexpr int kLeft = 44;
  constexpr int kRight = 16;
  constexpr int kTop = 14;
  constexpr int kBottom = 34;
  // Starts at 1 and not 0 because y_of divides by it: when all the leaders have 0 points the lines
  // just lie on the bottom axis.
  std::int64_t top = 1;
  for (const ChartLeader& leader : c.leaders) {
    for (std::int64_t points : leader.season_points) top = std::max(top, points);
  }
  const int plot_w = kWidth - kLeft - kRight;
  const int plot_h = kHeight - kTop - kBottom;
  const std::size_t n = c.weeks.size();
  // Spreads the weeks evenly over the plot, 640 - 44 - 16 = 580 wide: three weeks fall at 44, 334
  // and 624. A single week goes to the middle, 334, as n - 1 would be 0.
  auto x_of = [&](std::size_t w) {
    return n == 1 ? kLeft + plot_w / 2
                  : kLeft + static_cast<int>(static_cast<std::int64_t>(w) * plot_w /
                                             static_cast<std::int64_t>(n - 1));
  };
  // SVG counts y downwards, so the height of the points is taken off the bottom of the plot, 14 +
  // 272 = 286. With top 10, 5 points give 286 - 136 = 150 and 10 give 14. A total below 0 is drawn
  // on the bottom axis, so it does not run into the week numbers.
  auto y_of = [&](std::int64_t points) {
    const std::int64_t clamped = std::max<std::int64_t>(points, 0);
    return kTop + plot_h - static_cast<int>(clamped * plot_h / top);
  };
  out += "<figure>\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
         std::to_string(kWidth) + " " + std::to_string(kHeight) +
         "\" role=\"img\" aria-label=\"Season points of the top ten by week\">\n";
  // Axes, the weeks along the bottom and three figures up the side.
  out += "<line class=\"axis\" x1=\"" + std::to_string(kLeft) + "\" y1=\"" +
         std::to_string(kTop + plot_h) + "\" x2=\"" + std::to_string(kWidth - kRight) + "\" y2=\"" +
         std::to_string(kTop + plot_h) + "\"/>\n";
  // The middle figure is a whole number, and its line is drawn where that number lies: for top 15
  // it is 7, a little below half the height.
  for (const std::int64_t mark : {std::int64_t{0}, top / 2, top}) {
    const int y = y_of(mark);
    out += "<line class=\"axis\" x1=\"" + std::to_string(kLeft) + "\" y1=\"" + std::to_string(y) +
           "\" x2=\"" + std::to_string(kWidth - kRight) + "\" y2=\"" + std::to_string(y) +
           "\"/><text x=\"" + std::to_string(kLeft - 6) + "\" y=\"" + std::to_string(y + 4) +
           "\" text-anchor=\"end\">" + std::to_string(mark) + "</text>\n";
  }
  // Rounds n / 17 up, so at most 17 week numbers are written and they do not crowd: 17 weeks show
  // all, 18 show every second one, 35 every third. The lines still have a point for each week.
  const std::size_t step = n <= 17 ? 1 : (n + 16) / 17;
  for (std::size_t w = 0; w < n; w += step) {
    out += "<text x=\"" + std::to_string(x_of(w)) + "\" y=\"" + std::to_string(kHeight - 14) +
           "\" text-anchor=\"middle\">" + std::to_string(c.weeks[w]) + "</text>\n";
  }
  out += "<text x=\"" + std::to_string(kLeft + plot_w / 2) + "\" y=\"" +
         std::to_string(kHeight - 1) + "\" text-anchor=\"middle\">Week</text>\n";
  for (std::size_t i = 0; i < c.leaders.size(); ++i) {
    const ChartLeader& leader = c.leaders[i];
    out += "<polyline class=\"leader\" stroke=\"";
    // The legend below takes its colour by the same index, which is what ties a name to its line.
    // The remainder keeps the index inside the ten colours.
    out += kLineColours[i % kLineColours.size()];
    out += "\" data-name=\"";
    append_html(out, leader.name);
    out += "\" points=\"";
    for (std::size_t w = 0; w < leader.season_points.size(); ++w) {
      if (w > 0) out.push_back(' ');
      // The point's index is also its week's, so season_points has to be as long as weeks, as
      // make_chart makes it.
      out += std::to_string(x_of(w)) + "," + std::to_string(y_of(leader.season_points[w]));
    }
    out += "\"><title>";
    append_html(out, leader.name);
    out += "</title></polyline>\n";
  }
  out += "</svg>\n<figcaption><ol class=\"legend\">\n";
  for (std::size_t i = 0; i < c.leaders.size(); ++i) {
    const ChartLeader& leader = c.leaders[i];
    out += "<li style=\"--swatch:";
    out += kLineColours[i % kLineColours.size()];
    out += "\">";
    append_html(out, leader.name);
    // The points are running sums, so the last one is the season's total so far. It exists because
    // make_chart gives each leader an entry per week and a chart without weeks has returned above.
    out += " (" + std::to_string(leader.season_points.back()) + ")</li>\n";
  }
  out += "</ol></figcaption>\n</figure>\n</section>\n";
}

void hall_of_fame(std::string& out, const PageData& data) {
  // With both lists empty the section is left out; with only one empty, the loop passes over that
  // table.
  if (data.hall_points.empty() && data.hall_cash.empty()) return;
  out += "<section id=\"hall-of-fame\">\n<h2>Hall of Fame</h2>\n<div class=\"wide\">\n";
  // The lists are held by pointer, so they are not copied. The texts become plain character
  // pointers, which gives both tuples the same type, as a braced list in a for loop needs.
  for (const auto& [entries, heading, figure] :
       {std::tuple{&data.hall_points, "High Season Game Winners", "Points"},
        std::tuple{&data.hall_cash, "High Cash Money Winners", "Won"}}) {
    if (entries->empty()) continue;
    out += "<div class=\"scroll\"><table>\n<caption>";
    out += heading;
    out +=
        "</caption>\n<thead><tr><th scope=\"col\">Place</th><th class=\"name\" "
        "scope=\"col\">Name</th><th scope=\"col\">";
    out += figure;
    out += "</th></tr></thead>\n<tbody>\n";
    for (std::size_t i = 0; i < entries->size(); ++i) {
      out += "<tr><td>" + std::to_string(i + 1) + "</td>";
      cell(out, "name", (*entries)[i].name);
      // The heading also decides whether a $ goes before the figure, so a new wording for "Won"
      // has to be changed here too. It is made a string first because comparing two character
      // pointers would compare addresses, not texts.
      cell(out, "figure",
           std::string(figure) == "Won" ? "$" + (*entries)[i].figure : (*entries)[i].figure);
      out += "</tr>\n";
    }
    out += "</tbody></table></div>\n";
  }
  out += "</div>\n</section>\n";
}

}  // namespace

// json_name is used as it is given for the links and their text. When it is empty the page has no
// link at all: the notes under cut tables and the footer leave it out.
std::string format_standings_page(const PageData& data, const std::string& json_name) {
  std::string out;
  out.reserve(64 * 1024);
  out +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  tag(out, "<title>", data.board + " Pool: Week " + std::to_string(data.week), "</title>\n");
  out += "<style>";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n<header>\n";
  tag(out, "<h1>", data.board + " Pool", "</h1>\n");
  if (data.season_over) {
    out += "<p>The season is over.</p>\n";
  } else {
    out += "<p>Week " + std::to_string(data.week) + ". Picking is ";
    out += data.locked ? "locked." : "open.";
    out += "</p>\n";
  }
  // A wide block sets its two sections side by side on a broad screen and one below the other on a
  // narrow one. The games and the picks stand outside of it and get the full width.
  out += "</header>\n<main>\n<div class=\"wide\">\n";
  points_table(out, data, json_name);
  cash_table(out, data, json_name);
  out += "</div>\n";
  games_table(out, data);
  picks_grid(out, data, json_name);
  // The second pair, last week's results beside the chart; each of the two writes its section even
  // when it has nothing to show, so neither half is left empty.
  out += "<div class=\"wide\">\n";
  last_week(out, data);
  chart(out, data);
  out += "</div>\n";
  hall_of_fame(out, data);
  out += "</main>\n<footer>";
  if (!json_name.empty()) {
    out += "The same figures as JSON: ";
    tag(out, "<a href=\"", json_name, "\">");
    append_html(out, json_name);
    out += "</a>. ";
  }
  out += "Written by poolbull after the door's weekly run.</footer>\n</body>\n</html>\n";
  return out;
}

}  // namespace pool::web
