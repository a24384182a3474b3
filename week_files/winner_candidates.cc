#include "week_files/winner_candidates.h"

#include "files/text_reader.h"

namespace pool::week_files {
namespace {

constexpr std::size_t kNameChars = 25;

files::Status read_guess(files::TextReader& reader, std::int16_t* guess) {
  const files::Result<std::int32_t> value = files::read_number_or_error(reader, "guess");
  if (!value.ok()) return value.status();
  *guess = static_cast<std::int16_t>(*value);
  return {};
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

files::Status parse_winner_candidates(std::string_view bytes,
                                      std::vector<WinnerCandidate>* candidates) {
  files::TextReader reader(bytes);
  std::vector<WinnerCandidate> read;
  while (!reader.at_end()) {
    WinnerCandidate candidate;
    candidate.name = reader.read_line(kNameChars);
    if (files::Status status = read_guess(reader, &candidate.total_guess); !status.ok()) {
      return status;
    }
    if (files::Status status = read_guess(reader, &candidate.home_guess); !status.ok()) {
      return status;
    }
    read.push_back(std::move(candidate));
  }
  *candidates = std::move(read);
  return {};
}

}  // namespace pool::week_files
