#pragma once
// The program's text files, bound to a name with assign() and opened, read or
// written and closed through the door's files (DoorFiles): refused opens are
// retried (RETRY_COUNT attempts, about 3 s apart), failures are reported on
// the console and end the program through the fatal error path.

#include <cstdint>
#include <string>
#include <string_view>

#include "files/door_files.h"
#include "files/text_reader.h"

namespace pool::files {

class TextFile {
 public:
  explicit TextFile(DoorFiles& files) : files_(files) {}
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();  // an open file that was being written is closed

  void assign(std::string_view name);  // assign_text_file
  const std::string& name() const { return name_; }

  void open_read();  // missing file: fatal
  void create();     // replaces an existing file when closed
  void append();     // at the end, before a closing Ctrl-Z; created if missing

  std::string read_line(std::size_t max_chars = 255);
  // A number line; a word that is not a number is fatal, naming the file.
  std::int32_t read_number();
  std::int16_t read_number16() { return static_cast<std::int16_t>(read_number()); }
  bool at_end() const;

  void write(std::string_view text);
  void write_line(std::string_view text);  // text and CR LF

  // Reading: forgets the text. Writing: puts the new text in place (a
  // temporary file renamed over the old one), fatal when that fails.
  void close();

 private:
  enum class Mode { closed, reading, writing, appending };
  DoorFiles& files_;
  std::string name_;
  Mode mode_ = Mode::closed;
  std::string text_;  // what was read, or what is being written
  TextReader reader_{""};
};

// Reads the whole file, found in any letter case (fatal on failure).
std::string read_whole_file(DoorFiles& files, std::string_view name);

// What a TextFile created, written with bytes and closed does, without the
// copy of the bytes it keeps: the file put in place whole, fatal when that
// fails.
void write_whole_text_file(DoorFiles& files, std::string_view name, std::string_view bytes);
// The same with bytes the caller gives up (see FileSystem::write_all_moved).
void write_whole_text_file_moved(DoorFiles& files, std::string_view name, std::string&& bytes);

// The size in bytes of the file read_whole_file would read, without reading
// it (fatal on the same failures).
std::int64_t whole_file_size(DoorFiles& files, std::string_view name);

}  // namespace pool::files
