#include "bulletins/poolbull.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "bulletins/bulletin_settings.h"
#include "bulletins/bulletin_text.h"
#include "files/text_reader.h"

namespace pool::bulletins {
namespace {

constexpr std::string_view kDoorConfiguration = "POOL.CNF";
constexpr std::size_t kAnswerChars = 50;

// An answer line from the console, its first 50 characters kept. False when
// input has ended.
bool read_answer(std::istream& in, std::string* answer) {
  if (!std::getline(in, *answer)) return false;
  if (!answer->empty() && answer->back() == '\r') answer->pop_back();
  if (answer->size() > kAnswerChars) answer->resize(kAnswerChars);
  return true;
}

// Asks for the four output paths and saves NOPCB.CNF. False when it cannot
// be asked for or was not saved.
bool create_settings(BulletinConsole& console, BulletinFiles& files) {
  std::ostream& out = console.out;
  if (!console.terminal) {
    out << "Unable to locate NOPCB.CNF.\n"
        << "No terminal to ask on: create NOPCB.CNF in this directory with four lines,\n"
        << "the file names of the ASCII points ranking, the ANSI points ranking,\n"
        << "the ASCII cash ranking and the ANSI cash ranking (or run poolbull once\n"
        << "from a terminal to be asked for them).\n"
        << std::flush;
    return false;
  }
  out << "\x1b[2J";
  out << "Unable to locate NOPCB.CNF.\n\n"
      << "I need to know where you want your bulletins placed for your board.\n\n"
      << "Example:  C:\\PCB\\BULLETINS\\BLT1   USE FULL DRIVE:PATH\\FILENAMES!\n\n";
  std::array<std::string, 4> answers;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    // A blank answer would be saved as a file name of nothing, and every
    // later run would fail on it: the question is asked again.
    do {
      out << kSettingsPrompts[i] << std::flush;
      if (!read_answer(console.in, &answers[i])) {
        out << "\nNo answer: NOPCB.CNF was not saved.\n" << std::flush;
        return false;
      }
    } while (answers[i].find_first_not_of(" \t") == std::string::npos);
  }
  if (!files.write(kSettingsFileName, format_bulletin_settings(answers))) return false;
  out << "Saving Settings, Delete or edit NOPCB.CNF to change.\n" << std::flush;
  return true;
}

// The reason a settings file's line gives no file name, or nothing when it
// gives one.
std::optional<std::string> no_name(std::string_view bytes, int line, std::string_view name) {
  if (name.find_first_not_of(" \t") != std::string_view::npos) return std::nullopt;
  if (bytes.find_first_not_of(" \t\r\n\x1a") == std::string_view::npos) return "FILE IS EMPTY";
  return "NO FILE NAME IN LINE " + std::to_string(line);
}

}  // namespace

int run_poolbull(BulletinConsole& console, BulletinFiles& files, Rankings* rankings) {
  if (!files.exists(kSettingsFileName) && !create_settings(console, files)) return kRunFailed;
  std::string settings;
  if (!files.read(kSettingsFileName, &settings)) return kRunFailed;
  const BulletinPaths outputs = parse_bulletin_settings(settings);
  {
    const std::string* names[] = {&outputs.ascii_points, &outputs.ansi_points, &outputs.ascii_cash,
                                  &outputs.ansi_cash};
    for (int line = 1; line <= 4; ++line) {
      if (auto reason = no_name(settings, line, *names[line - 1])) {
        files.report_bad_name(*reason, kSettingsFileName, "read");
        return kRunFailed;
      }
    }
  }

  if (!files.exists(kDoorConfiguration)) {
    console.out << "Unable to locate POOL.CNF.\n"
                << "This program must be run in the pool door directory.\n"
                << std::flush;
    return kRunFailed;
  }
  std::string configuration;
  if (!files.read(kDoorConfiguration, &configuration)) return kRunFailed;
  files::TextReader lines(configuration);
  for (int line = 1; line <= 6; ++line) lines.read_line();
  const std::string scores_path = lines.read_line(255);
  const std::string cash_path = lines.read_line(255);
  for (const auto& [line, path] : {std::pair{7, &scores_path}, std::pair{8, &cash_path}}) {
    if (auto reason = no_name(configuration, line, *path)) {
      files.report_bad_name(*reason, kDoorConfiguration, "read");
      return kRunFailed;
    }
  }
  if (files.missing(scores_path) && files.missing(cash_path)) {
    // The door writes both when its season starts and at every weekly run.
    console.out << "No week has been run yet: there are no standings to make bulletins of.\n"
                << "The door writes " << scores_path << " and " << cash_path
                << " (POOL.CNF lines 7 and 8) when its\n"
                << "season starts, at its first visit, and at every weekly run.\n"
                << std::flush;
    return kRunFailed;
  }

  console.out << "Generating Bulletins for Vexlowpickmaster.\n" << std::flush;
  std::string scores;
  std::string cash;
  if (!files.read(scores_path, &scores) || !files.read(cash_path, &cash)) return kRunFailed;
  Rankings read = read_rankings(scores, cash);
  const Bulletins made = make_bulletins(read);
  const bool written = files.write(outputs.ascii_points, made.ascii_points) &&
                       files.write(outputs.ansi_points, made.ansi_points) &&
                       files.write(outputs.ascii_cash, made.ascii_cash) &&
                       files.write(outputs.ansi_cash, made.ansi_cash);
  if (rankings != nullptr) *rankings = std::move(read);
  return written ? kRunDone : kRunFailed;
}

}  // namespace pool::bulletins
