#include "files/record_file.h"

#include <fcntl.h>

namespace pool::files {

bool RecordFile::open(std::string_view name, int /*records_per_buffer*/, int record_size) {
  close();
  name_ = files_.resolve_name(name);
  record_size_ = record_size;
  position_ = 0;
  Result<UniqueFd> opened = files_.open_shared(name_, O_RDWR, "open");
  if (opened.ok()) fd_ = std::move(*opened);
  at_end_ = !fd_;
  return static_cast<bool>(fd_);
}

void RecordFile::seek(std::int32_t record_no) { position_ = record_no < 0 ? 0 : record_no; }

std::int32_t RecordFile::record_count() const {
  if (!fd_ || record_size_ <= 0) return 0;
  const std::int64_t size = files_.system().size(fd_.get());
  return size < 0 ? 0 : static_cast<std::int32_t>(size / record_size_);
}

bool RecordFile::read(std::string* record) {
  if (!fd_ || position_ >= record_count()) {
    at_end_ = true;
    return false;
  }
  std::string bytes;
  const std::int64_t offset = static_cast<std::int64_t>(position_) * record_size_;
  if (const Status status = files_.system().read_at(fd_.get(), offset,
                                                    static_cast<std::size_t>(record_size_), &bytes);
      !status.ok()) {
    files_.report_error(status.error_number(), name_, "read");
    files_.fatal_file("read", name_);
  }
  if (bytes.size() != static_cast<std::size_t>(record_size_)) {
    at_end_ = true;
    return false;
  }
  *record = std::move(bytes);
  at_end_ = false;
  ++position_;
  return true;
}

void RecordFile::write(std::string_view record) {
  if (!fd_) files_.fatal_file("write", name_);
  std::string bytes(record.substr(0, static_cast<std::size_t>(record_size_)));
  bytes.resize(static_cast<std::size_t>(record_size_), ' ');
  const std::int64_t offset = static_cast<std::int64_t>(position_) * record_size_;
  if (const Status status = files_.system().write_at(fd_.get(), offset, bytes); !status.ok()) {
    files_.report_error(status.error_number(), name_, "write");
    files_.fatal_file("write", name_);
  }
  ++position_;
}

void RecordFile::close() { fd_.reset(); }

}  // namespace pool::files
