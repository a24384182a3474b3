#include "files/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "files/link_target.h"
#include "files/unique_fd.h"

namespace pool::files {

Rewrite::Rewrite(std::string resolved_path)
    : path(std::move(resolved_path)), temporary(path + ".tmp" + std::to_string(::getpid())) {}

namespace {

// write_temporary with write putting the bytes into the temporary's
// descriptor.
template <typename Write>
RewriteResult write_temporary_with(DoorFiles& files, const Rewrite& rewrite,
                                   std::string_view open_operation, Write&& write) {
  RewriteResult result;
  Result<UniqueFd> opened = files.open_shared(rewrite.temporary, O_WRONLY | O_CREAT | O_TRUNC,
                                              open_operation, rewrite.path);
  if (!opened.ok()) {
    result.failed = RewriteStep::open;
    result.status = opened.status();
    return result;
  }
  UniqueFd fd = std::move(*opened);
  FileSystem& system = files.system();
  Status status = write(system, fd.get());
  if (status.ok()) status = system.sync(fd.get());
  if (const int closed = fd.close(); status.ok()) status = Status::from_errno(closed);
  if (!status.ok()) {
    system.remove(rewrite.temporary).ignore();
    result.failed = RewriteStep::write;
    result.status = status;
  }
  return result;
}

// The rename that ends a rewrite whose temporary is written.
RewriteResult put_in_place(DoorFiles& files, const Rewrite& rewrite, RewriteResult result) {
  if (!result.ok()) return result;
  FileSystem& system = files.system();
  if (Status status = system.rename(rewrite.temporary, rewrite.path); !status.ok()) {
    system.remove(rewrite.temporary).ignore();
    result.failed = RewriteStep::rename;
    result.status = std::move(status);
  }
  return result;
}

}  // namespace

RewriteResult write_temporary(DoorFiles& files, const Rewrite& rewrite, std::string_view bytes,
                              std::string_view open_operation) {
  return write_temporary_with(files, rewrite, open_operation, [&](FileSystem& system, int fd) {
    return system.write_all(fd, bytes);
  });
}

RewriteResult rewrite_whole_file(DoorFiles& files, const std::string& resolved_path,
                                 std::string_view bytes, std::string_view open_operation) {
  const Rewrite rewrite(final_target(files.system(), resolved_path));
  return put_in_place(files, rewrite, write_temporary(files, rewrite, bytes, open_operation));
}

RewriteResult rewrite_whole_file_moved(DoorFiles& files, const std::string& resolved_path,
                                       std::string&& bytes, std::string_view open_operation) {
  const Rewrite rewrite(final_target(files.system(), resolved_path));
  return put_in_place(
      files, rewrite,
      write_temporary_with(files, rewrite, open_operation, [&](FileSystem& system, int fd) {
        return system.write_all_moved(fd, std::move(bytes));
      }));
}

}  // namespace pool::files
