#include "door/testing/visit_directory_fixture.h"

#include "door/visit_flow.h"
#include "players/player_record.h"

namespace pool::door::testing {

void VisitTest::install() {
  write_file("pool.cnf", session::format_configuration(config));
  write_file("options.def", crlf_lines({std::to_string(options.sysop_level), options.goodbye}));
  write_file("welcome.ans", crlf_lines({"@X0BWELCOME SCREEN"}));
  write_file("closing.ans", crlf_lines({"@X0AGOOD-BYE SCREEN"}));
}

void VisitTest::enrol(const std::string& name) {
  players::PlayerRecord record = players::blank_record();
  record.name = name;
  write_file("pool.vpm", players::encode_record(record));
  write_file("users.vpm", crlf_lines({name}));
}

void VisitTest::lay_out_week_two() {
  write_file("teams.vpm", crlf_lines({"BEARS", "(0-0-0)", "LIONS", "(0-0-0)", "JETS", "(0-0-0)",
                                      "GIANTS", "(0-0-0)", "COLTS", "(0-0-0)", "RAMS", "(0-0-0)"}));
  write_file("WEEK2",
             crlf_lines({"2", "27011013", "Sunday at 1:00 PM", "LIONS", "JETS", "RAMS", "BEARS"}));
  write_file("weekly.vpm",
             crlf_lines({"", "  @X0E                           Winner's by the Week", "",
                         "  @X09                        Name           Week      Wins",
                         "@X0D                  -------------------------------------------"}));
  for (const char* empty : {"high.vpm", "cash.vpm", "lastweek.vpm"}) write_file(empty, "");
}

int VisitTest::run_visit(DoorSettings settings) {
  settings.config_file_name = "pool.cnf";
  make_door(std::move(settings));
  return run_door_visit(door());
}

}  // namespace pool::door::testing
