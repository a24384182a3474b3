#include "testing/door_process.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "files/unique_fd.h"

namespace pool::testing {

DoorProcess::DoorProcess(const DoorLaunch& launch) {
  std::vector<std::pair<int, int>> fds;
  bool controlling = false;
  files::UniqueFd null = open_dev_null();
  Pipe in, out, err;
  switch (launch.line) {
    case DoorLine::terminal: {
      Pty pty = open_pty();
      const int slave = pty.slave.get();
      if (::tcgetattr(slave, &original) != 0) {
        ADD_FAILURE() << "tcgetattr: " << std::strerror(errno);
      }
      terminal = std::move(pty.slave);
      talk_on(std::move(pty.master));
      fds = {{0, slave}, {1, slave}, {2, slave}};
      controlling = true;
      break;
    }
    case DoorLine::pipes: {
      in = make_pipe();
      out = make_pipe();
      int error_fd = null.get();
      if (launch.errors == DoorErrors::log) {
        err = make_pipe();
        error_fd = err.write_end.get();
      } else if (launch.errors == DoorErrors::screens) {
        error_fd = out.write_end.get();
      }
      fds = {{0, in.read_end.get()}, {1, out.write_end.get()}, {2, error_fd}};
      keys = std::move(in.write_end);
      talk_on(std::move(out.read_end));
      log = std::move(err.read_end);
      break;
    }
    case DoorLine::detached:
      out = make_pipe();
      fds = {{0, null.get()},
             {1, out.write_end.get()},
             {2, launch.errors == DoorErrors::nowhere ? null.get() : out.write_end.get()}};
      log = std::move(out.read_end);
      break;
  }
  fds.insert(fds.end(), launch.extra.begin(), launch.extra.end());
  SpawnRequest request{launch.argv, launch.env, std::move(fds), controlling};
  request.uid = launch.uid;
  request.gid = launch.gid;
  child = std::make_unique<ChildProcess>(request);
  if (log.get() >= 0) log_reader = std::make_unique<OutputReader>(log.get());
}

void DoorProcess::talk_on(files::UniqueFd fd) {
  line = std::move(fd);
  screen = std::make_unique<OutputReader>(line.get());
}

void DoorProcess::type(std::string_view bytes) {
  EXPECT_EQ(files::write_all(keys_fd(), bytes), 0) << "could not send " << printable(bytes);
}

void DoorProcess::hang_up() {
  screen.reset();
  line.reset();
  keys.reset();
}

::testing::AssertionResult DoorProcess::see(std::string_view text) {
  if (screen->read_until(text, limit)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no \"" << text << "\"; the door sent:\n" << tail();
}

::testing::AssertionResult DoorProcess::answer(std::string_view text, std::string_view keys_typed) {
  ::testing::AssertionResult seen = see(text);
  if (seen) type(keys_typed);
  return seen;
}

::testing::AssertionResult DoorProcess::answer_after_more(std::string_view text,
                                                          std::string_view keys_typed) {
  for (int pages = 0; pages < 5; ++pages) {
    std::optional<std::size_t> seen = screen->read_until_any({"More:", text}, limit);
    if (!seen) return ::testing::AssertionFailure() << "no \"" << text << "\":\n" << tail();
    if (*seen == 1) {
      type(keys_typed);
      return ::testing::AssertionSuccess();
    }
    type("\r");
  }
  return ::testing::AssertionFailure() << "page after page, never \"" << text << "\"";
}

::testing::AssertionResult DoorProcess::see_after_pauses(std::string_view text,
                                                         std::string_view enter, int most_pauses) {
  return enter_at_pauses(*screen, keys_fd(), kPressEnter, text, enter, most_pauses, limit);
}

::testing::AssertionResult DoorProcess::reach_menu(std::string_view enter, int most_pauses) {
  return see_after_pauses(kMenuPrompt, enter, most_pauses);
}

::testing::AssertionResult DoorProcess::quit(std::string_view closing_text) {
  type("Q\r");
  if (!screen->read_until(closing_text, limit)) {
    return ::testing::AssertionFailure() << "no closing screen:\n" << tail();
  }
  return ends_with(0);
}

::testing::AssertionResult DoorProcess::enter_results(
    std::initializer_list<std::string_view> results, std::string_view total,
    std::string_view home) {
  for (std::string_view result : results) {
    if (::testing::AssertionResult asked = answer(" at ", std::string(result) + "\r"); !asked) {
      return asked;
    }
  }
  if (::testing::AssertionResult asked =
          answer("Total number of points", std::string(total) + "\r");
      !asked) {
    return asked;
  }
  if (::testing::AssertionResult asked = answer("How many points", std::string(home) + "\r");
      !asked) {
    return asked;
  }
  return see("these are correct?");
}

::testing::AssertionResult DoorProcess::ends_with(int code) {
  const std::optional<ChildExit> end = child->wait(limit, screen.get());
  if (!end || !end->exited || end->code != code) {
    return ::testing::AssertionFailure() << "the door did not end with " << code << " ("
                                         << (!end          ? "still running"
                                             : end->exited ? "ended with "
                                                           : "signal ")
                                         << (end ? end->code : 0) << "):\n"
                                         << tail();
  }
  return ::testing::AssertionSuccess();
}

std::optional<ChildExit> DoorProcess::finish() {
  std::optional<ChildExit> end = child->wait(limit, screen ? screen.get() : log_reader.get());
  if (end && screen) screen->read_available();
  return end;
}

std::string DoorProcess::board_log() {
  if (!log_reader) return "";
  log_reader->read_until_eof(limit);
  return log_reader->bytes();
}

std::string DoorProcess::tail() const {
  const std::string bytes = output();
  std::string out = bytes.substr(bytes.size() > 1500 ? bytes.size() - 1500 : 0);
  for (char& c : out) {
    if (c == '\x1b') c = '~';
  }
  return out;
}

ProgramRun run_to_end(const DoorLaunch& launch, std::string_view keys,
                      std::chrono::milliseconds limit) {
  EXPECT_NE(launch.line, DoorLine::terminal) << "run_to_end runs a program on pipes or detached";
  DoorProcess program(launch);
  program.limit = limit;
  if (program.keys.get() >= 0) {
    if (!keys.empty()) program.type(keys);
    program.keys.reset();
  }
  ProgramRun run;
  run.end = program.finish();
  // What is still in the pipes after the end (a child of the program may
  // hold them a moment longer).
  constexpr std::chrono::milliseconds kAfterEnd{5000};
  if (program.screen) {
    program.screen->read_until_eof(kAfterEnd);
    run.out = program.output();
  }
  if (program.log_reader) {
    program.log_reader->read_until_eof(kAfterEnd);
    (program.screen ? run.err : run.out) = program.log_reader->bytes();
  }
  return run;
}

ProgramRun run_door_on_pipes(const std::string& program, const std::vector<std::string>& args,
                             std::string_view keys, std::vector<std::string> env) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_to_end({std::move(argv), std::move(env), DoorLine::pipes, DoorErrors::screens}, keys);
}

ProgramRun run_local_door(const std::string& program, std::string_view keys,
                          std::vector<std::string> env) {
  return run_door_on_pipes(program, {"pool.cnf", ".", "LOCAL"}, keys, std::move(env));
}

ProgramRun run_program(std::vector<std::string> argv, std::vector<std::string> env) {
  env.emplace_back("POOLDOOR_DELAYS=off");
  env.emplace_back("PATH=/usr/bin:/bin");
  return run_to_end({std::move(argv), std::move(env), DoorLine::pipes, DoorErrors::log}, "");
}

}  // namespace pool::testing
