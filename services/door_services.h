#pragma once
// The door services: everything the door shows and reads passes through here.
// One object per visit, on a Connection and a Clock; game code receives it as
// a parameter. Names follow the operations the rest of the door calls.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "files/clock.h"
#include "files/door_exit.h"
#include "files/door_files.h"
#include "files/file_system.h"
#include "services/caller_info.h"
#include "services/charset.h"
#include "services/connection.h"

namespace pool::services {

struct DoorSettings {
  CallerInfo caller;
  std::string config_file_name;  // first command-line argument
  bool local = false;            // LOCAL on the command line
  bool socket = false;           // the caller is on a socket the door hangs up
  bool utf8 = false;             // send UTF-8 instead of code page 437
  // Code page 437 to a terminal not known to take it (a LOCAL console whose
  // locale is not UTF-8, with no POOLDOOR_CHARSET): bytes 128 to 159 go as
  // "?", since such a terminal takes them as controls (0x9B is a CSI).
  bool eight_bit_controls = false;
  bool delays = true;               // POOLDOOR_DELAYS=off makes every wait zero
  int idle_minutes = 5;             // keyboard time-out (POOLDOOR_IDLE_MINUTES)
  int retry_count = 5;              // attempts of a refused open (RETRY_COUNT)
  int backups_kept = 4;             // runs kept for an undo (POOLDOOR_UNDO_RUNS)
  bool closing_enter = false;       // Enter after the closing screen (POOLDOOR_CLOSING_ENTER)
  std::ostream* console = nullptr;  // console reports; nullptr: std::cerr or $console.log
};

// The first word of a command line and its figure.
struct NextWord {
  std::string command_word;        // empty when the line held none
  std::int16_t command_value = 0;  // digits_value16 of command_word
};

// Takes the first word off line: leading blanks are skipped, the word ends
// at a blank, a control character, ";" or ",", and that delimiter goes with
// it; the rest of the line stays in line.
NextWord next_word(std::string& line);

class DoorServices {
 public:
  // The door's files go through file_system (tests give a failing fake).
  DoorServices(Connection& connection, files::Clock& clock, DoorSettings settings,
               files::FileSystem& file_system = files::posix_file_system());
  // Sends what is still buffered.
  ~DoorServices();
  DoorServices(const DoorServices&) = delete;
  DoorServices& operator=(const DoorServices&) = delete;

  // --- values the program reads or sets -------------------------------
  std::string program_title;  // first 20 characters are used

  // Sends what is buffered first, so a line that is gone is seen here.
  bool session_over() {
    flush();
    return session_over_;
  }
  const std::string& caller_name() const { return settings_.caller.name; }
  // The sysop at the console has no drop file: start-up gives the name
  // (cut to 30 characters) once the configuration is read.
  void set_caller_name(std::string name);
  int caller_security() const { return settings_.caller.security; }
  bool caller_graphics() const { return settings_.caller.graphics; }
  int node() const { return settings_.caller.node; }
  const std::string& config_file_name() const { return settings_.config_file_name; }
  const DoorSettings& settings() const { return settings_; }
  // The visit's layout: on once the caller has the full-screen (ANSI) one,
  // so that warnings go to the bottom row instead of the cursor.
  void set_full_screen(bool on) { full_screen_ = on; }
  bool full_screen() const { return full_screen_; }

  // --- output ----------------------------------------------------------
  // What the door shows is gathered and sent in one write at the next key
  // wait, pause, hang-up check (session_over) or close, or once a few
  // kilobytes are waiting; flush sends it now.
  void flush();
  void display(std::string_view text);       // display string, no newline
  void display_line(std::string_view text);  // display, then newline
  void newline();                            // CR LF, counts the line
  void beep();
  void cursor_to(int column, int row);  // ESC[row;columnf
  void clear_screen();                  // ESC[2J
  void local_clear_eol();               // sysop's console only (nothing when remote)
  void show_time_status();
  // Shows a display file; name + "G" is preferred for a graphics caller.
  // Missing, or not a regular file: nothing. Read as a stream, never whole.
  // Ctrl-Z ends it; "More:" after a page of lines.
  void display_file(std::string_view name);

  // --- input -----------------------------------------------------------
  // The line typed: up to 255 characters, echoed, upper-cased; then a
  // newline. A line that ends in " NS" or ";NS" loses that ending and turns
  // paging off. Empty when the visit ends meanwhile. An answer (here and in
  // edit_field) starts the "More:" count of lines again.
  std::string input_line();
  // The same, taking at most max_length characters (a key beyond beeps): an
  // answer on a full-screen layout stays within the cells its prompt clears
  // afterwards.
  std::string input_line(std::size_t max_length);
  // The field as edited, starting from buffer (cut to max_length; it is not
  // drawn): kept as typed, no upper-casing, no newline afterwards. With
  // echo false each character shows as "."; with auto_enter the field ends
  // by itself when full.
  std::string edit_field(std::size_t max_length, bool echo, bool auto_enter,
                         std::string buffer = {});
  // "Press (Enter) to continue:", a line read and thrown away, the prompt
  // erased again.
  void press_enter();
  void pause_if_needed();

  // --- time ------------------------------------------------------------
  std::int16_t minutes_left();
  int minutes_used();
  std::string date_yymmdd();
  std::string time_hhmm();
  void delay_ms(std::int32_t ms);
  // A seed for a random generator, from the wall clock and the monotonic one.
  std::uint64_t clock_seed();

  // --- files ------------------------------------------------------------
  // The door directory's files; their failures are reported on the console
  // and end the visit through fatal_error.
  files::DoorFiles& files() { return files_; }
  int retry_count() const { return settings_.retry_count; }
  bool delays_on() const { return settings_.delays; }

  // A line on the sysop's console: the terminal (standard error) in a LOCAL
  // session, the console log "$console.log" in a remote one; never the
  // remote caller's screen.
  void local_console(std::string_view text);

  // --- the visit -------------------------------------------------------
  void request_logoff();
  bool logoff_requested() const { return logoff_requested_; }
  [[noreturn]] void return_to_board();
  // Appends the report to "$door.err", tells the caller, exits with 99.
  [[noreturn]] void fatal_error(std::string_view error);
  // A line in the error log ($door.err) and on the sysop's console; the
  // visit goes on.
  void log_error(std::string_view error);
  // Ends the program at once with code (the early stops of start-up).
  [[noreturn]] void stop(int code);
  // Sends whatever is buffered and closes the line (done by main at exit).
  void close_connection();

 private:
  // The error log's line for error, the caller's name and the error shown as
  // characters (console_text).
  std::string error_log_line(std::string_view error) const;
  // Waits for a key while watching carrier, time limit and idle time.
  // Returns false (and session_over is set) when the visit is over.
  bool get_key(unsigned char* key);
  void send(std::string_view bytes);  // charset translation, then the line
  void more_prompt_if_needed(bool* stop, bool* nonstop);
  void display_text(std::string_view line);  // a line of a display file
  // The steps of display_file: the file shown (name + "G" for a graphics
  // caller when there is one; empty for none), opened when it is a regular
  // file, and its bytes shown line by line as they are read.
  struct DisplayLines;
  std::string display_file_path(std::string_view name);
  files::UniqueFd open_display_file(const std::string& path);
  void show_display_bytes(DisplayLines& lines, std::string_view bytes);
  void show_display_line(DisplayLines& lines, bool with_end);
  void check_time_limit();
  // A warning while the caller is still at a prompt.
  void warn(std::string_view text);

  Connection& connection_;
  std::string pending_;  // output not sent yet (after the charset)
  files::Clock& clock_;
  DoorSettings settings_;
  Utf8KeyDecoder utf8_keys_;
  bool session_over_ = false;
  bool line_gone_ = false;  // the caller hung up: nothing more is sent
  bool logoff_requested_ = false;
  bool paging_ = true;
  int lines_since_pause_ = 0;
  bool last_key_was_cr_ = false;
  std::int64_t start_ms_ = 0;
  std::int64_t last_key_ms_ = 0;
  int time_warnings_given_ = 0;
  bool idle_warning_given_ = false;
  bool in_fatal_ = false;
  bool full_screen_ = false;
  // The cursor's row as the door placed it (clear, cursor_to, newline); 0
  // when not known (after a display file, which may move it itself).
  int cursor_row_ = 0;

  // The file layer's reports: the console, the fatal path, the caller asked
  // to wait for a lock.
  class FileReportsToDoor final : public files::FileReports {
   public:
    explicit FileReportsToDoor(DoorServices& door) : door_(door) {}
    void console(std::string_view line) override { door_.local_console(line); }
    [[noreturn]] void fatal(std::string_view error) override { door_.fatal_error(error); }
    void log_error(std::string_view error) override { door_.log_error(error); }
    void waiting_for_files() override;
    int node() const override { return door_.node(); }

   private:
    DoorServices& door_;
  };
  FileReportsToDoor file_reports_{*this};
  files::DoorFiles files_;
};

}  // namespace pool::services
