// options.def: the sysop level and the Good-Bye setting. What reads is a
// level a board can mean from a file that was not cut short, and writing it
// and reading it again gives the same values.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "session/configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::session;
  const std::string_view bytes = pool::fuzz::as_text(data, size);
  Options options;
  std::string error;
  if (!parse_options(bytes, &options, &error)) {
    pool::fuzz::require(!error.empty(), "a refused options.def says why");
    pool::fuzz::require(error.find("options.def") != std::string::npos,
                        "a refused options.def is named");
    return 0;
  }
  pool::fuzz::require(
      options.sysop_level >= kLowestSysopLevel && options.sysop_level <= kHighestSysopLevel,
      "the level read is one a board can mean");
  pool::fuzz::require(options.goodbye.text().size() <= 1, "line 2 keeps one character");
  // Line 1 ended in a line end before any Ctrl-Z: the level was not cut.
  const std::string_view text = bytes.substr(0, bytes.find('\x1a'));
  pool::fuzz::require(text.find_first_of("\r\n") != std::string_view::npos,
                      "a file without a line end is refused");
  const std::string written = format_options(options);
  Options again;
  pool::fuzz::require(parse_options(written, &again, &error), "written options read");
  pool::fuzz::require(again == options, "written options read as the same values");
  return 0;
}
