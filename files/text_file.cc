#include "files/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/whole_file.h"

namespace pool::files {

namespace {

constexpr char kCtrlZ = 0x1A;

// Opens a file for reading, going fatal when it cannot be opened.
UniqueFd open_to_read(DoorFiles& files, const std::string& path) {
  Result<UniqueFd> fd = files.open_shared(path, O_RDONLY, "open");
  if (!fd.ok()) {
    if (fd.error_number() == ENOENT) files.fatal("File not found: " + path);
    files.fatal_file("open", path);
  }
  return std::move(*fd);
}

// Loads a file's bytes, going fatal when it cannot be read.
std::string load(DoorFiles& files, const std::string& path) {
  UniqueFd fd = open_to_read(files, path);
  std::string bytes;
  if (const Status status = files.system().read_all(fd.get(), &bytes); !status.ok()) {
    files.report_error(status.error_number(), path, "read");
    files.fatal_file("read", path);
  }
  return bytes;
}

}  // namespace

std::string read_whole_file(DoorFiles& files, std::string_view name) {
  return load(files, files.resolve_name(name));
}

std::int64_t whole_file_size(DoorFiles& files, std::string_view name) {
  const std::string path = files.resolve_name(name);
  UniqueFd fd = open_to_read(files, path);
  const std::int64_t size = files.system().size(fd.get());
  if (size < 0) files.fatal_file("read", path);
  return size;
}

TextFile::~TextFile() {
  // A file still being written when the door ends early (a fatal error, a
  // hang-up unwinding) is abandoned: the old file stays as it was.
}

void TextFile::assign(std::string_view name) {
  name_ = std::string(name);
  mode_ = Mode::closed;
  text_.clear();
}

void TextFile::open_read() {
  text_ = load(files_, files_.resolve_name(name_));
  reader_ = TextReader(text_);
  mode_ = Mode::reading;
}

void TextFile::create() {
  text_.clear();
  mode_ = Mode::writing;
}

void TextFile::append() {
  text_.clear();
  if (files_.exists(name_)) {
    text_ = load(files_, files_.resolve_name(name_));
    if (auto eof = text_.find(kCtrlZ); eof != std::string::npos) text_.resize(eof);
  }
  mode_ = Mode::appending;
}

std::string TextFile::read_line(std::size_t max_chars) {
  if (mode_ != Mode::reading) return "";
  return reader_.read_line(max_chars);
}

std::int32_t TextFile::read_number() {
  if (mode_ != Mode::reading) return 0;
  std::optional<std::int32_t> value = reader_.read_number();
  if (!value) {
    // The line of the word itself, past any empty lines before it.
    files_.fatal("Invalid number in line " + std::to_string(reader_.line_number()) + " of file " +
                 name_);
  }
  return *value;
}

bool TextFile::at_end() const { return mode_ != Mode::reading || reader_.at_end(); }

void TextFile::write(std::string_view text) {
  if (mode_ == Mode::writing || mode_ == Mode::appending) text_.append(text);
}

void TextFile::write_line(std::string_view text) {
  write(text);
  write("\r\n");
}

namespace {

// A rewrite's failure, reported and fatal.
void fail_if_not_written(DoorFiles& files, const std::string& path, const RewriteResult& result) {
  if (result.ok()) return;
  // A refused open was reported by the shared open itself.
  if (result.failed != RewriteStep::open) {
    files.report_error(result.status.error_number(), path, "write");
  }
  files.fatal_file("write", path);
}

}  // namespace

void write_whole_text_file(DoorFiles& files, std::string_view name, std::string_view bytes) {
  // The file is never seen half written (see whole_file.h).
  const std::string path = files.resolve_name(name);
  fail_if_not_written(files, path, rewrite_whole_file(files, path, bytes, "write"));
}

void write_whole_text_file_moved(DoorFiles& files, std::string_view name, std::string&& bytes) {
  const std::string path = files.resolve_name(name);
  fail_if_not_written(files, path,
                      rewrite_whole_file_moved(files, path, std::move(bytes), "write"));
}

void TextFile::close() {
  if (mode_ == Mode::writing || mode_ == Mode::appending)
    write_whole_text_file(files_, name_, text_);
  mode_ = Mode::closed;
  text_.clear();
  reader_ = TextReader("");
}

}  // namespace pool::files
