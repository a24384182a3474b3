#pragma once
// A door in a fresh temporary directory (the current directory while the
// fixture lives), on a scripted caller and a fake clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "services/door_services.h"
#include "testing/failing_file_system.h"
#include "testing/fake_clock.h"
#include "testing/screen_model.h"
#include "testing/scripted_connection.h"

namespace pool::testing {

class TempDir {
 public:
  TempDir();   // creates it and makes it the current directory
  ~TempDir();  // goes back and removes it
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path old_;
};

// Writes a file of the current directory with these exact bytes.
void write_file(const std::filesystem::path& name, std::string_view bytes);
// The file's bytes; "" when missing.
std::string read_file(const std::filesystem::path& name);
// Joins lines with CR LF after each.
std::string crlf_lines(std::initializer_list<std::string_view> lines);

// The code of the DoorExit that body throws; -1 when it returns.
int exit_code_of(const std::function<void()>& body);
// The names in the current directory, sorted.
std::vector<std::string> directory_entries();
// How often what stands in text.
std::size_t count_of(std::string_view text, std::string_view what);

// Settings of a remote caller with graphics, 60 minutes, no delays.
services::DoorSettings test_settings(std::string_view caller_name = "TEST CALLER");

class DoorTest : public ::testing::Test {
 protected:
  // Builds door() with these settings (call before the first use, or the
  // defaults of test_settings() are taken).
  void make_door(services::DoorSettings settings);
  services::DoorServices& door();
  // The screen after feeding it everything sent so far.
  ScreenModel& screen();

  TempDir dir;
  FakeClock clock;
  FailingFileSystem file_system;  // the door's files; fails on demand
  ScriptedConnection caller{&clock};
  std::ostringstream console;  // local console reports

 private:
  std::unique_ptr<services::DoorServices> door_;
  ScreenModel screen_;
  std::size_t fed_ = 0;
};

}  // namespace pool::testing
