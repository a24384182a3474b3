#include "week_files/winner_candidates.h"

#include "files/text_reader.h"

namespace pool::week_files {
namespace {

constexpr std::size_t kNameChars = 25;

bool read_guess(files::TextReader& reader, std::int16_t* guess, std::string* error) {
  std::int32_t value = 0;
  if (!files::read_number_or_error(reader, "guess", &value, error)) return false;
  *guess = static_cast<std::int16_t>(value);
  return true;
}

}  // namespace

std::string format_winner_candidates(const std::vector<WinnerCandidate>& candidates) {
  std::string out;
  for (const WinnerCandidate& candidate : candidates) {
    files::append_line(out, candidate.name);
    files::append_line(out, std::to_string(candidate.total_guess));
    files::append_line(out, std::to_string(candidate.home_guess));
  }
  return out;
}

bool parse_winner_candidates(std::string_view bytes, std::vector<WinnerCandidate>* candidates,
                             std::string* error) {
  files::TextReader reader(bytes);
  std::vector<WinnerCandidate> read;
  while (!reader.at_end()) {
    WinnerCandidate candidate;
    candidate.name = reader.read_line(kNameChars);
    if (!read_guess(reader, &candidate.total_guess, error)) return false;
    if (!read_guess(reader, &candidate.home_guess, error)) return false;
    read.push_back(std::move(candidate));
  }
  *candidates = std::move(read);
  return true;
}

}  // namespace pool::week_files
