#include "setup/setting_keys.h"

#include <algorithm>
#include <optional>

#include "files/letter_case.h"

namespace pool::setup {

namespace {

using files::upper;

std::optional<int> whole_number(std::string_view text, int low, int high) {
  if (text.empty() || text.size() > 6 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const int value = std::stoi(std::string(text));
  if (value < low || value > high) return std::nullopt;
  return value;
}

// A text the door keeps whole: no line end (it would shift every later
// line), no colour code that could not be shown, at most most characters.
files::Status plain_text(std::string_view value, std::size_t least, std::size_t most) {
  using files::Status;
  if (value.find_first_of("\r\n\x1A") != std::string_view::npos) {
    return Status::error("a line end or Ctrl-Z cannot stand in one line of the configuration");
  }
  if (value.size() < least || value.size() > most) {
    return Status::error(std::to_string(least) + " to " + std::to_string(most) +
                         " characters belong there (the door keeps no more)");
  }
  return {};
}

}  // namespace

const std::vector<SettingKey>& setting_keys() {
  static const std::vector<SettingKey> keys = {
      {"bbs-name", "pool.cnf line 3", "the board's name, 1 to 21 characters"},
      {"sysop", "pool.cnf line 13", "the sysop's name, 1 to 30 characters"},
      {"remote-sysop", "pool.cnf line 14",
       "the caller's whole name that gets sysop rights, or NONAME (up to 25)"},
      {"pool-type", "pool.cnf line 21", "the pool's kind in the pick sheet's title, up to 20"},
      {"cycle", "pool.cnf line 19",
       "0 or manual: the sysop runs each week; 1 to 365: Auto-Magic every so many days"},
      {"lock", "pool.cnf line 12", "LOCKED or UNLOCKED"},
      {"new-season", "pool.cnf lines 17 and 20",
       "the week the next season starts at (1 on); the next visit starts it"},
      {"early-picks", "pool.cnf line 6", "Y or N: next week's games may be picked early"},
      {"reset-picks", "pool.cnf line 11", "HOME or NULL: the picks after each run"},
      {"bonus", "pool.cnf line 15", "points for the last game's exact total, 0 to 100"},
      {"min-games", "pool.cnf line 16", "games before a winning percentage counts, 0 to 1000"},
      {"news", "pool.cnf line 10", "the system news display file, or NONE"},
      {"level", "options.def line 1",
       "the lowest security level with sysop rights, 1 to 255 (Synchronet: 90)"},
      {"goodbye", "options.def line 2", "Y: G logs the caller off; N: G is refused"},
  };
  return keys;
}

const SettingKey* find_setting_key(std::string_view key) {
  for (const SettingKey& known : setting_keys()) {
    if (known.key == key) return &known;
  }
  return nullptr;
}

files::Status apply_setting(std::string_view key, std::string_view value,
                            session::Configuration* config, session::Options* options) {
  using files::Status;
  const SettingKey* known = find_setting_key(key);
  if (!known) {
    return Status::error("no setting is called " + std::string(key));
  }
  auto refuse = [&] {
    return Status::error(std::string(key) + " takes " + std::string(known->values) + ", not \"" +
                         std::string(value) + "\"");
  };
  const std::string up = upper(value);
  if (key == "bbs-name") {
    if (Status status = plain_text(value, 1, 21); !status.ok()) return status;
    config->bbs_name = std::string(value);
  } else if (key == "sysop") {
    if (Status status = plain_text(value, 1, 30); !status.ok()) return status;
    config->sysop_name = std::string(value);
  } else if (key == "remote-sysop") {
    if (Status status = plain_text(value, 1, 25); !status.ok()) return status;
    config->remote_sysop = up;  // the door compares it upper-cased
  } else if (key == "pool-type") {
    if (Status status = plain_text(value, 0, 20); !status.ok()) return status;
    config->pool_type = std::string(value);
  } else if (key == "cycle") {
    const std::optional<int> days = up == "MANUAL" ? 0 : whole_number(value, 0, 365);
    if (!days) return refuse();
    config->cycle_days = static_cast<std::int16_t>(*days);
  } else if (key == "lock") {
    if (up != "LOCKED" && up != "UNLOCKED") return refuse();
    config->lock_state = up;
  } else if (key == "new-season") {
    const std::optional<int> week = whole_number(value, 1, 999);
    if (!week) return refuse();
    config->current_week = 0;
    config->season_start = std::to_string(*week);
  } else if (key == "early-picks") {
    if (up != "Y" && up != "N") return refuse();
    config->early_picking = up;
  } else if (key == "reset-picks") {
    if (up != "HOME" && up != "NULL") return refuse();
    config->reset_picks = up;
  } else if (key == "bonus") {
    const std::optional<int> points = whole_number(value, 0, 100);
    if (!points) return refuse();
    config->bonus_points = static_cast<std::int16_t>(*points);
  } else if (key == "min-games") {
    const std::optional<int> games = whole_number(value, 0, 1000);
    if (!games) return refuse();
    config->min_games = static_cast<std::int16_t>(*games);
  } else if (key == "news") {
    if (Status status = plain_text(value, 1, 255); !status.ok()) return status;
    config->news_bulletin = up == "NONE" ? "NONE" : std::string(value);
  } else if (key == "level") {
    const std::optional<int> level = whole_number(value, 1, 255);
    if (!level) return refuse();
    options->sysop_level = static_cast<std::int16_t>(*level);
  } else if (key == "goodbye") {
    if (up != "Y" && up != "N") return refuse();
    options->goodbye = up;
  }
  return {};
}

}  // namespace pool::setup
