#include "files/staged_file_system.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>

#include "files/link_target.h"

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

// The settings of the kill tests, read once.
struct OperationSettings {
  long kill_at = 0;
  std::string trace;
  OperationSettings() {
    if (const char* at = std::getenv("POOLDOOR_KILL_AT_OPERATION")) kill_at = std::atol(at);
    if (const char* trace_file = std::getenv("POOLDOOR_OPERATION_TRACE")) trace = trace_file;
  }
};

const OperationSettings& operation_settings() {
  static const OperationSettings settings;
  return settings;
}

long operations_so_far = 0;

// Whole file written, made durable, closed; 0 or the errno.
int write_durably(FileSystem& system, const std::string& path, std::string_view bytes) {
  int error = 0;
  UniqueFd fd = system.open(path, O_WRONLY | O_CREAT | O_TRUNC, &error);
  if (!fd) return error;
  error = system.write_all(fd.get(), bytes);
  if (error == 0) error = system.sync(fd.get());
  const int closed = fd.close();
  return error != 0 ? error : closed;
}

// Makes a directory's entries (renames, removals) durable.
int sync_directory(FileSystem& system, const std::string& directory) {
  int error = 0;
  UniqueFd fd = system.open(directory.empty() ? "." : directory, O_RDONLY | O_DIRECTORY, &error);
  if (!fd) return error;
  return system.sync(fd.get());
}

// The renames and removals of a decided group, each safe to take again;
// then the journal goes. A name that is a link is put in place where the
// link points (the commit wrote "TARGET.cmt" there). 0 or the errno of the
// first step that failed.
using Note = std::function<void(const char*, const std::string&)>;

int apply_journal(FileSystem& system, const Journal& journal, std::string* failed_name,
                  const Note& note) {
  std::set<std::string> directories{""};
  for (const std::string& name : journal.put) {
    const std::string target = final_target(system, name);
    const std::string staged = target + kCommitSuffix;
    directories.insert(directory_of(target));
    if (!system.is_file(staged)) continue;  // put in place before the kill
    note("rename", staged);
    if (const int error = system.rename(staged, target); error != 0) {
      if (failed_name) *failed_name = name;
      return error;
    }
  }
  for (const std::string& name : journal.remove) {
    directories.insert(directory_of(name));
    if (!system.is_file(name)) continue;
    note("remove", name);
    if (const int error = system.remove(name); error != 0) {
      if (failed_name) *failed_name = name;
      return error;
    }
  }
  for (const CutBack& cut : journal.cut) {
    if (!system.is_file(cut.name)) continue;
    note("truncate", cut.name);
    int error = system.truncate(cut.name, cut.size);
    if (error == 0) {
      UniqueFd fd = system.open(cut.name, O_RDONLY, &error);
      if (fd) error = system.sync(fd.get());
    }
    if (error != 0) {
      if (failed_name) *failed_name = cut.name;
      return error;
    }
  }
  for (const std::string& directory : directories) {
    note("sync", directory);
    if (const int error = sync_directory(system, directory); error != 0) {
      if (failed_name) *failed_name = directory.empty() ? "." : directory;
      return error;
    }
  }
  note("remove", kJournalFile);
  if (const int error = system.remove(kJournalFile); error != 0 && error != ENOENT) {
    if (failed_name) *failed_name = kJournalFile;
    return error;
  }
  note("sync", ".");
  return sync_directory(system, "");
}

std::string journal_temporary() { return std::string(kJournalFile) + ".tmp"; }

}  // namespace

StagedFileSystem::StagedFileSystem(FileSystem& base) : base_(base) {}

void StagedFileSystem::count(const char* call, const std::string& name) {
  const OperationSettings& settings = operation_settings();
  if (settings.kill_at == 0 && settings.trace.empty()) return;
  ++operations_so_far;
  if (!settings.trace.empty()) {
    const std::string line = std::to_string(operations_so_far) + " " + call + " " + name + " " +
                             (committing_ ? "commit"
                              : staging_  ? "staged"
                                          : "disk") +
                             "\n";
    const int fd = ::open(settings.trace.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
      files::write_all(fd, line);
      ::close(fd);
    }
  }
  if (operations_so_far == settings.kill_at) ::raise(SIGKILL);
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
    int error = 0;
    null_ = base_.open("/dev/null", O_RDONLY, &error);
  }
}

void StagedFileSystem::discard() {
  staging_ = false;
  copies_.clear();
  open_.clear();
}

StagedFileSystem::Copy* StagedFileSystem::copy_of(const std::string& path, int* error) {
  const std::string key = plain_path(path);
  auto found = copies_.find(key);
  if (found != copies_.end()) return &found->second;
  Copy copy;
  int open_error = 0;
  UniqueFd fd = base_.open(key, O_RDONLY, &open_error);
  if (fd) {
    std::string bytes;
    if (const int read_error = base_.read_all(fd.get(), &bytes); read_error != 0) {
      if (error) *error = read_error;
      return nullptr;
    }
    copy.bytes = std::move(bytes);
    copy.on_disk = true;
  } else if (open_error == EISDIR || (open_error != ENOENT && open_error != ENOTDIR)) {
    if (error) *error = open_error;
    return nullptr;
  }
  return &copies_.emplace(key, std::move(copy)).first->second;
}

StagedFileSystem::OpenCopy* StagedFileSystem::open_copy(int fd) {
  if (!staging_) return nullptr;
  auto found = open_.find(fd);
  return found == open_.end() ? nullptr : &found->second;
}

UniqueFd StagedFileSystem::open(const std::string& path, int flags, int* error) {
  count("open", path);
  // A directory is never copied; only a name not yet copied is asked about.
  if (!staged_name(path) || (flags & O_DIRECTORY) ||
      (!copies_.count(plain_path(path)) && base_.is_directory(path))) {
    UniqueFd fd = base_.open(path, flags, error);
    if (fd) open_.erase(fd.get());
    return fd;
  }
  int copy_error = 0;
  Copy* copy = copy_of(path, &copy_error);
  if (!copy) {
    if (error) *error = copy_error;
    return UniqueFd();
  }
  if (!copy->bytes) {
    if (!(flags & O_CREAT)) {
      if (error) *error = ENOENT;
      return UniqueFd();
    }
    const std::string directory = directory_of(plain_path(path));
    if (!directory.empty() && !base_.is_directory(directory)) {
      if (error) *error = ENOENT;
      return UniqueFd();
    }
    copy->bytes.emplace();
    copy->changed = true;
  } else if ((flags & O_CREAT) && (flags & O_EXCL)) {
    if (error) *error = EEXIST;
    return UniqueFd();
  }
  if ((flags & O_TRUNC) && (flags & O_ACCMODE) != O_RDONLY) {
    copy->bytes->clear();
    copy->changed = true;
  }
  const int fd = null_ ? ::fcntl(null_.get(), F_DUPFD_CLOEXEC, 0) : -1;
  if (fd < 0) {
    if (error) *error = null_ ? errno : EMFILE;
    return UniqueFd();
  }
  open_[fd] = OpenCopy{plain_path(path), copy, 0, (flags & O_APPEND) != 0};
  return UniqueFd(fd);
}

int StagedFileSystem::read_all(int fd, std::string* out) {
  OpenCopy* open = open_copy(fd);
  count("read", open ? open->path : "");
  if (!open) return base_.read_all(fd, out);
  const std::string& bytes = *open->copy->bytes;
  const auto from = std::min<std::size_t>(static_cast<std::size_t>(open->offset), bytes.size());
  out->append(bytes, from, std::string::npos);
  open->offset = static_cast<std::int64_t>(bytes.size());
  return 0;
}

int StagedFileSystem::write_all(int fd, std::string_view bytes) {
  OpenCopy* open = open_copy(fd);
  count("write", open ? open->path : "");
  if (!open) return base_.write_all(fd, bytes);
  Copy& copy = *open->copy;
  if (open->append) open->offset = static_cast<std::int64_t>(copy.bytes->size());
  const int error = write_at(fd, open->offset, bytes);
  if (error == 0) open->offset += static_cast<std::int64_t>(bytes.size());
  return error;
}

int StagedFileSystem::write_all_moved(int fd, std::string&& bytes) {
  OpenCopy* open = open_copy(fd);
  if (!open || open->offset != 0 || !open->copy->bytes->empty()) return write_all(fd, bytes);
  count("write", open->path);
  open->offset = static_cast<std::int64_t>(bytes.size());
  *open->copy->bytes = std::move(bytes);
  open->copy->changed = true;
  return 0;
}

int StagedFileSystem::read_at(int fd, std::int64_t offset, std::size_t size, std::string* out) {
  OpenCopy* open = open_copy(fd);
  count("read", open ? open->path : "");
  if (!open) return base_.read_at(fd, offset, size, out);
  const std::string& bytes = *open->copy->bytes;
  if (offset < 0) return EINVAL;
  if (static_cast<std::size_t>(offset) < bytes.size()) {
    out->append(bytes, static_cast<std::size_t>(offset), size);
  }
  return 0;
}

int StagedFileSystem::write_at(int fd, std::int64_t offset, std::string_view bytes) {
  OpenCopy* open = open_copy(fd);
  if (!open) {
    count("write", "");
    return base_.write_at(fd, offset, bytes);
  }
  if (offset < 0) return EINVAL;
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
  return 0;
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

int StagedFileSystem::sync(int fd) {
  OpenCopy* open = open_copy(fd);
  count("sync", open ? open->path : "");
  // A staged file is made durable when the group is committed.
  return open ? 0 : base_.sync(fd);
}

int StagedFileSystem::rename(const std::string& from, const std::string& to) {
  count("rename", from);
  if (!staged_name(from) || !staged_name(to)) return base_.rename(from, to);
  int error = 0;
  Copy* source = copy_of(from, &error);
  if (!source) return error;
  if (!source->bytes) return ENOENT;
  std::string bytes = std::move(*source->bytes);
  source->bytes.reset();
  source->changed = true;
  Copy* target = copy_of(to, &error);
  if (!target) return error;
  target->bytes = std::move(bytes);
  target->changed = true;
  return 0;
}

int StagedFileSystem::remove(const std::string& path) {
  count("remove", path);
  if (!staged_name(path)) return base_.remove(path);
  int error = 0;
  Copy* copy = copy_of(path, &error);
  if (!copy) return error;
  if (!copy->bytes) return ENOENT;
  copy->bytes.reset();
  copy->changed = true;
  return 0;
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

int StagedFileSystem::read_link(const std::string& path, std::string* target) {
  if (staged_name(path)) return EINVAL;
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

int StagedFileSystem::try_lock(int fd, LockKind kind) { return base_.try_lock(fd, kind); }

int StagedFileSystem::unlock(int fd) { return base_.unlock(fd); }

std::vector<std::pair<std::string, const std::optional<std::string>*>>
StagedFileSystem::changed_files() const {
  std::vector<std::pair<std::string, const std::optional<std::string>*>> changed;
  for (const auto& [path, copy] : copies_) {
    if (copy.changed && (copy.bytes || copy.on_disk)) changed.emplace_back(path, &copy.bytes);
  }
  return changed;
}

int StagedFileSystem::commit(std::string* failed_name, bool* decided) {
  if (decided) *decided = false;
  if (!staging_) return 0;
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
      base_.remove(targets[i] + kCommitSuffix);
    }
    count("remove", journal_temporary());
    base_.remove(journal_temporary());
  };
  int error = 0;
  std::set<std::string> directories{""};
  for (std::size_t i = 0; i < journal.put.size() && error == 0; ++i) {
    const std::string& path = journal.put[i];
    directories.insert(directory_of(targets[i]));
    count("write", targets[i] + kCommitSuffix);
    error = write_durably(base_, targets[i] + kCommitSuffix, *copies_[path].bytes);
    if (error != 0) {
      if (failed_name) *failed_name = path;
      undo(i + 1);
    }
  }
  if (error == 0 && (!journal.put.empty() || !journal.remove.empty())) {
    count("write", journal_temporary());
    error = write_durably(base_, journal_temporary(), format_journal(journal));
    for (const std::string& directory : directories) {
      if (error != 0) break;
      count("sync", directory);
      error = sync_directory(base_, directory);
    }
    if (error == 0) {
      count("rename", journal_temporary());
      error = base_.rename(journal_temporary(), kJournalFile);
    }
    if (error != 0) {
      if (failed_name) *failed_name = kJournalFile;
      undo(journal.put.size());
    } else {
      // Decided: from here the group is on the disk, now or at the next start.
      if (decided) *decided = true;
      count("sync", ".");
      error = sync_directory(base_, "");
      if (error == 0) {
        error =
            apply_journal(base_, journal, failed_name,
                          [this](const char* call, const std::string& name) { count(call, name); });
      }
    }
  }
  committing_ = false;
  discard();
  return error;
}

int StagedFileSystem::append_whole(const std::vector<Appended>& pieces, std::string* failed_name) {
  if (staging_) return EINVAL;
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
    base_.remove(kJournalFile);
    base_.remove(journal_temporary());
  };
  auto failed = [&](const std::string& name, int error) {
    if (failed_name) *failed_name = name;
    committing_ = false;
    return error;
  };
  count("write", journal_temporary());
  int error = write_durably(base_, journal_temporary(), format_journal(journal));
  if (error == 0) {
    count("rename", journal_temporary());
    error = base_.rename(journal_temporary(), kJournalFile);
  }
  if (error == 0) {
    count("sync", ".");
    error = sync_directory(base_, "");
  }
  if (error != 0) {
    base_.remove(journal_temporary());
    base_.remove(kJournalFile);
    return failed(kJournalFile, error);
  }
  // From here a kill leaves the journal, and the next start cuts every
  // file back to its size before.
  for (const Appended& piece : pieces) {
    count("append", piece.name);
    UniqueFd fd = base_.open(piece.name, O_WRONLY, &error);
    if (fd) error = base_.write_at(fd.get(), piece.at, piece.bytes);
    if (error == 0) {
      count("sync", piece.name);
      error = base_.sync(fd.get());
    }
    if (error == 0) error = fd.close();
    if (error != 0) {
      take_back();
      return failed(piece.name, error);
    }
  }
  count("remove", kJournalFile);
  error = base_.remove(kJournalFile);
  if (error == 0) {
    count("sync", ".");
    error = sync_directory(base_, "");
  }
  committing_ = false;
  if (error != 0 && failed_name) *failed_name = kJournalFile;
  return error;
}

namespace {

// The journal as it stands: nothing when there is none; otherwise its
// text, or *fault when it cannot be read.
std::optional<std::string> journal_text(FileSystem& system, std::string* fault) {
  if (!system.is_file(kJournalFile)) return std::nullopt;
  int error = 0;
  UniqueFd fd = system.open(kJournalFile, O_RDONLY, &error);
  if (!fd) {
    if (error == ENOENT) return std::nullopt;
    *fault = std::string(kJournalFile) + " cannot be read (" + std::strerror(error) + ")";
    return std::string();
  }
  std::string text;
  if (const int read_error = system.read_all(fd.get(), &text); read_error != 0) {
    *fault = std::string(kJournalFile) + " cannot be read (" + std::strerror(read_error) + ")";
  }
  return text;
}

}  // namespace

std::optional<std::string> journal_fault(FileSystem& system,
                                         const std::vector<std::string>& allowed) {
  std::string fault;
  const std::optional<std::string> text = journal_text(system, &fault);
  if (!text) return std::nullopt;
  if (fault.empty() && parse_journal(*text, allowed, &fault)) return std::nullopt;
  return fault;
}

CommitRecovery finish_interrupted_commit(FileSystem& system, const AllowedPaths& allowed,
                                         std::string* fault) {
  std::string why;
  if (const std::optional<std::string> text = journal_text(system, &why)) {
    // The journal is put in place whole by a rename, and the door acts on
    // nothing but a journal it wrote itself: one that does not hold is
    // left, with every file, for the sysop to look at.
    std::optional<Journal> journal;
    if (why.empty()) {
      journal = parse_journal(*text, allowed ? allowed() : std::vector<std::string>(), &why);
    }
    if (!journal) {
      if (fault) *fault = why;
      return CommitRecovery::refused;
    }
    std::string failed;
    if (const int error =
            apply_journal(system, *journal, &failed, [](const char*, const std::string&) {});
        error != 0) {
      if (fault) {
        *fault = std::string(kJournalFile) + " could not be completed at " + failed + " (" +
                 std::strerror(error) + ")";
      }
      return CommitRecovery::refused;
    }
    // A journal of appends alone took them back.
    const bool appends_only = journal->put.empty() && journal->remove.empty();
    return appends_only ? CommitRecovery::undone : CommitRecovery::completed;
  }
  bool undone = false;
  for (const std::string& name : system.list("")) {
    if (name.ends_with(kCommitSuffix) || name == journal_temporary()) {
      system.remove(name);
      undone = true;
    }
  }
  if (undone) sync_directory(system, "");
  return undone ? CommitRecovery::undone : CommitRecovery::nothing;
}

}  // namespace pool::files
