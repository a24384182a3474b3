#pragma once
// poolsetup, the sysop's set-up program for a door directory:
//
//   poolsetup new [OPTIONS] DIR          lays out a working door directory
//   poolsetup schedule SCHEDULE.csv DIR  the season's week files and teams.all
//   poolsetup check [--quiet] DIR        what would stop or trouble the door
//   poolsetup set DIR KEY VALUE          changes one setting between seasons
//
// Exit codes: 0 done (check: nothing would stop the door), 1 refused or
// failed (check: something would), 2 a usage error.

#include <iosfwd>
#include <string>
#include <vector>

namespace pool::setup {

inline constexpr int kExitDone = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

struct SetupConsole {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool terminal = false;  // in is a terminal: new asks for what its options leave out
};

// args without the program's name. program is argv[0], which tells where
// the program lives (the sample installation and pooldoor are looked for
// beside it).
int run_poolsetup(const std::string& program, const std::vector<std::string>& args,
                  SetupConsole& console);

}  // namespace pool::setup
