// Resolves the user folders from the override, LUDO_HOME, the XDG variables and the home folder.
#include "client/platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace ludo {
namespace {

std::filesystem::path g_root_override;

// An unset, empty or relative variable is ignored, as the XDG rules ask.
std::filesystem::path AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::filesystem::path HomeFolder() {
  if (auto home = AbsoluteFromEnv("HOME"); !home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return std::filesystem::current_path();
}

std::filesystem::path UserFolder(const char* sub, const char* xdg_variable, const char* home_relative) {
  if (!g_root_override.empty()) return g_root_override / sub;
  if (auto home = AbsoluteFromEnv("LUDO_HOME"); !home.empty()) return home / sub;
  if (auto xdg = AbsoluteFromEnv(xdg_variable); !xdg.empty()) return xdg / "ludo";
  return HomeFolder() / home_relative / "ludo";
}

}  // namespace

std::filesystem::path ConfigFolder() { return UserFolder("config", "XDG_CONFIG_HOME", ".config"); }

std::filesystem::path DataFolder() { return UserFolder("data", "XDG_DATA_HOME", ".local/share"); }

void SetUserFoldersRoot(const std::filesystem::path& root) { g_root_override = root; }

}  // namespace ludo
