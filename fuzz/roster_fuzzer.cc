// users.vpm, the roster, in a directory of the harness's own through the
// door's files. Whatever the file holds, the names read are at most 25
// characters and no more than its lines, and roster_size counts them; a
// name added is read back after the old names (cut as they are stored), and
// a name already there leaves the roster as it was.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/door_files.h"
#include "files/text_reader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_directory.h"
#include "fuzz/fuzz_door_files.h"
#include "players/player_store.h"
#include "players/roster.h"

namespace {

using pool::fuzz::InDoorDirectory;
using pool::fuzz::require;
namespace files = pool::files;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::players;
  FuzzedDataProvider provider(data, size);
  // A name as the door adds one: cleaned, so no control bytes.
  std::string name = provider.ConsumeRandomLengthString(40);
  name.erase(std::remove_if(name.begin(), name.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
             name.end());
  if (name.empty()) name = "X";
  const std::string bytes = provider.ConsumeRemainingBytesAsString();

  const InDoorDirectory in_door_directory("roster_fuzzer");
  files::DoorFiles& files = pool::fuzz::aborting_door_files();
  pool::fuzz::write_file(kRosterFile, bytes);
  const std::vector<std::string> before = read_roster(files);
  require(before.size() <=
              files::count_line_feeds(bytes) +
                  static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r')) + 1,
          "no more names than the file has lines");
  for (const std::string& line : before)
    require(line.size() <= kNameLength, "a name is 25 characters at most");
  require(roster_size(files) == before.size(), "roster_size counts the names read");

  const std::string key(stored_form(name));
  const bool there = std::find(before.begin(), before.end(), key) != before.end();
  require(add_roster_name(files, name) == !there, "a name is added when it is not there");
  std::vector<std::string> expected = before;
  if (!there) expected.push_back(key);
  require(read_roster(files) == expected, "the roster reads as the old names and the new one");
  require(!files.exists(kRosterBackup), "no work file is left");
  require(!add_roster_name(files, name), "a name added is there");
  return 0;
}
