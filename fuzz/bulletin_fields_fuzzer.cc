// poolbull's field cutter, its settings file, and the four bulletins over
// any two standings files. The fields of a line are its first characters in
// order, each no longer than its length; the settings poolbull writes from
// the sysop's answers read back as those answers.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bulletins/bulletin_settings.h"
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

  std::array<std::string, 4> answers;
  for (std::string& answer : answers) {
    answer = provider.ConsumeRandomLengthString(80);
    for (char& c : answer) {
      if (static_cast<unsigned char>(c) < 0x20) c = '_';  // typed, so no line ends
    }
  }
  const pool::bulletins::BulletinPaths paths =
      pool::bulletins::parse_bulletin_settings(pool::bulletins::format_bulletin_settings(answers));
  const std::string read[] = {paths.ascii_points, paths.ansi_points, paths.ascii_cash,
                              paths.ansi_cash};
  for (std::size_t i = 0; i < answers.size(); ++i) {
    pool::fuzz::require_equal(read[i], answers[i].substr(0, 64),
                              "the settings read back as the answers");
  }
  pool::bulletins::parse_bulletin_settings(line);

  const std::string scores = provider.ConsumeRandomLengthString(4000);
  const std::string cash = provider.ConsumeRemainingBytesAsString();
  pool::bulletins::make_bulletins(scores, cash);
  return 0;
}
