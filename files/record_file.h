#pragma once
// Files of fixed-size binary records (pool.vpm), opened shared for reading
// and writing. A torn last record (the file size is not a multiple of the
// record size) is not a record: reads stop before it and a write at that
// position replaces it.

#include <cstdint>
#include <string>
#include <string_view>

#include "files/door_files.h"

namespace pool::files {

class RecordFile {
 public:
  explicit RecordFile(DoorFiles& files) : files_(files) {}
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile() = default;

  // Opens an existing file. false (and at_end set) when it cannot be
  // opened; the caller is told nothing.
  bool open(std::string_view name, int records_per_buffer, int record_size);
  void seek(std::int32_t record_no);
  std::int32_t position() const { return position_; }
  // Whole records in the file.
  std::int32_t record_count() const;
  // Copies the record at the position into *record, clears at_end and
  // advances; at the end sets it, leaves *record alone and returns false.
  bool read(std::string* record);
  // The last read found the end (record_file_at_end).
  bool at_end() const { return at_end_; }
  // Writes record_size bytes at the position and advances; fatal on failure.
  void write(std::string_view record);
  void close();

 private:
  DoorFiles& files_;
  std::string name_;
  UniqueFd fd_;
  int record_size_ = 0;
  std::int32_t position_ = 0;
  bool at_end_ = false;
};

}  // namespace pool::files
