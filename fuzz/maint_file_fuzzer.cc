// maint.vpm, the Auto-Magic day counter. A counter read is written and read
// back the same; the date the door writes reads as its digits; an error
// names the line whose word is not a number.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "files/clock_text.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/text_lines.h"
#include "maintenance/maint_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::maintenance;
  using pool::fuzz::require;
  const std::string_view bytes = pool::fuzz::as_text(data, size);
  MaintCounter counter;
  std::string error;
  if (parse_maint_file(bytes, &counter, &error)) {
    MaintCounter again;
    require(parse_maint_file(format_maint_file(std::to_string(counter.date), counter.days), &again,
                             &error),
            "a written counter reads");
    require(again == counter, "a written counter reads as the same counter");
  } else {
    require(pool::fuzz::names_line_without_number(bytes, error),
            "the error names the line that is not a number");
  }

  FuzzedDataProvider provider(data, size);
  // Any day from 1970 to 2105, as the door's clock gives it.
  const std::time_t when = provider.ConsumeIntegralInRange<std::int64_t>(0, 4294967295);
  const auto days = provider.ConsumeIntegral<std::int16_t>();
  const std::string today = pool::files::date_yymmdd(when);
  require(today.size() == 6, "a date is six digits");
  MaintCounter written;
  require(parse_maint_file(format_maint_file(today, days), &written, &error),
          "the counter the door writes reads");
  require(written == MaintCounter{std::stoi(today), days},
          "the counter the door writes reads as its date and days");
  return 0;
}
