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

int VisitTest::run_visit(DoorSettings settings) {
  settings.config_file_name = "pool.cnf";
  make_door(std::move(settings));
  return run_door_visit(door());
}

}  // namespace pool::door::testing
