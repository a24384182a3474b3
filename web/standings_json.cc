/*
 * Writes the page's figures as one JSON object, appended piece by piece to a single string. The
 * small helpers write a key, a string, a number or a figure, and array and row take callbacks, so
 * a table is an array call whose items call row. No helper writes a comma after itself: the caller
 * puts one between two fields, and array puts them between items. Who picked what is written as
 * null until picking is locked, with the key still there.
 */
#include "web/standings_json.h"

#include <charconv>

#include "web/web_text.h"

namespace pool::web {
namespace {

// Leaves the object waiting for a value, so the caller has to write exactly one right after it.
void key(std::string& out, std::string_view name) {
  append_json_string(out, name);
  out.push_back(':');
}

void text(std::string& out, std::string_view name, std::string_view value) {
  key(out, name);
  append_json_string(out, value);
}

// The longest 64-bit number takes 20 characters with its sign, so the 24 are enough and to_chars
// cannot fail here. It writes no closing zero, so its end pointer marks where the digits stop.
void number(std::string& out, std::string_view name, std::int64_t value) {
  key(out, name);
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// A figure of a ranking: its number, or the text the bulletin shows when it
// is not a whole number.
void figure(std::string& out, std::string_view name, const Figure& value) {
  // This asks whether there is a number, not whether it is zero: a 0 is still written as a number.
  // A reader of the JSON has to accept both a number and a string for such a field.
  if (value.number) {
    number(out, name, *value.number);
  } else {
    text(out, name, value.text);
  }
}

// A JSON array: each item written by write_item, commas between them.
template <typename Items, typename Write>
void array(std::string& out, const Items& items, Write write_item) {
  // The comma goes before each item but the first, so an empty list gives [] and no comma is left
  // at the end. The index is handed on for the rows that need their place.
  out.push_back('[');
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.push_back(',');
    write_item(items[i], i);
  }
  out.push_back(']');
}

// One row of a table: an object on a line of its own.
template <typename Write>
void row(std::string& out, Write write_fields) {
  out += "\n{";
  write_fields();
  out.push_back('}');
}

// The columns both rankings begin with: place (from 1), name, games and
// percent.
void ranked(std::string& out, std::size_t i, std::string_view name, const Figure& games,
            std::string_view percent) {
  // The place is the position in the list, so two players with equal figures still get different
  // places.
  number(out, "place", static_cast<std::int64_t>(i + 1));
  out.push_back(',');
  text(out, "name", name);
  out.push_back(',');
  figure(out, "games", games);
  out.push_back(',');
  text(out, "percent", percent);
}

// Writes every row, where the page stops at kPageRows; the page's note that this JSON holds them
// all depends on it.
void points_rows(std::string& out, const PageData& data) {
  key(out, "points");
  array(out, data.points, [&](const PointsRow& points, std::size_t i) {
    row(out, [&] {
      ranked(out, i, points.name, points.games, points.percent);
      out.push_back(',');
      figure(out, "week", points.week);
      out.push_back(',');
      figure(out, "total", points.total);
    });
  });
}

void cash_rows(std::string& out, const PageData& data) {
  key(out, "cash");
  array(out, data.cash, [&](const CashRow& cash, std::size_t i) {
    row(out, [&] {
      ranked(out, i, cash.name, cash.games, cash.percent);
      out.push_back(',');
      figure(out, "won", cash.won);
      out.push_back(',');
      figure(out, "lost", cash.lost);
      out.push_back(',');
      figure(out, "money", cash.money);
    });
  });
}

void games(std::string& out, const PageData& data) {
  key(out, "games");
  array(out, data.games, [&](const Game& game, std::size_t) {
    row(out, [&] {
      // The letter is a single char, made into a string so that it is escaped and quoted like
      // other text.
      text(out, "letter", std::string(1, game.letter));
      out.push_back(',');
      text(out, "visitor", game.visitor);
      out.push_back(',');
      text(out, "visitor_record", game.visitor_record);
      out.push_back(',');
      text(out, "home", game.home);
      out.push_back(',');
      text(out, "home_record", game.home_record);
      out.push_back(',');
      key(out, "picked");
      // While picking is open the counts stay out, so nobody can see from the file how the others
      // lean. After the lock a count of 0 is written as 0, so null means only that it is too
      // early.
      if (data.locked) {
        out.push_back('{');
        number(out, "visitor", game.visitor_picks);
        out.push_back(',');
        number(out, "home", game.home_picks);
        out.push_back(',');
        number(out, "tie", game.tie_picks);
        out.push_back('}');
      } else {
        out += "null";
      }
    });
  });
}

void picks(std::string& out, const PageData& data) {
  key(out, "picks");
  // The same rule as for the games' counts: null before the lock, even when picks are already in
  // data.
  if (!data.locked) {
    out += "null";
    return;
  }
  out.push_back('{');
  number(out, "players_with_picks", data.players_with_picks);
  out.push_back(',');
  key(out, "players");
  array(out, data.picks, [&](const PlayerPicks& player, std::size_t) {
    row(out, [&] {
      text(out, "name", player.name);
      out.push_back(',');
      text(out, "picks", player.picks);
      out.push_back(',');
      number(out, "total_guess", player.total_guess);
      out.push_back(',');
      number(out, "home_guess", player.home_guess);
    });
  });
  out.push_back('}');
}

void last_week(std::string& out, const PageData& data) {
  key(out, "last_week");
  if (!data.last_week) {
    out += "null";
    return;
  }
  const LastWeek& last = *data.last_week;
  out.push_back('{');
  number(out, "week", last.week);
  out.push_back(',');
  text(out, "winner", last.winner);
  out.push_back(',');
  text(out, "score", last.score);
  out.push_back(',');
  key(out, "results");
  array(out, last.results,
        [&](const auto& result, std::size_t) { append_json_string(out, result); });
  out.push_back(',');
  text(out, "total", last.total);
  out.push_back('}');
}

void chart(std::string& out, const PageData& data) {
  key(out, "chart");
  out.push_back('{');
  key(out, "weeks");
  array(out, data.chart.weeks, [&](const auto& week, std::size_t) { out += std::to_string(week); });
  out.push_back(',');
  key(out, "leaders");
  // Each leader's season_points run in the order of weeks above, so the same index gives the week
  // and its points. The rank is the one in the ledger, not the position in this array.
  array(out, data.chart.leaders, [&](const ChartLeader& leader, std::size_t) {
    row(out, [&] {
      text(out, "name", leader.name);
      out.push_back(',');
      number(out, "rank", leader.rank);
      out.push_back(',');
      key(out, "season_points");
      array(out, leader.season_points,
            [&](const auto& points, std::size_t) { out += std::to_string(points); });
    });
  });
  // The error key is there only when the chart could not be made; chart_of_ledger then leaves
  // weeks and leaders empty, and both are written as [].
  if (!data.chart.error.empty()) {
    out.push_back(',');
    text(out, "error", data.chart.error);
  }
  out.push_back('}');
}

// Both halls share this layout but not the key of their figure, which the caller gives: points for
// the one, money for the other.
void hall(std::string& out, std::string_view name, std::string_view figure_name,
          const std::vector<HallEntry>& entries) {
  key(out, name);
  array(out, entries, [&](const HallEntry& entry, std::size_t) {
    out.push_back('{');
    text(out, "name", entry.name);
    out.push_back(',');
    figure(out, figure_name, figure_of(entry.figure));
    out.push_back('}');
  });
}

}  // namespace

std::string format_standings_json(const PageData& data) {
  std::string out;
  // Only an estimate: 100 players in both lists reserve 4096 + 20000 + 8000 = 32096 bytes. A
  // longer text just makes the string grow.
  out.reserve(4096 + data.points.size() * 200 + data.picks.size() * 80);
  out.push_back('{');
  number(out, "format", kJsonFormat);
  out.push_back(',');
  text(out, "board", data.board);
  out.push_back(',');
  number(out, "week", data.week);
  out.push_back(',');
  key(out, "season_over");
  out += data.season_over ? "true" : "false";
  out += ",\n";
  key(out, "lock");
  out.push_back('{');
  text(out, "time", data.lock_time);
  out.push_back(',');
  text(out, "text", data.lock_text);
  out.push_back(',');
  key(out, "locked");
  out += data.locked ? "true" : "false";
  out += "},\n";
  text(out, "points_title", data.points_title);
  out.push_back(',');
  text(out, "cash_title", data.cash_title);
  out += ",\n";
  points_rows(out, data);
  out += ",\n";
  cash_rows(out, data);
  out += ",\n";
  games(out, data);
  out += ",\n";
  picks(out, data);
  out += ",\n";
  last_week(out, data);
  out += ",\n";
  chart(out, data);
  out += ",\n";
  key(out, "hall_of_fame");
  out.push_back('{');
  hall(out, "points", "points", data.hall_points);
  out.push_back(',');
  hall(out, "cash", "money", data.hall_cash);
  // The first brace closes hall_of_fame, the second the whole object.
  out += "}}\n";
  return out;
}

}  // namespace pool::web
