#include "services/door_services.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <iostream>

#include "files/clock_text.h"
#include "files/error_log.h"
#include "files/letter_case.h"
#include "services/colour_codes.h"
#include "services/console_log.h"
#include "services/number_text.h"
#include "services/text_replace.h"

namespace pool::services {

namespace {

constexpr unsigned char kCtrlZ = 0x1A;
constexpr unsigned char kEscape = 0x1B;
constexpr std::size_t kInputLimit = 255;

// The longest wait of one read, so limits are looked at often enough and a
// dead line is never polled in a loop without sleeping.
constexpr int kReadSliceMs = 1000;

// The last row of the 80x25 screen.
constexpr int kBottomRow = 25;

}  // namespace

DoorServices::DoorServices(Connection& connection, files::Clock& clock, DoorSettings settings,
                           files::FileSystem& file_system)
    : connection_(connection),
      clock_(clock),
      settings_(std::move(settings)),
      files_(file_system, clock, file_reports_,
             {settings_.retry_count, settings_.delays, settings_.backups_kept}) {
  settings_.caller.minutes_left = std::clamp(settings_.caller.minutes_left, 0, 1440);
  if (settings_.caller.name.size() > 30) settings_.caller.name.resize(30);
  start_ms_ = clock_.monotonic_ms();
  last_key_ms_ = start_ms_;
}

DoorServices::~DoorServices() { flush(); }

void DoorServices::set_caller_name(std::string name) {
  if (name.size() > 30) name.resize(30);
  settings_.caller.name = std::move(name);
}

// --- output --------------------------------------------------------------

namespace {
// Output waiting beyond this much goes out without waiting for a key.
constexpr std::size_t kOutputBuffer = 8192;
}  // namespace

void DoorServices::send(std::string_view bytes) {
  if (bytes.empty()) return;
  if (line_gone_) return;
  if (settings_.utf8) {
    pending_ += cp437_to_utf8(bytes);
  } else if (settings_.eight_bit_controls) {
    for (const char c : bytes) {
      const auto byte = static_cast<unsigned char>(c);
      pending_ += byte >= 0x80 && byte < 0xA0 ? '?' : c;
    }
  } else {
    pending_ += bytes;
  }
  if (pending_.size() >= kOutputBuffer) flush();
}

void DoorServices::flush() {
  if (pending_.empty()) return;
  if (line_gone_) {
    pending_.clear();
    return;
  }
  const bool ok = connection_.write(pending_);
  pending_.clear();
  if (!ok) {
    line_gone_ = true;
    session_over_ = true;
  }
}

void DoorServices::display(std::string_view text) {
  std::string out = expand_display_string(text, caller_graphics());
  if (out.find('@') != std::string::npos) {
    replace_all(out, "@TIMEUSED@", std::to_string(minutes_used()));
    replace_all(out, "@TIMELEFT@", std::to_string(minutes_left()));
  }
  if (out.find('\n') != std::string::npos) cursor_row_ = 0;
  send(out);
}

void DoorServices::display_line(std::string_view text) {
  display(text);
  newline();
}

void DoorServices::newline() {
  send("\r\n");
  ++lines_since_pause_;
  if (cursor_row_ != 0) cursor_row_ = std::min(cursor_row_ + 1, kBottomRow);
}

void DoorServices::beep() { send("\a"); }

void DoorServices::cursor_to(int column, int row) {
  column = std::clamp(column, 1, 255);
  row = std::clamp(row, 1, 255);
  send("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "f");
  cursor_row_ = std::min(row, kBottomRow);
}

void DoorServices::clear_screen() {
  // ESC[2J homes the cursor on BBS terminals (as ANSI.SYS did) but not on
  // VT100-style ones; ESC[H makes every terminal start at the top left.
  send("\x1b[2J\x1b[H");
  lines_since_pause_ = 0;
  cursor_row_ = 1;
}

void DoorServices::local_clear_eol() {
  // A remote session has no console of its own: standard error may be the
  // caller's line.
  if (!settings_.console && !settings_.local) return;
  // In a LOCAL session the console is the caller's terminal: what the
  // caller was shown goes first.
  flush();
  std::ostream& out = settings_.console ? *settings_.console : std::cerr;
  out << "\x1b[K" << std::flush;
}

void DoorServices::show_time_status() {
  display("$YELLOW$($GREEN$@TIMEUSED@ used, $RED$@TIMELEFT@ left$YELLOW$) ");
}

void DoorServices::more_prompt_if_needed(bool* stop, bool* nonstop) {
  const int page = settings_.caller.page_length;
  if (*nonstop || !paging_ || page <= 5 || lines_since_pause_ < page) return;
  // A visit that is ending (a good-bye) shows its last screens without
  // stopping for keys that will not come.
  if (session_over_) return;
  display("$YELLOW$More: (Enter) yes, (N)o, (NS) non-stop? ");
  std::string answer;
  unsigned char key = 0;
  while (get_key(&key)) {
    if (key == '\r') break;
    if ((key == 8 || key == 127) && !answer.empty()) {
      answer.pop_back();
      send("\b \b");
    } else if (key >= 32 && key < 127 && answer.size() < 3) {
      answer.push_back(static_cast<char>(key));
      send(std::string(1, static_cast<char>(key)));
    }
  }
  files::upcase(answer);
  send(caller_graphics() ? "\r\x1b[K" : "\r" + std::string(45, ' ') + "\r");
  lines_since_pause_ = 0;
  if (session_over_ || answer == "N") *stop = true;
  if (answer == "NS") *nonstop = true;
}

// Shows one line of a display file, or a piece of a long one: in display
// strings of at most 240 characters, never splitting an "@X" code.
void DoorServices::display_text(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size()) {
    std::size_t take = std::min(kDisplayStringLimit, line.size() - at);
    if (at + take < line.size()) {
      std::size_t code = line.rfind("@X", at + take - 1);
      if (code != std::string::npos && code >= at && code + 4 > at + take && code > at) {
        take = code - at;
      }
    }
    display(line.substr(at, take));
    at += take;
  }
}

// What display_file has of the line being gathered, and whether the
// caller stopped the file at a "More:" prompt.
struct DoorServices::DisplayLines {
  // A line keeps its first kLineLimit bytes (far more than a screen of
  // colour codes) and drops the rest, as the door's text readers do, so one
  // line of a huge file cannot grow the door either.
  static constexpr std::size_t kLineLimit = 16384;
  std::string line;
  bool dropping = false;  // past kLineLimit: the rest of the line goes
  bool stop = false;
  bool nonstop = false;
};

std::string DoorServices::display_file_path(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  if (name.empty()) return "";  // an empty setting names no file, not "G"
  if (caller_graphics() && files_.exists(std::string(name) + "G")) {
    return files_.resolve_name(std::string(name) + "G");
  }
  if (files_.exists(name)) return files_.resolve_name(name);
  return "";
}

files::UniqueFd DoorServices::open_display_file(const std::string& path) {
  // Opened without waiting for a writer, so that a pipe cannot hold the
  // door up; a device or a pipe (/dev/zero, a FIFO) is no display file: it
  // could block or never end.
  files::Result<files::UniqueFd> opened =
      files_.open_shared(path, O_RDONLY | O_NONBLOCK, "display");
  // Reported on the console; a display file is never fatal.
  if (!opened.ok()) return files::UniqueFd();
  files::UniqueFd fd = std::move(*opened);
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    files_.report_error("NOT A FILE", path, "display");
    return files::UniqueFd();
  }
  return fd;
}

void DoorServices::show_display_line(DisplayLines& lines, bool with_end) {
  std::string& line = lines.line;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A code cut short by the limit would swallow what follows it.
  if (const std::size_t code = line.rfind('@');
      lines.dropping && code != std::string::npos && code + 4 > line.size()) {
    line.resize(code);
  }
  // A page of lines has been shown and another follows: ask first.
  more_prompt_if_needed(&lines.stop, &lines.nonstop);
  if (lines.stop) return;
  display_text(line);
  if (with_end) newline();
  line.clear();
  lines.dropping = false;
}

void DoorServices::show_display_bytes(DisplayLines& lines, std::string_view bytes) {
  while (!bytes.empty() && !lines.stop && !line_gone_) {
    const std::size_t end = bytes.find('\n');
    const std::string_view part = bytes.substr(0, end);
    if (!lines.dropping) {
      lines.line.append(part.substr(0, DisplayLines::kLineLimit - lines.line.size()));
      lines.dropping = lines.line.size() >= DisplayLines::kLineLimit;
    }
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
    show_display_line(lines, true);
  }
}

void DoorServices::display_file(std::string_view name) {
  const std::string path = display_file_path(name);
  if (path.empty()) return;
  files::UniqueFd fd = open_display_file(path);
  if (!fd) return;

  // Read as a stream: the file is never held whole.
  constexpr std::size_t kChunk = 8192;
  DisplayLines lines;
  bool ended = false;  // Ctrl-Z or the end of the file
  std::int64_t offset = 0;
  std::string chunk;
  while (!ended && !lines.stop && !line_gone_) {
    chunk.clear();
    // What could be read is shown; a display file is never fatal.
    if (!files_.system().read_at(fd.get(), offset, kChunk, &chunk).ok() || chunk.empty()) break;
    offset += static_cast<std::int64_t>(chunk.size());
    std::string_view bytes(chunk);
    if (auto eof = bytes.find(static_cast<char>(kCtrlZ)); eof != std::string_view::npos) {
      bytes = bytes.substr(0, eof);
      ended = true;
    }
    show_display_bytes(lines, bytes);
  }
  fd.reset();
  // The last line, without a line end.
  if (!lines.stop && !line_gone_ && !lines.line.empty()) show_display_line(lines, false);
  cursor_row_ = 0;
}

// --- input ---------------------------------------------------------------

void DoorServices::check_time_limit() {
  if (session_over_) return;
  const std::int64_t now = clock_.monotonic_ms();
  const std::int64_t allowed_ms = static_cast<std::int64_t>(settings_.caller.minutes_left) * 60000;
  const std::int64_t left_ms = allowed_ms - (now - start_ms_);
  if (left_ms <= 0) {
    newline();
    display_line("@X0CTime Limit Exceeded!");
    session_over_ = true;
    return;
  }
  // A warning as each of the last two minutes begins.
  const int warning_due = left_ms <= 60000 ? 2 : left_ms <= 120000 ? 1 : 0;
  if (warning_due > time_warnings_given_) {
    time_warnings_given_ = warning_due;
    warn(warning_due == 2 ? "@X0CWarning: less than one minute left!"
                          : "@X0CWarning: less than two minutes left!");
  }
  const std::int64_t idle_ms =
      static_cast<std::int64_t>(std::max(1, settings_.idle_minutes)) * 60000;
  const std::int64_t idle = now - last_key_ms_;
  if (idle >= idle_ms) {
    newline();
    display_line("@X0CKeyboard Time Expired!");
    session_over_ = true;
    return;
  }
  const std::int64_t warn_at = idle_ms > 120000 ? idle_ms - 60000 : idle_ms / 2;
  if (idle >= warn_at && !idle_warning_given_) {
    idle_warning_given_ = true;
    warn("@X0CAre you still there?  Press a key, or the door will end shortly.");
  }
}

void DoorServices::warn(std::string_view text) {
  beep();
  // The bottom row is the prompt's own when the cursor is on it (or may be).
  if (!full_screen_ || cursor_row_ == 0 || cursor_row_ >= kBottomRow) {
    newline();
    display_line(text);
    return;
  }
  // A full-screen layout stays as it stands: the warning goes on the bottom
  // row, below every box, and the cursor goes back to the prompt. Both
  // forms of save and restore, for VT100-style and ANSI.SYS-style terminals.
  // The rest of the row is cleared after the text, in the warning's colours,
  // so nothing of an earlier warning stays.
  const int row = cursor_row_;
  send("\0337\033[s");  // ESC 7, ESC[s (octal: a hex escape would take the 7)
  cursor_to(1, kBottomRow);
  display(text);
  send("\033[K\033[u\0338");  // ESC[u, ESC 8
  cursor_row_ = row;
}

bool DoorServices::get_key(unsigned char* key) {
  for (;;) {
    check_time_limit();
    flush();
    if (session_over_) return false;
    ReadResult got = connection_.read_byte(kReadSliceMs);
    if (got.status == ReadStatus::hangup) {
      line_gone_ = true;
      session_over_ = true;
      return false;
    }
    if (got.status == ReadStatus::timeout) continue;
    last_key_ms_ = clock_.monotonic_ms();
    idle_warning_given_ = false;
    unsigned char byte = got.byte;
    if (settings_.utf8) {
      std::optional<unsigned char> whole = utf8_keys_.feed(byte);
      if (!whole) continue;
      byte = *whole;
    }
    // CR LF, CR NUL, a lone CR and a lone LF are each one Enter, given as CR.
    if ((byte == '\n' || byte == 0) && last_key_was_cr_) {
      last_key_was_cr_ = false;
      continue;
    }
    last_key_was_cr_ = byte == '\r';
    if (byte == '\n') byte = '\r';
    *key = byte;
    return true;
  }
}

namespace {
// Arrow and function keys arrive as ESC [ ... final byte (or ESC O final);
// they mean nothing to the door's line editors, which skip them whole.
class KeySequenceSkipper {
 public:
  // True when key is part of such a sequence. After a lone ESC the next key
  // counts as typed.
  bool skip(unsigned char key) {
    switch (state_) {
      case State::none:
        if (key != kEscape) return false;
        state_ = State::escape;
        return true;
      case State::escape:
        if (key == '[' || key == 'O') {
          state_ = State::inside;
          return true;
        }
        state_ = State::none;
        return skip(key);
      case State::inside:
        if (key >= 0x40 && key <= 0x7E) state_ = State::none;
        return true;
    }
    return false;
  }

 private:
  enum class State { none, escape, inside };
  State state_ = State::none;
};
}  // namespace

std::string DoorServices::input_line() { return input_line(kInputLimit); }

std::string DoorServices::input_line(std::size_t max_length) {
  max_length = std::min(max_length, kInputLimit);
  std::string input_buffer;
  unsigned char key = 0;
  KeySequenceSkipper sequences;
  while (get_key(&key)) {
    if (sequences.skip(key)) continue;
    if (key == '\r') break;
    if (key == 8 || key == 127) {
      if (!input_buffer.empty()) {
        input_buffer.pop_back();
        send("\b \b");
      }
    } else if (key == 24 || key == 21) {  // Ctrl-X, Ctrl-U: erase the line
      while (!input_buffer.empty()) {
        input_buffer.pop_back();
        send("\b \b");
      }
    } else if (key >= 32) {
      if (input_buffer.size() < max_length) {
        input_buffer.push_back(static_cast<char>(key));
        send(std::string(1, static_cast<char>(key)));
      } else {
        beep();
      }
    }
  }
  if (session_over_) input_buffer.clear();
  // The caller has read what came before the prompt: the page starts anew.
  lines_since_pause_ = 0;
  files::upcase(input_buffer);
  if (input_buffer.ends_with(" NS") || input_buffer.ends_with(";NS")) {
    input_buffer.resize(input_buffer.size() - 3);
    paging_ = false;
  }
  newline();
  return input_buffer;
}

std::string DoorServices::edit_field(std::size_t max_length, bool echo, bool auto_enter,
                                     std::string input_buffer) {
  max_length = std::min(max_length, kInputLimit);
  if (input_buffer.size() > max_length) input_buffer.resize(max_length);
  auto show = [&](unsigned char c) { send(std::string(1, echo ? static_cast<char>(c) : '.')); };
  unsigned char key = 0;
  KeySequenceSkipper sequences;
  while (!(auto_enter && input_buffer.size() >= max_length) && get_key(&key)) {
    if (key == kEscape) {
      // ESC erases the field. A key sequence begins the same way, so an
      // arrow key erases it too.
      while (!input_buffer.empty()) {
        input_buffer.pop_back();
        send("\b \b");
      }
    }
    if (sequences.skip(key)) continue;
    if (key == '\r') break;
    if (key == 8 || key == 127) {
      if (!input_buffer.empty()) {
        input_buffer.pop_back();
        send("\b \b");
      }
    } else if (key == '\t') {
      while (input_buffer.size() < max_length) {
        input_buffer.push_back(' ');
        show(' ');
      }
    } else if (key >= 32) {
      if (input_buffer.size() < max_length) {
        input_buffer.push_back(static_cast<char>(key));
        show(key);
      } else {
        beep();
      }
    }
  }
  lines_since_pause_ = 0;  // an answer, as after input_line
  return input_buffer;
}

NextWord next_word(std::string& input_buffer) {
  std::size_t at = 0;
  while (at < input_buffer.size() && input_buffer[at] == ' ') ++at;
  std::size_t end = at;
  auto ends_word = [](unsigned char c) { return c <= ' ' || c == ';' || c == ','; };
  while (end < input_buffer.size() && !ends_word(static_cast<unsigned char>(input_buffer[end]))) {
    ++end;
  }
  NextWord word;
  word.command_word = input_buffer.substr(at, end - at);
  if (end < input_buffer.size()) ++end;  // the delimiter goes with the word
  input_buffer.erase(0, end);
  word.command_value = digits_value16(word.command_word);
  return word;
}

void DoorServices::press_enter() {
  newline();
  display("$YELLOW$Press (Enter) to continue: ");
  unsigned char key = 0;
  while (get_key(&key) && key != '\r') {
  }
  send(caller_graphics() ? "\r\x1b[K" : "\r" + std::string(28, ' ') + "\r");
  lines_since_pause_ = 0;
}

void DoorServices::pause_if_needed() {
  if (lines_since_pause_ > 1 && paging_) press_enter();
}

// --- time ----------------------------------------------------------------

int DoorServices::minutes_used() {
  return static_cast<int>((clock_.monotonic_ms() - start_ms_) / 60000);
}

std::int16_t DoorServices::minutes_left() {
  std::int64_t left = settings_.caller.minutes_left - minutes_used();
  return static_cast<std::int16_t>(std::max<std::int64_t>(left, 0));
}

std::string DoorServices::date_yymmdd() { return files::date_yymmdd(clock_.wall_now()); }

std::string DoorServices::time_hhmm() { return files::time_hhmm(clock_.wall_now()); }

std::uint64_t DoorServices::clock_seed() { return files::clock_seed(clock_); }

void DoorServices::delay_ms(std::int32_t ms) {
  flush();
  if (settings_.delays && ms > 0) clock_.sleep_ms(ms);
}

// --- files ---------------------------------------------------------------

void DoorServices::FileReportsToDoor::waiting_for_files() {
  door_.display_line("@X0EThe pool's files are busy on another node.  Please wait...");
  door_.flush();
}

void DoorServices::local_console(std::string_view text) {
  // A report may hold a name as the board gave it: shown as characters, so
  // a byte such as 0x9B never reaches the sysop's terminal as a control.
  // The console log is read on the system's terminal: UTF-8 (its line
  // turns control bytes into blanks).
  if (!settings_.console && !settings_.local) {
    append_console_log(files_.system(),
                       console_log_line(clock_.wall_now(), node(), cp437_to_utf8(text)));
    return;
  }
  flush();  // the same terminal in a LOCAL session: in the order shown
  std::ostream& out = settings_.console ? *settings_.console : std::cerr;
  out << console_text(text, settings_.utf8) << (settings_.local ? "\r\n" : "\n") << std::flush;
}

std::string DoorServices::error_log_line(std::string_view error) const {
  return files::error_log_line(clock_.wall_now(), node(), console_text(caller_name(), true),
                               program_title, console_text(error, true));
}

// --- the visit -----------------------------------------------------------

void DoorServices::request_logoff() {
  logoff_requested_ = true;
  session_over_ = true;
}

void DoorServices::return_to_board() {
  newline();
  if (!settings_.local && !session_over_) display_line("Returning to system.  Please wait...");
  throw files::DoorExit{0};
}

void DoorServices::fatal_error(std::string_view error) {
  if (in_fatal_) throw files::DoorExit{99};  // a failure while reporting one
  in_fatal_ = true;
  // No other node waits on this one while the report is read.
  files_.release_locks();
  const std::string report = error_log_line(error);
  if (!files::append_error_log(files_.system(), report)) {
    // The error would be recorded nowhere (a full disk leaves $door.err
    // empty): the console log and standard error get the report instead,
    // standard error unless it is the caller's line.
    const std::string unlogged = std::string("Unable to write ") + files::kErrorLogFile + ": " +
                                 report.substr(0, report.size() - 2);
    append_console_log(files_.system(), console_log_line(clock_.wall_now(), node(), unlogged));
    if (settings_.local || !files::standard_error_is_callers_line()) {
      std::cerr << unlogged << std::endl;
    }
  }
  local_console(std::string(error));
  newline();
  display_line("$RED$" + std::string(error));
  if (!settings_.local) {
    display_line("Fatal Error!  Returning to system...");
  } else if (settings_.delays) {
    flush();
    // The sysop at the console gets up to 15 seconds to read it.
    const std::int64_t until = clock_.monotonic_ms() + 15000;
    while (!session_over_ && clock_.monotonic_ms() < until) {
      ReadResult got = connection_.read_byte(500);
      if (got.status == ReadStatus::hangup) break;
      if (got.status == ReadStatus::byte && (got.byte == '\r' || got.byte == '\n')) break;
    }
  }
  throw files::DoorExit{99};
}

void DoorServices::log_error(std::string_view error) {
  files::append_error_log(files_.system(), error_log_line(error));
  local_console(std::string(error));
}

void DoorServices::stop(int code) { throw files::DoorExit{code}; }

void DoorServices::close_connection() {
  flush();
  if (logoff_requested_ && settings_.socket) {
    connection_.disconnect();
  } else {
    connection_.close();
  }
}

}  // namespace pool::services
