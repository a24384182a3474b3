#include "files/door_files.h"

#include <fcntl.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

#include "files/door_exit.h"
#include "files/error_log.h"
#include "files/run_backup.h"

namespace pool::files {

namespace {

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// The directory part of a path ("" for the current one) and the last name.
void split_path(const std::string& path, std::string* directory, std::string* base) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    directory->clear();
    *base = path;
  } else {
    *directory = path.substr(0, slash == 0 ? 1 : slash);
    *base = path.substr(slash + 1);
  }
}

// The process number of a "name.tmp<pid>" file, 0 for any other name.
long temporary_owner(std::string_view name) {
  const std::size_t at = name.rfind(".tmp");
  if (at == std::string_view::npos || at + 4 == name.size() || name.size() - at > 14) return 0;
  long pid = 0;
  for (char c : name.substr(at + 4)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

}  // namespace

bool process_gone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

std::string error_reason(int error_number) {
  switch (error_number) {
    case ENOENT:
      return "FILE NOT FOUND";
    case ENOTDIR:
      return "DIR NOT FOUND";
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
    case EROFS:
      return "ACCESS DENIED";
    default:
      return std::to_string(error_number);
  }
}

std::string error_words(int error_number) {
  std::string words = error_reason(error_number);
  if (words != std::to_string(error_number)) return words;
  words = std::strerror(error_number);
  for (char& c : words) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return words;
}

void ConsoleFileReports::console(std::string_view line) { out_ << line << "\n" << std::flush; }

void ConsoleFileReports::fatal(std::string_view error) {
  append_error_log(system_, error_log_line(clock_.wall_now(), node_, caller_, title_, error));
  out_ << error << "\n" << std::flush;
  throw DoorExit{99};
}

void ConsoleFileReports::log_error(std::string_view error) {
  append_error_log(system_, error_log_line(clock_.wall_now(), node_, caller_, title_, error));
  out_ << error << "\n" << std::flush;
}

void FileLock::release() {
  if (files_) std::exchange(files_, nullptr)->unlock_one(generation_);
}

DoorFiles::DoorFiles(FileSystem& system, Clock& clock, FileReports& reports, FileSettings settings)
    : staged_(system), system_(staged_), clock_(clock), reports_(reports), settings_(settings) {}

std::string DoorFiles::resolve_name(std::string_view name) {
  std::string wanted(name);
  while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
  if (wanted.empty() || system_.is_file(wanted) || system_.is_directory(wanted)) return wanted;
  // Part by part: each directory and the file as written when it exists,
  // otherwise the entry that matches it without regard to letter case (the
  // first in name order when several do). From the first part that matches
  // nothing on, the rest stays as written, so a new file is created in the
  // directory found.
  std::string found = wanted.front() == '/' ? "/" : "";
  bool matched_all = true;
  std::size_t at = 0;
  while (at < wanted.size()) {
    std::size_t end = wanted.find('/', at);
    if (end == std::string::npos) end = wanted.size();
    const std::string part = wanted.substr(at, end - at);
    at = end + 1;
    if (part.empty()) continue;
    const std::string directory = found;
    auto joined = [&directory](const std::string& entry) {
      return directory.empty() || directory.back() == '/' ? directory + entry
                                                          : directory + "/" + entry;
    };
    std::string chosen = part;
    if (matched_all && part != "." && part != ".." && !system_.is_file(joined(part)) &&
        !system_.is_directory(joined(part))) {
      std::string best;
      for (const std::string& entry : system_.list(directory)) {
        if (iequals(entry, part) && (best.empty() || entry < best)) best = entry;
      }
      if (best.empty()) {
        matched_all = false;
      } else {
        chosen = best;
      }
    }
    found = joined(chosen);
  }
  return found;
}

bool DoorFiles::exists(std::string_view name) {
  const std::string path = resolve_name(name);
  return !path.empty() && system_.is_file(path);
}

void DoorFiles::create_empty(std::string_view name) {
  const std::string path = resolve_name(name);
  if (!open_shared(path, O_WRONLY | O_CREAT | O_TRUNC, "create").ok()) fatal_file("create", path);
}

bool DoorFiles::remove(std::string_view name) {
  const std::string path = resolve_name(name);
  ++hold_;
  return !path.empty() && system_.remove(path).ok();
}

void DoorFiles::rename(std::string_view from, std::string_view to) {
  const std::string source = resolve_name(from);
  const std::string target = resolve_name(to);
  ++hold_;
  if (const Status status = system_.rename(source, target); !status.ok()) {
    report_error(status.error_number(), source, "rename");
    if (system_.is_directory(target)) fatal(target + " is a directory, not a file");
    fatal("Unable to rename " + source + " to " + target);
  }
}

std::int32_t DoorFiles::disk_free(int drive) {
  if (drive != 0) return -1;
  const std::int64_t bytes = system_.free_space("");
  if (bytes < 0) return -1;
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(bytes, std::numeric_limits<std::int32_t>::max()));
}

Result<UniqueFd> DoorFiles::open_shared(const std::string& path, int flags,
                                        std::string_view operation, std::string_view shown_name) {
  const std::string_view reported = shown_name.empty() ? std::string_view(path) : shown_name;
  const int attempts = settings_.retry_count > 0 ? settings_.retry_count : 1;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    Result<UniqueFd> fd = system_.open(path, flags);
    if (fd.ok()) return std::move(*fd);
    const int error = fd.error_number();
    if (error == ENOENT || error == ENOTDIR) {
      std::string directory;
      std::string base;
      split_path(path, &directory, &base);
      if (!directory.empty() && !system_.is_directory(directory)) {
        report_error("DIR NOT FOUND", reported, operation);
        return Status::from_errno(ENOTDIR);
      }
      return Status::from_errno(ENOENT);
    }
    report_error(error, reported, operation);
    // A directory stays one: no retry.
    if (error == EISDIR || attempt == attempts) return fd.status();
    if (settings_.delays) clock_.sleep_ms(3000);
  }
  return Status::from_errno(EAGAIN);  // not reached: the last attempt returns
}

void DoorFiles::report_error(std::string_view reason, std::string_view name,
                             std::string_view operation) {
  reports_.console(" DOS error [" + std::string(reason) + "] on file [" + std::string(name) +
                   "] during [" + std::string(operation) + "]");
}

void DoorFiles::report_error(int error_number, std::string_view name, std::string_view operation) {
  reports_.console(" DOS error [" + error_reason(error_number) + "] on file [" + std::string(name) +
                   "] during [" + std::string(operation) + "]: " + std::strerror(error_number));
}

void DoorFiles::fatal(std::string_view error) {
  release_locks();
  reports_.fatal(error);
  throw DoorExit{99};  // a report sink that returned after all
}

void DoorFiles::fatal_file(std::string_view action, const std::string& path) {
  if (!path.empty() && system_.is_directory(path)) fatal(path + " is a directory, not a file");
  fatal("Unable to " + std::string(action) + " file " + path);
}

FileLock DoorFiles::lock(LockKind kind) {
  if (depth_ == 0) {
    acquire(kind);
    held_ = kind;
    ++hold_;
  } else if (kind == LockKind::exclusive && held_ == LockKind::shared) {
    // Two nodes upgrading at once would wait for each other for ever.
    system_.unlock(lock_fd_.get()).ignore();
    ++hold_;
    acquire(kind);
    held_ = kind;
  }
  ++depth_;
  return FileLock(this, generation_);
}

void DoorFiles::acquire(LockKind kind) {
  if (!lock_fd_) {
    Result<UniqueFd> fd = system_.open(kLockFile, O_RDWR | O_CREAT);
    if (!fd.ok()) {
      report_error(fd.error_number(), kLockFile, "open");
      fatal_file("open", kLockFile);
    }
    lock_fd_ = std::move(*fd);
  }
  const std::int64_t start = clock_.monotonic_ms();
  bool told = false;
  for (int attempt = 0;; ++attempt) {
    const Status status = system_.try_lock(lock_fd_.get(), kind);
    if (status.ok()) return;
    if (const int error = status.error_number(); error != EAGAIN && error != EACCES) {
      report_error(error, kLockFile, "lock");
      fatal(std::string("Unable to lock file ") + kLockFile);
    }
    if (!told && clock_.monotonic_ms() - start >= kLockPatienceMs) {
      told = true;
      reports_.waiting_for_files();
    }
    // Short naps first: a lock is held for one file operation only.
    clock_.sleep_ms(attempt < 20 ? 2 : 20);
  }
}

void DoorFiles::release_locks() {
  discard_changes();
  if (depth_ == 0) return;
  depth_ = 0;
  ++generation_;
  ++hold_;
  system_.unlock(lock_fd_.get()).ignore();
}

void DoorFiles::unlock_one(int generation) {
  if (generation != generation_ || depth_ == 0) return;
  if (--depth_ == 0) {
    discard_changes();  // a group is never left open without the lock
    ++hold_;
    system_.unlock(lock_fd_.get()).ignore();
  }
}

void DoorFiles::begin_changes() {
  if (changes_depth_++ == 0) {
    ++hold_;  // descriptors of the disk's files do not see the group's copies
    staged_.begin();
  }
}

void DoorFiles::discard_changes() {
  if (changes_depth_ > 0) ++hold_;
  changes_depth_ = 0;
  noted_lines_.clear();
  keep_backups_ = -1;
  staged_.discard();
}

void DoorFiles::note_change(std::string log_line, int keep_backups) {
  if (changes_depth_ == 0) return;
  noted_lines_.push_back(std::move(log_line));
  keep_backups_ = std::max(keep_backups_, keep_backups);
}

std::string DoorFiles::staged_bytes(const std::string& name) {
  std::string bytes;
  Result<UniqueFd> fd = staged_.open(name, O_RDONLY);
  if (!fd.ok()) {
    if (fd.error_number() == ENOENT) return bytes;
    report_error(fd.error_number(), name, "open");
    fatal("Unable to read file " + name);
  }
  if (const Status status = staged_.read_all(fd->get(), &bytes); !status.ok()) {
    report_error(status.error_number(), name, "read");
    fatal("Unable to read file " + name);
  }
  return bytes;
}

void DoorFiles::stage_whole(const std::string& name, std::string bytes) {
  Result<UniqueFd> fd = staged_.open(name, O_WRONLY | O_CREAT | O_TRUNC);
  const Status status =
      fd.ok() ? staged_.write_all_moved(fd->get(), std::move(bytes)) : fd.status();
  if (!status.ok()) {
    report_error(status.error_number(), name, "write");
    fatal("Unable to write file " + name);
  }
}

std::string DoorFiles::backup_text(const std::string& label) {
  // The files as the disk holds them before the commit: their sizes first,
  // for the heading, then their bytes read straight into the backup.
  std::vector<BackupEntry> entries;
  std::vector<UniqueFd> kept;
  std::size_t total = 0;
  FileSystem& disk = staged_.base();
  for (const auto& [name, after] : staged_.changed_files()) {
    if (name == kRunLogFile || backup_number(name) > 0) continue;
    BackupEntry entry{name, std::nullopt, std::nullopt};
    Result<UniqueFd> opened = disk.open(name, O_RDONLY);
    UniqueFd fd = opened.ok() ? std::move(*opened) : UniqueFd();
    if (fd) {
      const std::int64_t size = disk.size(fd.get());
      if (size < 0) fatal("Unable to read file " + name);
      entry.before_size = static_cast<std::size_t>(size);
      total += entry.before_size.value();
    }
    if (*after) entry.after_hash = content_hash(**after);
    entries.push_back(std::move(entry));
    kept.push_back(std::move(fd));
  }
  std::string text = format_backup_heading(label, entries);
  text.reserve(text.size() + total + 32);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!kept[i]) continue;
    const std::size_t before = text.size();
    const Status status = disk.read_all(kept[i].get(), &text);
    if (!status.ok() || text.size() - before != *entries[i].before_size) {
      if (!status.ok()) report_error(status.error_number(), entries[i].name, "read");
      fatal("Unable to read file " + entries[i].name);
    }
  }
  append_backup_check(&text);
  return text;
}

void DoorFiles::stage_record_of_changes() {
  std::string line;
  for (const std::string& noted : noted_lines_) line += (line.empty() ? "" : "; ") + noted;
  std::size_t files_changed = 0;
  for (const auto& changed : staged_.changed_files()) {
    if (changed.first != kRunLogFile && backup_number(changed.first) == 0) ++files_changed;
  }
  line += "; " + std::to_string(files_changed) + " files";
  const std::time_t now = clock_.wall_now();
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M  ", &local);
  line = stamp + ("node " + std::to_string(reports_.node()) + "  ") + line;

  std::vector<int> numbers;
  for (const std::string& name : staged_.list("")) {
    if (const int number = backup_number(name); number > 0) numbers.push_back(number);
  }
  std::sort(numbers.begin(), numbers.end());
  if (keep_backups_ >= 0) {
    const int next = numbers.empty() ? 1 : numbers.back() + 1;
    std::size_t kept = numbers.size();
    if (keep_backups_ > 0) {
      stage_whole(backup_file_name(next), backup_text(line));
      ++kept;
    }
    for (std::size_t i = 0; i < numbers.size() && kept > static_cast<std::size_t>(keep_backups_);
         ++i, --kept) {
      staged_.remove(backup_file_name(numbers[i])).ignore();
    }
  }
  stage_whole(kRunLogFile, staged_bytes(kRunLogFile) + line + "\r\n");
  noted_lines_.clear();
  keep_backups_ = -1;
}

void DoorFiles::commit_changes() {
  if (changes_depth_ == 0 || --changes_depth_ > 0) return;
  if (!noted_lines_.empty()) stage_record_of_changes();
  ++hold_;  // the group's copies go, the files are replaced
  bool decided = false;
  if (const Status status = staged_.commit(&decided); !status.ok()) {
    const std::string& failed = status.message();
    report_error(status.error_number(), failed, "write");
    fatal(decided ? "Unable to finish writing the files at " + failed +
                        ": they are completed at the next start"
                  : "Unable to write file " + failed + ": no file was changed");
  }
}

void DoorFiles::append_whole(const std::vector<StagedFileSystem::Appended>& pieces) {
  ++hold_;  // the files grow: a descriptor's count of them is old
  if (const Status status = staged_.append_whole(pieces); !status.ok()) {
    report_error(status.error_number(), status.message(), "write");
    fatal("Unable to write file " + status.message() + ": no file was changed");
  }
}

CommitRecovery DoorFiles::finish_interrupted_commit(const AllowedPaths& allowed) {
  FileLock held = lock_exclusive();
  const Result<CommitRecovery> done = files::finish_interrupted_commit(staged_.base(), allowed);
  if (!done.ok()) fatal(done.message() + "; no file was renamed or removed");
  return *done;
}

void DoorFiles::clean_up_leftovers(std::initializer_list<const char*> work_files) {
  FileLock held = lock_exclusive();
  for (const std::string& name : system_.list("")) {
    const long owner = temporary_owner(name);
    if (owner > 0 && process_gone(owner)) system_.remove(name).ignore();
  }
  for (const char* name : work_files) {
    if (exists(name)) remove(name);
  }
}

}  // namespace pool::files
