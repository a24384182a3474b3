// The backup an undo acts on: any bytes are refused or read whole, and a
// backup that reads is written back as the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "files/run_backup.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::files;
  const std::string_view bytes = pool::fuzz::as_text(data, size);
  RunBackup backup;
  if (!parse_backup(bytes, &backup).ok()) {
    pool::fuzz::require(backup.files.empty(), "a refused backup names no file");
    return 0;
  }
  pool::fuzz::require_equal(format_backup(backup), bytes, "a backup that reads writes back whole");
  return 0;
}
