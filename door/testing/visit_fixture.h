#pragma once
// A visit for tests of game code: the door fixture, a session with a manual
// week-1 configuration (config file pool.cnf) and the caller's record in
// memory and in pool.vpm. Header only: the harness library knows nothing of
// players.

#include <optional>
#include <string>
#include <string_view>

#include "door/session/configuration.h"
#include "door/session/session.h"
#include "door/testing/door_fixture.h"
#include "players/player_record.h"
#include "players/visit.h"

namespace pool::door::testing {

// Week 1 of a manual-mode season, picking unlocked, three games.
inline session::Configuration game_test_configuration() {
  session::Configuration config;
  config.door_driver = "BIOS";
  config.bbs_name = "Test Board";
  config.welcome_screen = "welcome.ans";
  config.closing_screen = "closing.ans";
  config.early_picking = "N";
  config.scores_bulletin = "scores.bul";
  config.cash_bulletin = "cash.bul";
  config.winners_bulletin = "winners.bul";
  config.news_bulletin = "news.txt";
  config.reset_picks = "HOME";
  config.lock_state = "UNLOCKED";
  config.sysop_name = "Sam Sysop";
  config.remote_sysop = "NONAME";
  config.bonus_points = 3;
  config.min_games = 1;
  config.current_week = 1;
  config.games_this_week = 3;
  config.cycle_days = 0;
  config.season_start = "WEEK1";
  config.pool_type = "Pro Football";
  config.lock_time = "99123113";
  config.visit_stamp = "26122212";
  config.lock_text = "Sunday at 1:00 PM";
  return config;
}

// What the caller saw as plain text: escape sequences and bells removed.
inline std::string plain_text(std::string_view sent) {
  std::string text;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const char c = sent[i];
    if (c == '\x1b' && i + 1 < sent.size() && sent[i + 1] == '[') {
      i += 2;
      while (i < sent.size() && !(sent[i] >= '@' && sent[i] <= '~')) ++i;
      continue;
    }
    if (c != '\x07') text += c;
  }
  return text;
}

class VisitFixture : public DoorTest {
 protected:
  VisitFixture() { session.config = game_test_configuration(); }

  // Built on first use with door()'s settings; the config file is pool.cnf.
  Visit& visit() {
    if (!visit_) {
      if (!made_) use_settings(test_settings());
      visit_.emplace(Visit{door(), session});
      visit_->current = players::blank_record();
      visit_->current.name = "TEST CALLER";
      session.own_name = session.lookup_name = "TEST CALLER";
      write_file("pool.vpm", players::encode_record(visit_->current));
    }
    return *visit_;
  }
  players::PlayerRecord& record() { return visit().current; }

  // Call before the first visit() to change the caller or the delays.
  void use_settings(DoorSettings settings) {
    settings.config_file_name = "pool.cnf";
    make_door(std::move(settings));
    made_ = true;
  }

  // The record as pool.vpm holds it (record 0).
  std::optional<players::PlayerRecord> stored_record(std::size_t number = 0) const {
    const std::string bytes = read_file("pool.vpm");
    const std::size_t at = number * players::kRecordSize;
    if (bytes.size() < at + players::kRecordSize) return std::nullopt;
    return players::decode_record(std::string_view(bytes).substr(at, players::kRecordSize));
  }

  session::Session session;

 private:
  std::optional<Visit> visit_;
  bool made_ = false;
};

}  // namespace pool::door::testing
