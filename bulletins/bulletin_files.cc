#include "bulletins/bulletin_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/unique_fd.h"
#include "files/whole_file.h"

namespace pool::bulletins {

void BulletinFiles::report_bad_name(std::string_view reason, std::string_view settings_file,
                                    std::string_view operation) {
  report(reason, files_.resolve_name(settings_file), operation);
}

void BulletinFiles::report(std::string_view reason, std::string_view name,
                           std::string_view operation) {
  files_.report_error(reason, name, operation);
  if (delays_) files_.clock().sleep_ms(3000);
}

bool BulletinFiles::read(std::string_view name, std::string* bytes) {
  const std::string path = files_.resolve_name(name);
  files::Result<files::UniqueFd> fd = files_.open_shared(path, O_RDONLY, "open");
  if (!fd.ok()) {
    // Refusals were reported by the shared open; a missing file is not.
    if (fd.error_number() == ENOENT) report("FILE NOT FOUND", path, "open");
    return false;
  }
  bytes->clear();
  if (const files::Status status = files_.system().read_all(fd->get(), bytes); !status.ok()) {
    report(files::error_words(status.error_number()), path, "read");
    return false;
  }
  return true;
}

bool BulletinFiles::write(std::string_view name, std::string_view bytes) {
  const std::string path = files_.resolve_name(name);
  if (path.empty()) {
    report("FILE NOT FOUND", path, "create");
    return false;
  }
  const files::RewriteResult result = files::rewrite_whole_file(files_, path, bytes, "create");
  if (result.ok()) return true;
  if (result.failed != files::RewriteStep::open) {
    report(files::error_words(result.status.error_number()), path, "write");
  } else if (result.status.error_number() == ENOENT) {
    report("FILE NOT FOUND", path, "create");
  } else if (delays_) {
    files_.clock().sleep_ms(3000);  // after the shared open's own report
  }
  return false;
}

}  // namespace pool::bulletins
