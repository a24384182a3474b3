#include "bulletins/bulletin_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "door/services/shared_access.h"

namespace pool::bulletins {

void BulletinFiles::report(std::string_view reason, std::string_view name,
                           std::string_view operation) {
  door_.report_file_error(reason, name, operation);
  door_.delay_ms(3000);
}

bool BulletinFiles::read(std::string_view name, std::string* bytes) {
  const std::string path = door_.resolve_name(name);
  bool missing = false;
  const int fd = door::open_shared(door_, path, O_RDONLY, "open", &missing);
  if (fd < 0) {
    // Refusals were reported by the shared open; a missing file is not.
    if (missing) report("FILE NOT FOUND", path, "open");
    return false;
  }
  bytes->clear();
  char chunk[8192];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      report(door::error_reason(error), path, "read");
      return false;
    }
    if (got == 0) break;
    bytes->append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return true;
}

bool BulletinFiles::write(std::string_view name, std::string_view bytes) {
  const std::string path = door_.resolve_name(name);
  if (path.empty()) {
    report("FILE NOT FOUND", path, "create");
    return false;
  }
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  bool missing = false;
  const int fd =
      door::open_shared(door_, temporary, O_WRONLY | O_CREAT | O_TRUNC, "create", &missing, path);
  if (fd < 0) {
    if (missing) {
      report("FILE NOT FOUND", path, "create");
    } else {
      door_.delay_ms(3000);  // after the shared open's own report
    }
    return false;
  }
  bool ok = true;
  int error = 0;
  while (ok && !bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      error = put < 0 ? errno : ENOSPC;
      ok = false;
    } else {
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
  }
  if (::close(fd) != 0 && ok) {
    error = errno;
    ok = false;
  }
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    report(door::error_reason(error), path, "write");
  }
  return ok;
}

}  // namespace pool::bulletins
