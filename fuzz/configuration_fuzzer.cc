// The door's configuration file and options.def. A configuration that
// reads is written back by the door (the lock, the week), so writing it and
// reading it again must give the same values.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "session/configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::session;
  const std::string_view bytes = pool::fuzz::as_text(data, size);
  std::string error;
  Configuration config;
  if (parse_configuration(bytes, &config, &error)) {
    const std::string written = format_configuration(config);
    Configuration again;
    pool::fuzz::require(parse_configuration(written, &again, &error),
                        "a written configuration reads");
    pool::fuzz::require(again == config, "a written configuration reads as the same values");
    pool::fuzz::require_equal(format_configuration(again), written,
                              "a configuration is written the same way twice");
  }
  Options options;
  parse_options(bytes, &options, &error);
  return 0;
}
