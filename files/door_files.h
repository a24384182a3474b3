#pragma once
// The files of the door's directory (names relative to the current
// directory), on a FileSystem: names found in any letter case, opens shared
// with retries, renames, removal, free space, the locks between nodes, and
// one place where failures are reported. Every program that touches the
// door's files goes through one DoorFiles: DoorServices owns one for a
// visit; a program without a caller builds its own on ConsoleFileReports.
//
// Locks: advisory fcntl locks on one lock file, kLockFile, shared between
// all nodes. Exclusive for every change of pool.vpm's set of records, of the
// roster and of the configuration; shared for a reader that needs a
// consistent view. Held only for one operation, never while the caller is
// waited for; a process that dies loses its locks by itself.

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/clock.h"
#include "files/file_system.h"
#include "files/staged_file_system.h"
#include "files/unique_fd.h"

namespace pool::files {

inline constexpr const char* kLockFile = "pool.lck";

// Free bytes the door always keeps: a visit does not start and the sysop's
// weekly run is refused below it.
inline constexpr std::int32_t kDiskFloorBytes = 50000;
// How long a lock is waited for before the caller is asked to wait.
inline constexpr std::int64_t kLockPatienceMs = 2000;

// Where the file layer's reports go.
class FileReports {
 public:
  virtual ~FileReports() = default;
  // A line for the sysop's console, never the caller's screen.
  virtual void console(std::string_view line) = 0;
  // The fatal path: the error log, whoever is there is told, DoorExit{99}.
  [[noreturn]] virtual void fatal(std::string_view error) = 0;
  // A line in the error log and on the sysop's console; the work goes on.
  virtual void log_error(std::string_view error) = 0;
  // A lock could not be had within kLockPatienceMs: the caller is asked to
  // wait (once per wait).
  virtual void waiting_for_files() = 0;
  // The board's node the program works for (0: none, or the console).
  virtual int node() const { return 0; }
};

// The reports of a program without a caller: lines on out, errors logged
// in "$door.err" under title (and the node and caller a run without door
// services works for, when it has them).
class ConsoleFileReports final : public FileReports {
 public:
  ConsoleFileReports(std::ostream& out, FileSystem& system, Clock& clock, std::string title,
                     int node = 0, std::string caller = {})
      : out_(out),
        system_(system),
        clock_(clock),
        title_(std::move(title)),
        node_(node),
        caller_(std::move(caller)) {}
  void console(std::string_view line) override;
  [[noreturn]] void fatal(std::string_view error) override;
  void log_error(std::string_view error) override;
  void waiting_for_files() override {}
  int node() const override { return node_; }

 private:
  std::ostream& out_;
  FileSystem& system_;
  Clock& clock_;
  std::string title_;
  int node_;
  std::string caller_;
};

struct FileSettings {
  int retry_count = 5;   // attempts of a refused open (RETRY_COUNT)
  bool delays = true;    // false: the retries do not wait (tests)
  int backups_kept = 4;  // backups of the last runs kept for an undo (POOLDOOR_UNDO_RUNS)
};

// true when no process of that number runs any more (a door that was
// killed leaves its work files behind).
bool process_gone(long pid);

// The reason text of an errno value: "FILE NOT FOUND", "DIR NOT FOUND",
// "ACCESS DENIED" or the number.
std::string error_reason(int error_number);
// The reason in words: error_reason's names, otherwise the system's own
// words for the error in capitals ("IS A DIRECTORY", "NO SPACE LEFT ON
// DEVICE").
std::string error_words(int error_number);

class DoorFiles;

// A lock held while the object lives (see DoorFiles::lock).
class [[nodiscard]] FileLock {
 public:
  FileLock(FileLock&& other) noexcept
      : files_(std::exchange(other.files_, nullptr)), generation_(other.generation_) {}
  FileLock& operator=(FileLock&&) = delete;
  ~FileLock() { release(); }
  void release();

 private:
  friend class DoorFiles;
  FileLock(DoorFiles* files, int generation) : files_(files), generation_(generation) {}
  DoorFiles* files_;
  int generation_;
};

class DoorFiles {
 public:
  DoorFiles(FileSystem& system, Clock& clock, FileReports& reports, FileSettings settings = {});
  DoorFiles(const DoorFiles&) = delete;
  DoorFiles& operator=(const DoorFiles&) = delete;

  // The name as written when that file exists; otherwise each part of the
  // path (directories and file) found without regard to letter case, the
  // parts from the first that matches nothing on kept as written. Trailing
  // blanks are dropped.
  std::string resolve_name(std::string_view name);
  bool exists(std::string_view name);
  void create_empty(std::string_view name);                 // fatal on failure
  bool remove(std::string_view name);                       // true when a file went
  void rename(std::string_view from, std::string_view to);  // fatal on failure
  // Free bytes of drive 0 (the current directory's), at most 2^31-1; -1 for
  // other drives or when unknown.
  std::int32_t disk_free(int drive);
  // Free bytes of the current directory's file system as they are (no cap);
  // -1 when unknown.
  std::int64_t free_bytes() { return system_.free_space(""); }

  // open(2) with these flags, the way several nodes share a file: a refused
  // open is tried again about every 3 seconds, retry_count attempts in all;
  // a missing file is not retried (and not reported), a missing directory
  // is reported once. The error's errno tells them apart: ENOENT for a
  // missing file, ENOTDIR for a missing directory, otherwise the open's (a
  // refusal, reported). Reports name shown_name when given (the file a
  // temporary stands in for).
  Result<UniqueFd> open_shared(const std::string& path, int flags, std::string_view operation,
                               std::string_view shown_name = {});

  // " DOS error [reason] on file [name] during [operation]" on the console.
  void report_error(std::string_view reason, std::string_view name, std::string_view operation);
  // From an errno: the reason, and the system's own words for it after the
  // line (" DOS error [28] on file [x] during [write]: No space left on
  // device").
  void report_error(int error_number, std::string_view name, std::string_view operation);
  [[noreturn]] void fatal(std::string_view error);
  // The fatal error of a file that could not be had (action: "open",
  // "read", "write", "create"): "Unable to read file NAME", or "NAME is a
  // directory, not a file" when a directory stands where the file belongs.
  [[noreturn]] void fatal_file(std::string_view action, const std::string& path);
  // A line in "$door.err" and on the console; the work goes on.
  void log_error(std::string_view error) { reports_.log_error(error); }

  // Takes the lock between nodes, waiting as long as it takes (without
  // spinning; the caller is told to wait after kLockPatienceMs). A lock
  // taken while this process already holds one nests inside it; an
  // exclusive lock inside a shared one lets the shared one go first, so
  // what was read under it must be read again.
  FileLock lock(LockKind kind);
  FileLock lock_exclusive() { return lock(LockKind::exclusive); }
  FileLock lock_shared() { return lock(LockKind::shared); }
  bool holds_lock() const { return depth_ > 0; }
  bool holds_exclusive_lock() const { return depth_ > 0 && held_ == LockKind::exclusive; }
  // Names the present hold of the lock: it changes whenever the lock is
  // taken afresh, changes kind or goes, and whenever this process renames or
  // removes a file, and when a group of changes begins or ends. A
  // descriptor kept while it stays the same still names the file its name
  // gives (no other node can replace a file meanwhile).
  std::uint64_t hold() const { return hold_; }
  // Lets every lock this process holds go at once (the fatal path, which
  // may wait for the sysop's key); the FileLocks still alive then do
  // nothing.
  void release_locks();

  // Removes what killed processes left: "name.tmp<pid>" files of processes
  // that are gone and the given work files, which exist only while their
  // owner holds the exclusive lock. Takes the exclusive lock itself.
  void clean_up_leftovers(std::initializer_list<const char*> work_files);

  // A group of changes that reaches the disk whole or not at all (see
  // staged_file_system.h): from begin_changes() every file is kept in
  // memory; commit_changes() writes them all. A group begun inside another
  // joins it, and only the outermost commit writes. Only under the
  // exclusive lock: letting every lock go (the fatal path) forgets the
  // group, so a run that fails leaves every file as it was.
  void begin_changes();
  // Fatal when the group cannot be written: before the journal (a full
  // disk) every file is as it was; after it the next start completes it.
  void commit_changes();
  void discard_changes();
  bool changing() const { return changes_depth_ > 0; }
  // Outside a group, under the exclusive lock: appends each piece at the
  // end its file has (StagedFileSystem::append_whole), all or none, even
  // when the door is killed meanwhile. Fatal when it cannot be written
  // (every file is then cut back as it was).
  void append_whole(const std::vector<StagedFileSystem::Appended>& pieces);
  // Inside a group: a change of the pool's state (a weekly run, a season's
  // reset or end, an undo) that the outermost commit records. The line goes
  // to the run log (kRunLogFile, after the date and time); with
  // keep_backups > 0 a backup of every file the group writes or removes
  // (files/run_backup.h) goes with it, and the oldest backups beyond
  // keep_backups go; 0 keeps none and removes them all; below 0 (an undo)
  // leaves the backups as they are. Several notes of one group share one
  // line and one backup.
  void note_change(std::string log_line, int keep_backups);
  // The same with the backups the settings keep (FileSettings::backups_kept).
  void note_change(std::string log_line) {
    note_change(std::move(log_line), settings_.backups_kept);
  }
  // At the start of a visit, before anything is read: completes or undoes
  // what a commit killed half-way left (under the exclusive lock). allowed:
  // the paths outside the door's directory its journal may name (the
  // configuration and its bulletins, session/commit_paths.h), asked for
  // only when there is a journal. A journal
  // that does not hold is fatal, naming it and its fault; nothing is
  // renamed or removed then.
  CommitRecovery finish_interrupted_commit(const AllowedPaths& allowed);

  FileSystem& system() { return system_; }
  Clock& clock() { return clock_; }
  int retry_count() const { return settings_.retry_count; }

 private:
  friend class FileLock;
  void acquire(LockKind kind);
  void unlock_one(int generation);
  // The run log's line and the backup of the noted changes, staged in the
  // group just before it is committed.
  void stage_record_of_changes();
  std::string backup_text(const std::string& label);
  std::string staged_bytes(const std::string& name);
  void stage_whole(const std::string& name, std::string bytes);

  StagedFileSystem staged_;
  FileSystem& system_;  // staged_, on the file system given
  Clock& clock_;
  FileReports& reports_;
  FileSettings settings_;
  UniqueFd lock_fd_;
  int depth_ = 0;
  int generation_ = 0;  // counts release_locks, so older FileLocks do nothing
  std::uint64_t hold_ = 0;
  LockKind held_ = LockKind::shared;
  int changes_depth_ = 0;
  std::vector<std::string> noted_lines_;
  int keep_backups_ = -1;
};

}  // namespace pool::files
