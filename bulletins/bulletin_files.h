#pragma once
// The files the bulletin generator reads and writes, through the door
// services' shared file access: a name is matched without regard to the
// letter case of its last part, a refused open is retried (RETRY_COUNT), and
// every failure is reported on the console as " DOS error [reason] on file
// [name] during [operation]", the reason in words ("FILE NOT FOUND", "IS A
// DIRECTORY"), followed by a wait of 3 seconds.

#include <string>
#include <string_view>

#include "files/door_files.h"

namespace pool::bulletins {

class BulletinFiles {
 public:
  // delays false: no wait after a report (tests).
  BulletinFiles(files::DoorFiles& files, bool delays) : files_(files), delays_(delays) {}

  bool exists(std::string_view name) { return files_.exists(name); }
  // Neither a file nor anything else by that name.
  bool missing(std::string_view name) {
    const std::string path = files_.resolve_name(name);
    return path.empty() || (!files_.system().is_file(path) && !files_.system().is_directory(path));
  }
  // The whole file; false (reported) when it is missing or cannot be read.
  bool read(std::string_view name, std::string* bytes);
  // Replaces the file with bytes (files/whole_file.h: a temporary beside
  // it, synced, renamed over it);
  // false (reported) when that fails, leaving any old file as it was.
  bool write(std::string_view name, std::string_view bytes);
  // A settings file that does not name a file where it should: reported
  // the same way, naming the settings file (as found on the disk).
  void report_bad_name(std::string_view reason, std::string_view settings_file,
                       std::string_view operation);

 private:
  void report(std::string_view reason, std::string_view name, std::string_view operation);
  files::DoorFiles& files_;
  bool delays_;
};

}  // namespace pool::bulletins
