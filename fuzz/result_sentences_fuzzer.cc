// last.vpm, the scored week's results as sentences: exactly the lines asked
// for, each at most 70 characters, the first lines the same however many
// are asked; the file the run writes reads as its sentences and then an
// empty line.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/text_lines.h"
#include "week_files/result_sentences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::week_files;
  using pool::fuzz::require;
  const std::string_view bytes = pool::fuzz::as_text(data, size);
  const std::vector<std::string> most = parse_result_sentences(bytes, 15);
  for (int count = -1; count <= 15; ++count) {
    const std::vector<std::string> lines = parse_result_sentences(bytes, count);
    require(lines.size() == static_cast<std::size_t>(count < 0 ? 0 : count),
            "exactly the lines asked for");
    for (std::size_t i = 0; i < lines.size(); ++i) {
      require(lines[i].size() <= kResultSentenceChars, "a sentence is at most 70 characters");
      require(lines[i] == most[i], "the first lines do not depend on how many are read");
    }
  }

  FuzzedDataProvider provider(data, size);
  std::vector<GameResult> games(provider.ConsumeIntegralInRange<int>(0, 14));
  std::vector<std::string> sentences;
  for (GameResult& game : games) {
    game.result = provider.ConsumeRandomLengthString(2);
    game.visitor = pool::fuzz::one_line(provider.ConsumeRandomLengthString(30));
    game.home = pool::fuzz::one_line(provider.ConsumeRandomLengthString(30));
    if (const std::optional<std::string> line =
            format_result_sentence(game.result, game.visitor, game.home)) {
      require(line->size() <= kResultSentenceChars, "a sentence is written cut to 70");
      sentences.push_back(*line);
    }
  }
  const std::vector<std::string> read = parse_result_sentences(
      format_result_sentences(games), static_cast<int>(sentences.size()) + 1);
  sentences.emplace_back();
  require(read == sentences, "the written file reads as its sentences and an empty line");
  return 0;
}
