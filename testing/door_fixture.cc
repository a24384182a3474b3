#include "testing/door_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace pool::testing {

TempDir::TempDir() {
  old_ = std::filesystem::current_path();
  // mkdtemp makes the name unique even with several test programs at once.
  std::string pattern = (std::filesystem::temp_directory_path() / "pooldoor-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  path_ = pattern;
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::current_path(old_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::filesystem::path& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) ADD_FAILURE() << "could not write test file " << name;
}

std::string read_file(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return "";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string crlf_lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text.append(line);
    text.append("\r\n");
  }
  return text;
}

int exit_code_of(const std::function<void()>& body) {
  try {
    body();
  } catch (const files::DoorExit& exit) {
    return exit.code;
  }
  return -1;
}

std::vector<std::string> directory_entries() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::size_t count_of(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + what.size())) {
    ++n;
  }
  return n;
}

services::DoorSettings test_settings(std::string_view caller_name) {
  services::DoorSettings settings;
  settings.caller.name = std::string(caller_name);
  settings.caller.security = 10;
  settings.caller.graphics = true;
  settings.caller.minutes_left = 60;
  settings.caller.node = 1;
  settings.caller.page_length = 23;
  settings.local = false;
  settings.delays = false;
  settings.idle_minutes = 5;
  settings.retry_count = 5;
  return settings;
}

void DoorTest::make_door(services::DoorSettings settings) {
  settings.console = &console;
  door_ = std::make_unique<services::DoorServices>(caller, clock, std::move(settings), file_system);
  caller.set_sender([door = door_.get()] { door->flush(); });
}

services::DoorServices& DoorTest::door() {
  if (!door_) make_door(test_settings());
  return *door_;
}

ScreenModel& DoorTest::screen() {
  const std::string& sent = caller.output();
  if (fed_ < sent.size()) {
    screen_.feed(std::string_view(sent).substr(fed_));
    fed_ = sent.size();
  }
  return screen_;
}

}  // namespace pool::testing
