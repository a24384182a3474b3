#include "door/testing/visit_directory_fixture.h"

#include "door/visit_flow.h"
#include "players/player_record.h"

namespace pool::door::testing {

void VisitTest::install() {
  pool::testing::write_file("pool.cnf", session::format_configuration(config));
  pool::testing::write_file(
      "options.def",
      pool::testing::crlf_lines({std::to_string(options.sysop_level), options.goodbye.text()}));
  pool::testing::write_file("welcome.ans", pool::testing::crlf_lines({"@X0BWELCOME SCREEN"}));
  pool::testing::write_file("closing.ans", pool::testing::crlf_lines({"@X0AGOOD-BYE SCREEN"}));
}

void VisitTest::enrol(const std::string& name) {
  players::PlayerRecord record = players::blank_record();
  record.name = name;
  pool::testing::write_file("pool.vpm", players::encode_record(record));
  pool::testing::write_file("users.vpm", pool::testing::crlf_lines({name}));
}

void VisitTest::lay_out_week_two() {
  pool::testing::write_file(
      "teams.vpm",
      pool::testing::crlf_lines({"BEARS", "(0-0-0)", "LIONS", "(0-0-0)", "JETS", "(0-0-0)",
                                 "GIANTS", "(0-0-0)", "COLTS", "(0-0-0)", "RAMS", "(0-0-0)"}));
  pool::testing::write_file(
      "WEEK2", pool::testing::crlf_lines(
                   {"2", "27011013", "Sunday at 1:00 PM", "LIONS", "JETS", "RAMS", "BEARS"}));
  pool::testing::write_file(
      "weekly.vpm", pool::testing::crlf_lines(
                        {"", "  @X0E                           Winner's by the Week", "",
                         "  @X09                        Name           Week      Wins",
                         "@X0D                  -------------------------------------------"}));
  for (const char* empty : {"high.vpm", "cash.vpm", "lastweek.vpm"})
    pool::testing::write_file(empty, "");
}

int VisitTest::run_visit(services::DoorSettings settings) {
  settings.config_file_name = "pool.cnf";
  make_door(std::move(settings));
  return run_door_visit(door());
}

}  // namespace pool::door::testing
