// Keeps the server's files private: its own umask, and the folder of the database made and kept 0700.
#pragma once

#include <string>

namespace ludo::server::app {

// Sets the process umask to 077, so every file and folder the server creates is its user's alone,
// whatever umask the starting shell had.
void UsePrivateUmask();
// The folder of the database file ("." for a bare file name). Creates it (and missing parents) with mode
// 0700, or tightens an existing one that the server's user owns to 0700. A folder with the sticky bit (a
// shared one such as /tmp) or of another owner is left as it is, with a warning. Returns the folder;
// throws std::runtime_error when it cannot be made.
std::string PrepareDataFolder(const std::string& db_path);

}  // namespace ludo::server::app
