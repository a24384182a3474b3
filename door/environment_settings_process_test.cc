// The settings pooldoor and poolbull take from the environment, read the same
// way by both: each built program runs on the same values, on a file that
// every open refuses (a symbolic link to itself), so the attempts show as one
// " DOS error" report each and the fixed wait between them as time.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "session/configuration.h"
#include "testing/child_process.h"
#include "testing/door_fixture.h"
#include "testing/sample_configuration.h"

namespace pool::door {
namespace {

using pool::testing::ChildExit;
using pool::testing::ChildProcess;
using pool::testing::OutputReader;
using pool::testing::write_file;
using std::chrono::steady_clock;

constexpr auto kLimit = std::chrono::seconds(30);

struct Program {
  const char* name;
  int refused_exit;          // its exit code when the file stays refused
  const char* refused_file;  // the file every open of it refuses
};

const Program kPooldoor{"pooldoor", 99, "options.def"};
const Program kPoolbull{"poolbull", 1, "SCORES.BUL"};

// The program's files in the current directory, with refused_file a link
// to itself.
void lay_out(const Program& program) {
  if (&program == &kPooldoor) {
    write_file("pool.cnf", session::format_configuration(pool::testing::sample_configuration()));
  } else {
    std::string configuration;
    for (int line = 1; line <= 24; ++line) {
      configuration += line == 7 ? "SCORES.BUL" : line == 8 ? "CASH.BUL" : "0";
      configuration += "\r\n";
    }
    write_file("POOL.CNF", configuration);
    write_file("CASH.BUL", "\r\n");
    write_file("nopcb.cnf",
               pool::testing::crlf_lines({"pts.asc", "pts.ans", "cash.asc", "cash.ans"}));
  }
  std::filesystem::create_symlink(program.refused_file, program.refused_file);
}

// One program started in a directory of its own, its output (standard
// output and error) on a pipe.
struct Started {
  std::unique_ptr<ChildProcess> child;
  std::unique_ptr<OutputReader> output;
  pool::testing::Pipe pipe;
  steady_clock::time_point at;
  std::optional<ChildExit> end;
  double seconds = 0;
};

std::unique_ptr<Started> start(const Program& program, const std::filesystem::path& dir,
                               const std::vector<std::string>& env) {
  std::filesystem::create_directory(dir);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  lay_out(program);
  auto run = std::make_unique<Started>();
  run->pipe = pool::testing::make_pipe();
  files::UniqueFd null = pool::testing::open_dev_null();
  std::vector<std::string> argv =
      &program == &kPooldoor ? std::vector<std::string>{POOLDOOR_BINARY, "pool.cnf", ".", "LOCAL"}
                             : std::vector<std::string>{POOLBULL_BINARY};
  run->at = steady_clock::now();
  // The child keeps the directory it was started in.
  run->child = std::make_unique<ChildProcess>(pool::testing::SpawnRequest{
      argv,
      env,
      {{0, null.get()}, {1, run->pipe.write_end.get()}, {2, run->pipe.write_end.get()}},
      false});
  run->pipe.write_end.reset();
  run->output = std::make_unique<OutputReader>(run->pipe.read_end.get());
  std::filesystem::current_path(before);
  return run;
}

// Waits for every run, noting when each one ended.
void finish(std::vector<std::unique_ptr<Started>>& runs) {
  const steady_clock::time_point deadline = steady_clock::now() + kLimit;
  std::size_t running = runs.size();
  while (running > 0 && steady_clock::now() < deadline) {
    for (auto& run : runs) {
      if (run->end) continue;
      run->output->read_available();
      if ((run->end = run->child->ended())) {
        run->seconds = std::chrono::duration<double>(steady_clock::now() - run->at).count();
        --running;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (auto& run : runs) {
    if (!run->end) run->end = run->child->wait(std::chrono::milliseconds(0));
    run->output->read_until_eof(kLimit);
  }
}

std::size_t attempts_reported(const Started& run, const Program& program) {
  return pool::testing::count_of(run.output->bytes(), std::string(" DOS error [40] on file [") +
                                                          program.refused_file + "] during [open]");
}

std::vector<std::string> environment(const std::optional<std::string>& retry_count,
                                     const std::optional<std::string>& delays) {
  std::vector<std::string> env;
  if (retry_count) env.push_back("RETRY_COUNT=" + *retry_count);
  if (delays) env.push_back("POOLDOOR_DELAYS=" + *delays);
  return env;
}

TEST(EnvironmentSettings, RetryCountMeansTheSameToBothPrograms) {
  const struct {
    const char* name;
    std::optional<std::string> value;
    std::size_t attempts;
  } rows[] = {
      {"unset", std::nullopt, 5},
      {"empty", "", 5},
      {"0 counts as unset", "0", 5},
      {"1", "1", 1},
      {"3", "3", 3},
      {"leading zeros", "007", 7},
      {"digits then a letter", "12x", 5},
      {"a sign", "-2", 5},
      {"a blank before", " 3", 5},
      {"above the most", "2000", 1000},
      {"a very long number", "99999999999999999999", 1000},
  };
  pool::testing::TempDir dir;
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    for (const Program* program : {&kPooldoor, &kPoolbull}) {
      SCOPED_TRACE(program->name);
      std::vector<std::unique_ptr<Started>> runs;
      runs.push_back(start(*program, "run" + std::to_string(++n), environment(row.value, "off")));
      finish(runs);
      EXPECT_TRUE(testing::exited_with(runs[0]->end, program->refused_exit))
          << pool::testing::printable(runs[0]->output->bytes());
      EXPECT_EQ(attempts_reported(*runs[0], *program), row.attempts)
          << pool::testing::printable(runs[0]->output->bytes());
    }
  }
}

// Two attempts: with the fixed waits on, the second comes about 3 seconds
// after the first. The runs that wait go on side by side.
TEST(EnvironmentSettings, DelaysOffInAnyLetterCaseToBothPrograms) {
  const struct {
    const char* name;
    std::optional<std::string> value;
    bool waits;
  } rows[] = {
      {"off", "off", false}, {"OFF", "OFF", false},         {"Off", "Off", false},
      {"on", "on", true},    {"unset", std::nullopt, true}, {"no", "no", true},
  };
  pool::testing::TempDir dir;
  std::vector<std::unique_ptr<Started>> runs;
  int n = 0;
  for (const auto& row : rows) {
    for (const Program* program : {&kPooldoor, &kPoolbull}) {
      runs.push_back(start(*program, "run" + std::to_string(++n), environment("2", row.value)));
    }
  }
  finish(runs);
  std::size_t at = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    for (const Program* program : {&kPooldoor, &kPoolbull}) {
      SCOPED_TRACE(program->name);
      const Started& run = *runs[at++];
      EXPECT_TRUE(testing::exited_with(run.end, program->refused_exit))
          << pool::testing::printable(run.output->bytes());
      EXPECT_EQ(attempts_reported(run, *program), 2u);
      if (row.waits) {
        EXPECT_GE(run.seconds, 2.9);
      } else {
        EXPECT_LT(run.seconds, 2.9);
      }
    }
  }
}

}  // namespace
}  // namespace pool::door
