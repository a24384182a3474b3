#pragma once
// A visit for tests of game code: the door fixture, a session with the
// sample configuration (written to pool.cnf when the visit is made) and the
// caller's record in memory and in pool.vpm. Header only, beside the visit it
// builds: the harness library below knows nothing of players.

#include <optional>
#include <string>
#include <string_view>

#include "players/player_record.h"
#include "session/configuration.h"
#include "session/session.h"
#include "testing/door_fixture.h"
#include "testing/sample_configuration.h"
#include "testing/screen_checks.h"
#include "visit_state/visit.h"

namespace pool::visit_state::testing {

class VisitFixture : public pool::testing::DoorTest {
 protected:
  VisitFixture() {
    session.config = pool::testing::sample_configuration();
    session.config.visit_stamp = "26122212";  // the fake clock's day, noon
  }

  // Built on first use with door()'s settings; the config file is pool.cnf.
  Visit& visit() {
    if (!visit_) {
      if (!made_) use_settings(pool::testing::test_settings());
      visit_.emplace(Visit{door(), session});
      visit_->caller.record = players::blank_record();
      visit_->caller.record.name = "TEST CALLER";
      session.own_name = "TEST CALLER";
      pool::testing::write_file("pool.vpm", players::encode_record(visit_->caller.record));
      pool::testing::write_file("pool.cnf", session::format_configuration(session.config));
    }
    return *visit_;
  }
  players::PlayerRecord& record() { return visit().caller.record; }

  // Call before the first visit() to change the caller or the delays.
  void use_settings(services::DoorSettings settings) {
    settings.config_file_name = "pool.cnf";
    make_door(std::move(settings));
    made_ = true;
  }

  // The record as pool.vpm holds it (record 0).
  std::optional<players::PlayerRecord> stored_record(std::size_t number = 0) const {
    const std::string bytes = pool::testing::read_file("pool.vpm");
    const std::size_t at = number * players::kRecordSize;
    if (bytes.size() < at + players::kRecordSize) return std::nullopt;
    return players::decode_record(std::string_view(bytes).substr(at, players::kRecordSize));
  }

  session::Session session;

 private:
  std::optional<Visit> visit_;
  bool made_ = false;
};

}  // namespace pool::visit_state::testing
