#pragma once
// The door's files as a harness works on them: a clock that stands still, a
// file layer whose fatal report aborts (a harness's files are always there
// to be had, so any report is a fault), and a file written whole with the
// bytes an input gives.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "files/door_files.h"
#include "files/file_system.h"

namespace pool::fuzz {

class StillClock final : public files::Clock {
 public:
  std::time_t wall_now() override { return 1798200000; }
  std::int64_t monotonic_ms() override { return 0; }
  void sleep_ms(std::int64_t) override {}
};

class AbortingReports final : public files::FileReports {
 public:
  void console(std::string_view) override {}
  [[noreturn]] void fatal(std::string_view error) override {
    std::fprintf(stderr, "fatal: %.*s\n", static_cast<int>(error.size()), error.data());
    std::abort();
  }
  void log_error(std::string_view) override {}
  void waiting_for_files() override {}
};

// One DoorFiles for the harness's whole run, over the current directory.
inline files::DoorFiles& aborting_door_files() {
  static StillClock clock;
  static AbortingReports reports;
  static files::DoorFiles files(files::posix_file_system(), clock, reports);
  return files;
}

// name, in the current directory, holding exactly bytes.
inline void write_file(const char* name, std::string_view bytes) {
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    std::abort();
  }
  std::fclose(file);
}

}  // namespace pool::fuzz
