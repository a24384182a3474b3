#include "week_files/result_sentences.h"

#include "files/letter_case.h"
#include "files/text_reader.h"

namespace pool::week_files {

std::optional<std::string> format_result_sentence(std::string_view result,
                                                  std::string_view visitor_name,
                                                  std::string_view home_name) {
  std::string visitor(visitor_name);
  std::string home(home_name);
  files::upcase(visitor);
  files::upcase(home);
  const char letter = result.empty() ? '\0' : result[0];
  std::string line;
  switch (letter) {
    case 'H':
      line =
          "@X0A" + home + " @X0E defeated @X0C " + visitor + " @X0E at home......................";
      break;
    case 'V':
      line =
          "@X0A" + visitor + " @X0E defeated @X0C " + home + " @X0E on the road..................";
      break;
    case 'T':
      line =
          "@X0A" + visitor + " @X0E and @X0C " + home + " @X0E tied...............................";
      break;
    default:
      return std::nullopt;
  }
  if (line.size() > kResultSentenceChars) line.resize(kResultSentenceChars);
  return line;
}

std::string format_result_sentences(const std::vector<GameResult>& games) {
  std::string out;
  for (const GameResult& game : games) {
    if (auto line = format_result_sentence(game.result, game.visitor, game.home)) {
      files::append_line(out, *line);
    }
  }
  files::append_line(out, "");
  return out;
}

std::vector<std::string> parse_result_sentences(std::string_view bytes, int count) {
  files::TextReader reader(bytes);
  std::vector<std::string> lines;
  lines.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
  for (int i = 0; i < count; ++i) lines.push_back(reader.read_line(kResultSentenceChars));
  return lines;
}

}  // namespace pool::week_files
