#pragma once
// Tests only: the built programs run as a sysop's shell runs them, in the
// current directory, standard input /dev/null, standard output and error
// read apart; every run has a deadline.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "testing/child_process.h"

namespace pool::setup::testing {

struct ProgramRun {
  std::optional<door::testing::ChildExit> end;
  std::string out;
  std::string err;
};

inline ProgramRun run_program(const std::vector<std::string>& argv,
                              std::vector<std::string> env = {}) {
  using namespace std::chrono_literals;
  env.push_back("POOLDOOR_DELAYS=off");
  env.push_back("PATH=/usr/bin:/bin");
  door::files::UniqueFd null = door::testing::open_dev_null();
  door::testing::Pipe out = door::testing::make_pipe();
  door::testing::Pipe err = door::testing::make_pipe();
  door::testing::ChildProcess child(door::testing::SpawnRequest{
      argv, env, {{0, null.get()}, {1, out.write_end.get()}, {2, err.write_end.get()}}});
  out.write_end.close();
  err.write_end.close();
  door::testing::OutputReader out_reader(out.read_end.get());
  door::testing::OutputReader err_reader(err.read_end.get());
  ProgramRun run;
  run.end = child.wait(20s, &out_reader);
  out_reader.read_until_eof(5s);
  err_reader.read_until_eof(5s);
  run.out = out_reader.bytes();
  run.err = err_reader.bytes();
  return run;
}

}  // namespace pool::setup::testing
