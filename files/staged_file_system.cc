#include "files/staged_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <set>

#include "files/link_target.h"
#include "files/operation_observer.h"

namespace pool::files {

std::string journal_name(std::string_view path) {
  std::string out(path);
  while (out.size() > 2 && out.compare(0, 2, "./") == 0) out.erase(0, 2);
  return out;
}

namespace {

std::string plain_path(const std::string& path) { return journal_name(path); }

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash == 0 ? 1 : slash);
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whole file written, made durable, closed.
Status write_durably(FileSystem& system, const std::string& path, std::string_view bytes) {
  Result<UniqueFd> fd = system.open(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (!fd.ok()) return fd.status();
  Status status = system.write_all(fd->get(), bytes);
  if (status.ok()) status = system.sync(fd->get());
  const int closed = fd->close();
  return status.ok() ? Status::from_errno(closed) : status;
}

// Makes a directory's entries (renames, removals) durable.
Status sync_directory(FileSystem& system, const std::string& directory) {
  Result<UniqueFd> fd = system.open(directory.empty() ? "." : directory, O_RDONLY | O_DIRECTORY);
  if (!fd.ok()) return fd.status();
  return system.sync(fd->get());
}

// The renames and removals of a decided group, each safe to take again;
// then the journal goes. A name that is a link is put in place where the
// link points (the commit wrote "TARGET.cmt" there). The first step that
// failed: its errno, and the name it failed on as the message.
using Note = std::function<void(const char*, const std::string&)>;

Status apply_journal(FileSystem& system, const Journal& journal, const Note& note) {
  std::set<std::string> directories{""};
  for (const std::string& name : journal.put) {
    const std::string target = final_target(system, name);
    const std::string staged = target + kCommitSuffix;
    directories.insert(directory_of(target));
    if (!system.is_file(staged)) continue;  // put in place before the kill
    note("rename", staged);
    if (const Status status = system.rename(staged, target); !status.ok()) {
      return Status::from_errno(status.error_number(), name);
    }
  }
  for (const std::string& name : journal.remove) {
    directories.insert(directory_of(name));
    if (!system.is_file(name)) continue;
    note("remove", name);
    if (const Status status = system.remove(name); !status.ok()) {
      return Status::from_errno(status.error_number(), name);
    }
  }
  for (const CutBack& cut : journal.cut) {
    if (!system.is_file(cut.name)) continue;
    note("truncate", cut.name);
    Status status = Status::from_errno(system.truncate(cut.name, cut.size));
    if (status.ok()) {
      Result<UniqueFd> fd = system.open(cut.name, O_RDONLY);
      status = fd.ok() ? system.sync(fd->get()) : fd.status();
    }
    if (!status.ok()) return Status::from_errno(status.error_number(), cut.name);
  }
  for (const std::string& directory : directories) {
    note("sync", directory);
    if (const Status status = sync_directory(system, directory); !status.ok()) {
      return Status::from_errno(status.error_number(), directory.empty() ? "." : directory);
    }
  }
  note("remove", kJournalFile);
  if (const Status status = system.remove(kJournalFile);
      !status.ok() && status.error_number() != ENOENT) {
    return Status::from_errno(status.error_number(), kJournalFile);
  }
  note("sync", ".");
  return sync_directory(system, "");
}

std::string journal_temporary() { return std::string(kJournalFile) + ".tmp"; }

}  // namespace

StagedFileSystem::StagedFileSystem(FileSystem& base) : base_(base) {}

void StagedFileSystem::count(const char* call, const std::string& name) {
  OperationObserver* observer = operation_observer();
  if (observer == nullptr) return;
  observer->operation(call, name,
                      committing_ ? OperationPhase::commit
                      : staging_  ? OperationPhase::staged
                                  : OperationPhase::disk);
}

bool StagedFileSystem::staged_name(const std::string& path) const {
  if (!staging_) return false;
  const std::string name = base_name(path);
  return !name.empty() && name[0] != '$' && name != "pool.lck";
}

void StagedFileSystem::begin() {
  if (staging_) return;
  staging_ = true;
  copies_.clear();
  open_.clear();
  if (!null_) {
    if (Result<UniqueFd> fd = base_.open("/dev/null", O_RDONLY); fd.ok()) null_ = std::move(*fd);
  }
}

void StagedFileSystem::discard() {
  staging_ = false;
  copies_.clear();
  open_.clear();
}

Result<StagedFileSystem::Copy*> StagedFileSystem::copy_of(const std::string& path) {
  const std::string key = plain_path(path);
  auto found = copies_.find(key);
  if (found != copies_.end()) return &found->second;
  Copy copy;
  Result<UniqueFd> fd = base_.open(key, O_RDONLY);
  if (fd.ok()) {
    std::string bytes;
    if (Status status = base_.read_all(fd->get(), &bytes); !status.ok()) return status;
    copy.bytes = std::move(bytes);
    copy.on_disk = true;
  } else if (const int open_error = fd.error_number();
             open_error == EISDIR || (open_error != ENOENT && open_error != ENOTDIR)) {
    return fd.status();
  }
  return &copies_.emplace(key, std::move(copy)).first->second;
}

StagedFileSystem::OpenCopy* StagedFileSystem::open_copy(int fd) {
  if (!staging_) return nullptr;
  auto found = open_.find(fd);
  return found == open_.end() ? nullptr : &found->second;
}

Result<UniqueFd> StagedFileSystem::open(const std::string& path, int flags) {
  count("open", path);
  // A directory is never copied; only a name not yet copied is asked about.
  if (!staged_name(path) || (flags & O_DIRECTORY) ||
      (!copies_.count(plain_path(path)) && base_.is_directory(path))) {
    Result<UniqueFd> fd = base_.open(path, flags);
    if (fd.ok()) open_.erase(fd->get());
    return fd;
  }
  Result<Copy*> found = copy_of(path);
  if (!found.ok()) return found.status();
  Copy* copy = *found;
  if (!copy->bytes) {
    if (!(flags & O_CREAT)) return Status::from_errno(ENOENT);
    const std::string directory = directory_of(plain_path(path));
    if (!directory.empty() && !base_.is_directory(directory)) return Status::from_errno(ENOENT);
    copy->bytes.emplace();
    copy->changed = true;
  } else if ((flags & O_CREAT) && (flags & O_EXCL)) {
    return Status::from_errno(EEXIST);
  }
  if ((flags & O_TRUNC) && (flags & O_ACCMODE) != O_RDONLY) {
    copy->bytes->clear();
    copy->changed = true;
  }
  const int fd = null_ ? ::fcntl(null_.get(), F_DUPFD_CLOEXEC, 0) : -1;
  if (fd < 0) return Status::from_errno(null_ ? errno : EMFILE);
  open_[fd] = OpenCopy{plain_path(path), copy, 0, (flags & O_APPEND) != 0};
  return UniqueFd(fd);
}

Status StagedFileSystem::read_all(int fd, std::string* out) {
  OpenCopy* open = open_copy(fd);
  count("read", open ? open->path : "");
  if (!open) return base_.read_all(fd, out);
  const std::string& bytes = *open->copy->bytes;
  const auto from = std::min<std::size_t>(static_cast<std::size_t>(open->offset), bytes.size());
  out->append(bytes, from, std::string::npos);
  open->offset = static_cast<std::int64_t>(bytes.size());
  return {};
}

Status StagedFileSystem::write_all(int fd, std::string_view bytes) {
  OpenCopy* open = open_copy(fd);
  count("write", open ? open->path : "");
  if (!open) return base_.write_all(fd, bytes);
  Copy& copy = *open->copy;
  if (open->append) open->offset = static_cast<std::int64_t>(copy.bytes->size());
  Status status = write_at(fd, open->offset, bytes);
  if (status.ok()) open->offset += static_cast<std::int64_t>(bytes.size());
  return status;
}

Status StagedFileSystem::write_all_moved(int fd, std::string&& bytes) {
  OpenCopy* open = open_copy(fd);
  if (!open || open->offset != 0 || !open->copy->bytes->empty()) return write_all(fd, bytes);
  count("write", open->path);
  open->offset = static_cast<std::int64_t>(bytes.size());
  *open->copy->bytes = std::move(bytes);
  open->copy->changed = true;
  return {};
}

Status StagedFileSystem::read_at(int fd, std::int64_t offset, std::size_t size, std::string* out) {
  OpenCopy* open = open_copy(fd);
  count("read", open ? open->path : "");
  if (!open) return base_.read_at(fd, offset, size, out);
  const std::string& bytes = *open->copy->bytes;
  if (offset < 0) return Status::from_errno(EINVAL);
  if (static_cast<std::size_t>(offset) < bytes.size()) {
    out->append(bytes, static_cast<std::size_t>(offset), size);
  }
  return {};
}

Status StagedFileSystem::write_at(int fd, std::int64_t offset, std::string_view bytes) {
  OpenCopy* open = open_copy(fd);
  if (!open) {
    count("write", "");
    return base_.write_at(fd, offset, bytes);
  }
  if (offset < 0) return Status::from_errno(EINVAL);
  Copy& copy = *open->copy;
  std::string& content = *copy.bytes;
  const auto at = static_cast<std::size_t>(offset);
  if (at == content.size()) {
    // At the end (a whole file written afresh, a record appended): the bytes
    // are copied once, with no blanking first.
    content.append(bytes);
  } else {
    if (content.size() < at + bytes.size()) content.resize(at + bytes.size(), '\0');
    content.replace(at, bytes.size(), bytes);
  }
  copy.changed = true;
  return {};
}

std::int64_t StagedFileSystem::size(int fd) {
  OpenCopy* open = open_copy(fd);
  count("size", open ? open->path : "");
  if (!open) return base_.size(fd);
  return static_cast<std::int64_t>(open->copy->bytes->size());
}

int StagedFileSystem::identify(int fd, FileIdentity* identity) {
  OpenCopy* open = open_copy(fd);
  count("identify", open ? open->path : "");
  // A copy in memory is no file on the disk.
  return open ? ENOSYS : base_.identify(fd, identity);
}

int StagedFileSystem::truncate(const std::string& path, std::int64_t size) {
  count("truncate", path);
  return staged_name(path) ? EINVAL : base_.truncate(path, size);
}

Status StagedFileSystem::sync(int fd) {
  OpenCopy* open = open_copy(fd);
  count("sync", open ? open->path : "");
  // A staged file is made durable when the group is committed.
  return open ? Status() : base_.sync(fd);
}

Status StagedFileSystem::rename(const std::string& from, const std::string& to) {
  count("rename", from);
  if (!staged_name(from) || !staged_name(to)) return base_.rename(from, to);
  Result<Copy*> source = copy_of(from);
  if (!source.ok()) return source.status();
  if (!(*source)->bytes) return Status::from_errno(ENOENT);
  std::string bytes = std::move(*(*source)->bytes);
  (*source)->bytes.reset();
  (*source)->changed = true;
  Result<Copy*> target = copy_of(to);
  if (!target.ok()) return target.status();
  (*target)->bytes = std::move(bytes);
  (*target)->changed = true;
  return {};
}

Status StagedFileSystem::remove(const std::string& path) {
  count("remove", path);
  if (!staged_name(path)) return base_.remove(path);
  Result<Copy*> copy = copy_of(path);
  if (!copy.ok()) return copy.status();
  if (!(*copy)->bytes) return Status::from_errno(ENOENT);
  (*copy)->bytes.reset();
  (*copy)->changed = true;
  return {};
}

bool StagedFileSystem::is_file(const std::string& path) {
  count("stat", path);
  if (staged_name(path)) {
    const auto found = copies_.find(plain_path(path));
    if (found != copies_.end()) return found->second.bytes.has_value();
  }
  return base_.is_file(path);
}

bool StagedFileSystem::is_directory(const std::string& path) {
  if (staged_name(path)) {
    const auto found = copies_.find(plain_path(path));
    if (found != copies_.end() && found->second.bytes) return false;
  }
  return base_.is_directory(path);
}

Status StagedFileSystem::read_link(const std::string& path, std::string* target) {
  if (staged_name(path)) return Status::from_errno(EINVAL);
  return base_.read_link(path, target);
}

std::vector<std::string> StagedFileSystem::list(const std::string& directory) {
  count("list", directory);
  std::vector<std::string> names = base_.list(directory);
  if (!staging_) return names;
  const std::string wanted = plain_path(directory) == "." ? "" : plain_path(directory);
  for (const auto& [path, copy] : copies_) {
    if (directory_of(path) != wanted || !staged_name(path)) continue;
    const std::string name = base_name(path);
    const auto at = std::find(names.begin(), names.end(), name);
    if (copy.bytes && at == names.end()) names.push_back(name);
    if (!copy.bytes && at != names.end()) names.erase(at);
  }
  return names;
}

std::int64_t StagedFileSystem::free_space(const std::string& directory) {
  return base_.free_space(directory);
}

Status StagedFileSystem::try_lock(int fd, LockKind kind) { return base_.try_lock(fd, kind); }

Status StagedFileSystem::unlock(int fd) { return base_.unlock(fd); }

std::vector<std::pair<std::string, const std::optional<std::string>*>>
StagedFileSystem::changed_files() const {
  std::vector<std::pair<std::string, const std::optional<std::string>*>> changed;
  for (const auto& [path, copy] : copies_) {
    if (copy.changed && (copy.bytes || copy.on_disk)) changed.emplace_back(path, &copy.bytes);
  }
  return changed;
}

Status StagedFileSystem::commit(bool* decided) {
  if (decided) *decided = false;
  if (!staging_) return {};
  committing_ = true;
  Journal journal;
  for (const auto& [path, copy] : copies_) {
    if (!copy.changed) continue;
    if (copy.bytes) {
      journal.put.push_back(path);
    } else if (copy.on_disk) {
      journal.remove.push_back(path);
    }
  }
  // Where each file is written: a link's target, beside itself.
  std::vector<std::string> targets;
  targets.reserve(journal.put.size());
  for (const std::string& path : journal.put) targets.push_back(final_target(base_, path));
  // Nothing written yet is undone by removing what was written.
  auto undo = [&](std::size_t written) {
    for (std::size_t i = 0; i < written; ++i) {
      count("remove", targets[i] + kCommitSuffix);
      base_.remove(targets[i] + kCommitSuffix).ignore();
    }
    count("remove", journal_temporary());
    base_.remove(journal_temporary()).ignore();
  };
  Status status;
  std::set<std::string> directories{""};
  for (std::size_t i = 0; i < journal.put.size() && status.ok(); ++i) {
    const std::string& path = journal.put[i];
    directories.insert(directory_of(targets[i]));
    count("write", targets[i] + kCommitSuffix);
    status = write_durably(base_, targets[i] + kCommitSuffix, *copies_[path].bytes);
    if (!status.ok()) {
      status = Status::from_errno(status.error_number(), path);
      undo(i + 1);
    }
  }
  if (status.ok() && (!journal.put.empty() || !journal.remove.empty())) {
    count("write", journal_temporary());
    status = write_durably(base_, journal_temporary(), format_journal(journal));
    for (const std::string& directory : directories) {
      if (!status.ok()) break;
      count("sync", directory);
      status = sync_directory(base_, directory);
    }
    if (status.ok()) {
      count("rename", journal_temporary());
      status = base_.rename(journal_temporary(), kJournalFile);
    }
    if (!status.ok()) {
      status = Status::from_errno(status.error_number(), kJournalFile);
      undo(journal.put.size());
    } else {
      // Decided: from here the group is on the disk, now or at the next start.
      if (decided) *decided = true;
      count("sync", ".");
      status = sync_directory(base_, "");
      if (status.ok()) {
        status = apply_journal(base_, journal, [this](const char* call, const std::string& name) {
          count(call, name);
        });
      }
    }
  }
  committing_ = false;
  discard();
  return status;
}

Status StagedFileSystem::append_whole(const std::vector<Appended>& pieces) {
  if (staging_) return Status::from_errno(EINVAL);
  committing_ = true;
  Journal journal;
  for (const Appended& piece : pieces) journal.cut.push_back({piece.name, piece.at});
  // Takes every piece back: the files as they were, the journal gone.
  auto take_back = [&] {
    for (const Appended& piece : pieces) {
      count("truncate", piece.name);
      base_.truncate(piece.name, piece.at);
    }
    count("remove", kJournalFile);
    base_.remove(kJournalFile).ignore();
    base_.remove(journal_temporary()).ignore();
  };
  auto failed = [&](const std::string& name, const Status& status) {
    committing_ = false;
    return Status::from_errno(status.error_number(), name);
  };
  count("write", journal_temporary());
  Status status = write_durably(base_, journal_temporary(), format_journal(journal));
  if (status.ok()) {
    count("rename", journal_temporary());
    status = base_.rename(journal_temporary(), kJournalFile);
  }
  if (status.ok()) {
    count("sync", ".");
    status = sync_directory(base_, "");
  }
  if (!status.ok()) {
    base_.remove(journal_temporary()).ignore();
    base_.remove(kJournalFile).ignore();
    return failed(kJournalFile, status);
  }
  // From here a kill leaves the journal, and the next start cuts every
  // file back to its size before.
  for (const Appended& piece : pieces) {
    count("append", piece.name);
    Result<UniqueFd> fd = base_.open(piece.name, O_WRONLY);
    status = fd.ok() ? base_.write_at(fd->get(), piece.at, piece.bytes) : fd.status();
    if (status.ok()) {
      count("sync", piece.name);
      status = base_.sync(fd->get());
    }
    if (status.ok()) status = Status::from_errno(fd->close());
    if (!status.ok()) {
      take_back();
      return failed(piece.name, status);
    }
  }
  count("remove", kJournalFile);
  status = base_.remove(kJournalFile);
  if (status.ok()) {
    count("sync", ".");
    status = sync_directory(base_, "");
  }
  committing_ = false;
  if (!status.ok()) return Status::from_errno(status.error_number(), kJournalFile);
  return {};
}

namespace {

// The journal as it stands: nothing when there is none; otherwise its
// text, or the fault (naming it) when it cannot be read.
std::optional<Result<std::string>> journal_text(FileSystem& system) {
  if (!system.is_file(kJournalFile)) return std::nullopt;
  Result<UniqueFd> fd = system.open(kJournalFile, O_RDONLY);
  if (!fd.ok()) {
    if (fd.error_number() == ENOENT) return std::nullopt;
    return Status::from_errno(fd.error_number(), std::string(kJournalFile) + " cannot be read (" +
                                                     std::strerror(fd.error_number()) + ")");
  }
  std::string text;
  if (const Status status = system.read_all(fd->get(), &text); !status.ok()) {
    return Status::from_errno(status.error_number(),
                              std::string(kJournalFile) + " cannot be read (" +
                                  std::strerror(status.error_number()) + ")");
  }
  return text;
}

}  // namespace

Status check_journal(FileSystem& system, const std::vector<std::string>& allowed) {
  const std::optional<Result<std::string>> text = journal_text(system);
  if (!text) return {};
  if (!text->ok()) return text->status();
  if (Result<Journal> journal = parse_journal(**text, allowed); !journal.ok()) {
    return journal.status();
  }
  return {};
}

Result<CommitRecovery> finish_interrupted_commit(FileSystem& system, const AllowedPaths& allowed) {
  if (const std::optional<Result<std::string>> text = journal_text(system)) {
    // The journal is put in place whole by a rename, and the door acts on
    // nothing but a journal it wrote itself: one that does not hold is
    // left, with every file, for the sysop to look at.
    if (!text->ok()) return text->status();
    const Result<Journal> journal =
        parse_journal(**text, allowed ? allowed() : std::vector<std::string>());
    if (!journal.ok()) return journal.status();
    if (const Status status =
            apply_journal(system, *journal, [](const char*, const std::string&) {});
        !status.ok()) {
      return Status::from_errno(status.error_number(),
                                std::string(kJournalFile) + " could not be completed at " +
                                    status.message() + " (" + std::strerror(status.error_number()) +
                                    ")");
    }
    // A journal of appends alone took them back.
    const bool appends_only = journal->put.empty() && journal->remove.empty();
    return appends_only ? CommitRecovery::undone : CommitRecovery::completed;
  }
  bool undone = false;
  for (const std::string& name : system.list("")) {
    if (name.ends_with(kCommitSuffix) || name == journal_temporary()) {
      system.remove(name).ignore();
      undone = true;
    }
  }
  if (undone) sync_directory(system, "").ignore();
  return undone ? CommitRecovery::undone : CommitRecovery::nothing;
}

}  // namespace pool::files
