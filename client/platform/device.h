// Device and app facts, opening an address in the system browser, and the (absent) share sheet.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ludo {

class PreferenceStore;

struct ScreenSize {
  int width = 720;
  int height = 1280;
};

// Starts argv[0] (looked up in PATH) with `argv`, detached: no shell, the
// caller never waits for it (a double fork; the middle process is reaped at
// once, the program itself is adopted by init). Returns "" once the program
// runs, else why it could not start.
std::string SpawnDetached(const std::vector<std::string>& argv);

class Device {
 public:
  // Starts a program from its argument vector; returns "" or why it failed.
  using Launcher = std::function<std::string(const std::vector<std::string>& argv)>;

  // The preference key of the device identifier.
  static constexpr const char* kIdentifierKey = "deviceUniqueIdentifier";

  // Keeps the identifier in `prefs`, or in PreferenceStore::Default() when null.
  explicit Device(PreferenceStore* prefs = nullptr);

  static Device& Default();
  static void ResetDefault();

  // The logical screen, 720 x 1280 unless the window code says otherwise.
  ScreenSize screenSize() const { return screen_; }
  void screenSize(ScreenSize size) { screen_ = size; }

  std::string_view deviceClass() const { return "Desktop"; }
  std::string_view appVersion() const;
  std::string_view packageIdentifier() const { return "com.Tavlo.Ludo"; }
  // 32 lowercase hex digits, made once from the system's random source and
  // kept in the preferences, so it is the same on every run.
  std::string deviceIdentifier();

  // Opens an http, https, market or mailto address with the opener program
  // (xdg-open), the address as its one argument. Other addresses are refused
  // with a log line. Returns whether the opener was started.
  bool OpenURL(std::string_view address);
  // There is no share sheet on the desktop: always false, reason "not a phone".
  bool Share(std::string_view subject, std::string_view text, std::string& reason);

  // Test seams: the launcher (default SpawnDetached) and the opener program.
  void SetLauncher(Launcher launcher);
  void SetOpenerProgram(std::string program) { opener_ = std::move(program); }

 private:
  PreferenceStore& prefs() const;

  PreferenceStore* prefs_;
  ScreenSize screen_;
  Launcher launcher_;
  std::string opener_ = "xdg-open";
};

}  // namespace ludo
