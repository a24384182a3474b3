#pragma once
// The layer between the door's files and the operating system that lets a
// group of changes reach the disk whole or not at all.
//
// Outside a group every call goes straight to the file system below. Inside
// one (begin() to commit() or discard()) each file is read from the disk the
// first time it is used and from then on kept in memory: reads, writes,
// renames and removals change only the copy. commit() then puts the group
// on the disk in one step that survives a kill or a power cut at any point:
//
//   1. each changed file is written beside the old one as "NAME.cmt" and
//      made durable (fsync); a failure here (a full disk) removes them and
//      leaves every file as it was;
//   2. the journal kJournalFile (files/commit_journal.h: its version, the
//      files to put in place or remove, a CRC-32 of the whole), is written
//      as "pool.jnl.tmp", made durable and renamed into place: from this
//      rename on, the group is decided;
//   3. the renames of "NAME.cmt" over "NAME" and the removals, the
//      directories made durable, the journal removed.
//
// A NAME that is a symbolic link stays one: the file it names is written
// beside itself ("TARGET.cmt", in the target's directory) and replaced
// (files/link_target.h); the journal names the link.
//
// finish_interrupted_commit() at the next start completes a decided group
// from its journal (each step can be taken again) or removes what an
// undecided one left, so every file is all before or all after. A journal
// that is damaged, of another version or names a file no commit writes is
// not acted on at all: the start stops, naming it and its fault.
//
// The lock file, the error log and the console log ("$...") always go
// straight to the disk: a run that fails still logs why.
//
// Each call, and each step of a commit, is told to the registered
// OperationObserver (files/operation_observer.h) as it begins, with its
// phase: only the kill tests' builds of the programs register one.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "files/commit_journal.h"
#include "files/file_system.h"

namespace pool::files {

// The name a group keeps path under, and its journal names it by: a
// leading "./" dropped.
std::string journal_name(std::string_view path);

class StagedFileSystem final : public FileSystem {
 public:
  explicit StagedFileSystem(FileSystem& base);

  FileSystem& base() { return base_; }
  bool staging() const { return staging_; }
  // Starts keeping changes in memory (a group already begun goes on).
  void begin();
  // Forgets every change of the group; the disk is as it was.
  void discard();
  // Puts the group on the disk (see above) and ends it. Ok when it is all
  // there; otherwise the errno of what failed, its message the name of the
  // file it failed on. A failure before the journal leaves every file as it
  // was (*decided false); one after it leaves the journal for
  // finish_interrupted_commit() (*decided true).
  Status commit(bool* decided = nullptr);
  // Bytes to write at offset at of the file name, where it ends now.
  struct Appended {
    std::string name;
    std::int64_t at = 0;
    std::string bytes;
  };
  // Outside a group: appends each piece, all of them or none. The journal
  // names every file with the size it had (its "T" lines) before anything
  // is written and goes once every piece is durable; a kill before that
  // leaves it, and finish_interrupted_commit() cuts every file back. A
  // failure (a full disk) cuts them back at once. Ok, or the errno of what
  // failed, its message the name of the file it failed on.
  Status append_whole(const std::vector<Appended>& pieces);
  // The files the group has changed so far, by name, each with the bytes
  // the commit will leave in it (nothing: the commit removes it). The
  // pointers stay good until the group ends.
  std::vector<std::pair<std::string, const std::optional<std::string>*>> changed_files() const;

  Result<UniqueFd> open(const std::string& path, int flags) override;
  Status read_all(int fd, std::string* out) override;
  Status write_all(int fd, std::string_view bytes) override;
  // A file opened afresh (nothing in it yet) takes the bytes as they are.
  Status write_all_moved(int fd, std::string&& bytes) override;
  Status read_at(int fd, std::int64_t offset, std::size_t size, std::string* out) override;
  Status write_at(int fd, std::int64_t offset, std::string_view bytes) override;
  std::int64_t size(int fd) override;
  int identify(int fd, FileIdentity* identity) override;
  // Only outside a group (EINVAL inside one).
  int truncate(const std::string& path, std::int64_t size) override;
  Status sync(int fd) override;
  Status rename(const std::string& from, const std::string& to) override;
  Status remove(const std::string& path) override;
  bool is_file(const std::string& path) override;
  bool is_directory(const std::string& path) override;
  // Inside a group a staged file is its copy, never a link: the commit
  // follows the link on the disk.
  Status read_link(const std::string& path, std::string* target) override;
  std::vector<std::string> list(const std::string& directory) override;
  std::int64_t free_space(const std::string& directory) override;
  Status try_lock(int fd, LockKind kind) override;
  Status unlock(int fd) override;

 private:
  struct Copy {
    std::optional<std::string> bytes;  // nothing: no such file
    bool on_disk = false;              // the file existed when first used
    bool changed = false;
  };
  struct OpenCopy {
    std::string path;
    Copy* copy = nullptr;  // copies_[path] (a map's entries stay where they are)
    std::int64_t offset = 0;
    bool append = false;
  };
  // The copy of path, read from the disk at its first use, or why it could
  // not be read.
  Result<Copy*> copy_of(const std::string& path);
  OpenCopy* open_copy(int fd);
  bool staged_name(const std::string& path) const;
  void count(const char* call, const std::string& name);

  FileSystem& base_;
  bool staging_ = false;
  bool committing_ = false;
  std::map<std::string, Copy> copies_;
  std::unordered_map<int, OpenCopy> open_;
  UniqueFd null_;  // duplicated for each open copy, so each has a descriptor of its own
};

// The paths outside the door's directory a journal may name (see
// parse_journal), asked for only when there is a journal; empty: none.
using AllowedPaths = std::function<std::vector<std::string>()>;

// What finish_interrupted_commit() did.
enum class CommitRecovery { nothing, completed, undone };

// Completes the group a killed commit decided (its journal is there; a
// journal of appends alone is taken back, every file cut back: undone) or
// removes what one that was not decided left ("NAME.cmt" of the current
// directory, "pool.jnl.tmp"). A journal that cannot be read, does not hold
// or cannot be completed is refused: the error's message says why, naming
// it, and nothing more is renamed or removed. Only under the exclusive lock
// between nodes.
Result<CommitRecovery> finish_interrupted_commit(FileSystem& system, const AllowedPaths& allowed);

// What finish_interrupted_commit() would refuse the journal for, without
// acting on it; ok when there is no journal or it holds.
Status check_journal(FileSystem& system, const std::vector<std::string>& allowed);

}  // namespace pool::files
