#include "web/standings_json.h"

#include <charconv>

#include "web/web_text.h"

namespace pool::web {
namespace {

void key(std::string& out, std::string_view name) {
  append_json_string(out, name);
  out.push_back(':');
}

void text(std::string& out, std::string_view name, std::string_view value) {
  key(out, name);
  append_json_string(out, value);
}

void number(std::string& out, std::string_view name, std::int64_t value) {
  key(out, name);
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// A figure of a ranking: its number, or the text the bulletin shows when it
// is not a whole number.
void figure(std::string& out, std::string_view name, const Figure& value) {
  if (value.number) {
    number(out, name, *value.number);
  } else {
    text(out, name, value.text);
  }
}

void points_rows(std::string& out, const PageData& data) {
  key(out, "points");
  out.push_back('[');
  for (std::size_t i = 0; i < data.points.size(); ++i) {
    const PointsRow& row = data.points[i];
    if (i > 0) out.push_back(',');
    out += "\n{";
    number(out, "place", static_cast<std::int64_t>(i + 1));
    out.push_back(',');
    text(out, "name", row.name);
    out.push_back(',');
    figure(out, "games", row.games);
    out.push_back(',');
    text(out, "percent", row.percent);
    out.push_back(',');
    figure(out, "week", row.week);
    out.push_back(',');
    figure(out, "total", row.total);
    out.push_back('}');
  }
  out += "]";
}

void cash_rows(std::string& out, const PageData& data) {
  key(out, "cash");
  out.push_back('[');
  for (std::size_t i = 0; i < data.cash.size(); ++i) {
    const CashRow& row = data.cash[i];
    if (i > 0) out.push_back(',');
    out += "\n{";
    number(out, "place", static_cast<std::int64_t>(i + 1));
    out.push_back(',');
    text(out, "name", row.name);
    out.push_back(',');
    figure(out, "games", row.games);
    out.push_back(',');
    text(out, "percent", row.percent);
    out.push_back(',');
    figure(out, "won", row.won);
    out.push_back(',');
    figure(out, "lost", row.lost);
    out.push_back(',');
    figure(out, "money", row.money);
    out.push_back('}');
  }
  out += "]";
}

void games(std::string& out, const PageData& data) {
  key(out, "games");
  out.push_back('[');
  for (std::size_t i = 0; i < data.games.size(); ++i) {
    const Game& game = data.games[i];
    if (i > 0) out.push_back(',');
    out += "\n{";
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
    out.push_back('}');
  }
  out += "]";
}

void picks(std::string& out, const PageData& data) {
  key(out, "picks");
  if (!data.locked) {
    out += "null";
    return;
  }
  out.push_back('{');
  number(out, "players_with_picks", data.players_with_picks);
  out.push_back(',');
  key(out, "players");
  out.push_back('[');
  for (std::size_t i = 0; i < data.picks.size(); ++i) {
    const PlayerPicks& row = data.picks[i];
    if (i > 0) out.push_back(',');
    out += "\n{";
    text(out, "name", row.name);
    out.push_back(',');
    text(out, "picks", row.picks);
    out.push_back(',');
    number(out, "total_guess", row.total_guess);
    out.push_back(',');
    number(out, "home_guess", row.home_guess);
    out.push_back('}');
  }
  out += "]}";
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
  out.push_back('[');
  for (std::size_t i = 0; i < last.results.size(); ++i) {
    if (i > 0) out.push_back(',');
    append_json_string(out, last.results[i]);
  }
  out += "],";
  text(out, "total", last.total);
  out.push_back('}');
}

void chart(std::string& out, const PageData& data) {
  key(out, "chart");
  out.push_back('{');
  key(out, "weeks");
  out.push_back('[');
  for (std::size_t i = 0; i < data.chart.weeks.size(); ++i) {
    if (i > 0) out.push_back(',');
    out += std::to_string(data.chart.weeks[i]);
  }
  out += "],";
  key(out, "leaders");
  out.push_back('[');
  for (std::size_t i = 0; i < data.chart.leaders.size(); ++i) {
    const ChartLeader& leader = data.chart.leaders[i];
    if (i > 0) out.push_back(',');
    out += "\n{";
    text(out, "name", leader.name);
    out.push_back(',');
    number(out, "rank", leader.rank);
    out.push_back(',');
    key(out, "season_points");
    out.push_back('[');
    for (std::size_t w = 0; w < leader.season_points.size(); ++w) {
      if (w > 0) out.push_back(',');
      out += std::to_string(leader.season_points[w]);
    }
    out += "]}";
  }
  out += "]";
  if (!data.chart.error.empty()) {
    out.push_back(',');
    text(out, "error", data.chart.error);
  }
  out.push_back('}');
}

void hall(std::string& out, std::string_view name, std::string_view figure_name,
          const std::vector<HallEntry>& entries) {
  key(out, name);
  out.push_back('[');
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out.push_back(',');
    out.push_back('{');
    text(out, "name", entries[i].name);
    out.push_back(',');
    figure(out, figure_name, figure_of(entries[i].figure));
    out.push_back('}');
  }
  out.push_back(']');
}

}  // namespace

std::string format_standings_json(const PageData& data) {
  std::string out;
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
  out += "}}\n";
  return out;
}

}  // namespace pool::web
