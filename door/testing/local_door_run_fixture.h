#pragma once
// The built door in the current directory as the sysop runs it LOCAL with
// every key typed ahead on its standard input: for tests of what a run does
// to the files, where the screen only explains a failure.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "files/unique_fd.h"
#include "testing/child_process.h"

namespace pool::door::testing {

struct DoorRun {
  std::optional<pool::testing::ChildExit> end;
  std::string output;  // standard output and standard error together
};

// Runs the door (POOLDOOR_BINARY) with args after its name and env for its
// environment, keys on its standard input, until it ends (20 s at the
// most).
inline DoorRun run_door_on_pipes(const std::vector<std::string>& args, const std::string& keys,
                                 const std::vector<std::string>& env) {
  using namespace std::chrono_literals;
  std::vector<std::string> argv{POOLDOOR_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  pool::testing::Pipe in = pool::testing::make_pipe();
  pool::testing::Pipe out = pool::testing::make_pipe();
  pool::testing::ChildProcess child(pool::testing::SpawnRequest{
      argv,
      env,
      {{0, in.read_end.get()}, {1, out.write_end.get()}, {2, out.write_end.get()}},
      false});
  in.read_end.reset();
  out.write_end.reset();
  EXPECT_EQ(files::write_all(in.write_end.get(), keys), 0);
  in.write_end.reset();
  pool::testing::OutputReader reader(out.read_end.get());
  DoorRun run;
  run.end = child.wait(20s, &reader);
  reader.read_until_eof(5s);
  run.output = reader.bytes();
  return run;
}

// Runs the door (POOLDOOR_BINARY) on pool.cnf with env for its environment,
// keys on its standard input, until it ends (20 s at the most).
inline DoorRun run_local_door(const std::string& keys, const std::vector<std::string>& env) {
  return run_door_on_pipes({"pool.cnf", ".", "LOCAL"}, keys, env);
}

}  // namespace pool::door::testing
