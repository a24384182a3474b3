// poolbull's field cutter, and the four bulletins over any two standings
// files. The fields of a line are its first characters in order, each no
// longer than its length.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bulletins/bulletin_text.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using pool::fuzz::require;
  FuzzedDataProvider provider(data, size);
  std::vector<std::size_t> lengths(provider.ConsumeIntegralInRange<int>(0, 12));
  std::size_t total = 0;
  for (std::size_t& n : lengths) {
    n = provider.ConsumeIntegralInRange<std::size_t>(0, 40);
    total += n;
  }
  const std::string line = provider.ConsumeRandomLengthString(200);
  const std::vector<std::string> fields = pool::bulletins::cut_fields(line, lengths);
  require(fields.size() == lengths.size(), "a field for every length");
  std::string joined;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    require(fields[i].size() <= lengths[i], "a field is no longer than its length");
    joined += fields[i];
  }
  pool::fuzz::require_equal(joined, line.substr(0, std::min(total, line.size())),
                            "the fields are the line's first characters in order");

  const std::string scores = provider.ConsumeRandomLengthString(4000);
  const std::string cash = provider.ConsumeRemainingBytesAsString();
  pool::bulletins::make_bulletins(scores, cash);
  return 0;
}
