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
  std::optional<pool::testing::ChildExit> end;
  std::string out;
  std::string err;
};

inline ProgramRun run_program(const std::vector<std::string>& argv,
                              std::vector<std::string> env = {}) {
  using namespace std::chrono_literals;
  env.push_back("POOLDOOR_DELAYS=off");
  env.push_back("PATH=/usr/bin:/bin");
  files::UniqueFd null = pool::testing::open_dev_null();
  pool::testing::Pipe out = pool::testing::make_pipe();
  pool::testing::Pipe err = pool::testing::make_pipe();
  pool::testing::ChildProcess child(pool::testing::SpawnRequest{
      argv, env, {{0, null.get()}, {1, out.write_end.get()}, {2, err.write_end.get()}}});
  out.write_end.close();
  err.write_end.close();
  pool::testing::OutputReader out_reader(out.read_end.get());
  pool::testing::OutputReader err_reader(err.read_end.get());
  ProgramRun run;
  run.end = child.wait(20s, &out_reader);
  out_reader.read_until_eof(5s);
  err_reader.read_until_eof(5s);
  run.out = out_reader.bytes();
  run.err = err_reader.bytes();
  return run;
}

}  // namespace pool::setup::testing
