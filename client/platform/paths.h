// Where the client keeps its user files: the configuration folder and the persistent data folder.
#pragma once

#include <filesystem>

namespace ludo {

// The folder of prefs.json and settings.json. In order: the root set by
// SetUserFoldersRoot (root/config), $LUDO_HOME/config, $XDG_CONFIG_HOME/ludo,
// ~/.config/ludo. The folder may not exist yet; writers create it.
std::filesystem::path ConfigFolder();

// The folder of cached pictures and other data kept between runs. In order:
// SetUserFoldersRoot's root/data, $LUDO_HOME/data, $XDG_DATA_HOME/ludo,
// ~/.local/share/ludo.
std::filesystem::path DataFolder();

// Puts both folders below one root (tests, isolated runs); an empty path
// returns to the environment's choice.
void SetUserFoldersRoot(const std::filesystem::path& root);

}  // namespace ludo
