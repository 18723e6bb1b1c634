// Creating and tightening the data folder.
#include "server/app/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "server/core/log.h"

namespace ludo::server::app {

namespace fs = std::filesystem;

// Keeps what the server writes closed to group and others. This call must come before
// PrepareDataFolder and before any file is created, because the umask affects only later
// creations.
void UsePrivateUmask() { ::umask(077); }

namespace {
// Keeps the permission, setuid, setgid and sticky bits and drops the file type: a directory's
// 040755 gives "0755".
std::string Octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}
}  // namespace

std::string PrepareDataFolder(const std::string& db_path) {
  const fs::path parent = fs::path(db_path).parent_path();
  const std::string folder = parent.empty() ? "." : parent.string();
  std::error_code ec;
  fs::create_directories(folder, ec);  // new folders get 0700 from the umask
  if (ec) throw std::runtime_error("cannot create the data folder " + folder + ": " + ec.message());
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) throw std::runtime_error("cannot read the data folder " + folder);
  // No group or other bits means nothing to tighten: 0700 & 077 is 0, while 0750 & 077 leaves 050.
  if ((st.st_mode & 077) == 0) return folder;
  // Must precede the chmod: 0700 on a shared folder would lock its other users out.
  if ((st.st_mode & S_ISVTX) || st.st_uid != ::geteuid()) {
    LogLine("WARNING: the data folder " + folder + " (mode " + Octal(st.st_mode) +
            ") is shared with other users; give --db a folder of its own");
    return folder;
  }
  if (::chmod(folder.c_str(), 0700) != 0)
    throw std::runtime_error("cannot make the data folder " + folder + " private");
  LogLine("data folder " + folder + " was mode " + Octal(st.st_mode) + ", now 0700");
  return folder;
}

}  // namespace ludo::server::app
