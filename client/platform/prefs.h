// The persistent key-value preference store: int and text values in one JSON file.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace ludo {

// Values live in memory and are written to <folder>/prefs.json after every
// change (atomically: temporary file in the same folder, fsync, rename).
// A corrupt file is moved aside to prefs.json.corrupt-N and the store starts
// empty. An unreadable file or an unwritable folder costs one warning line;
// the values are then kept in memory only. Nothing here ever stops the program.
class PreferenceStore {
 public:
  // Opens the store kept in `folder` (created on the first write).
  explicit PreferenceStore(std::filesystem::path folder);

  // The process-wide store in ConfigFolder(), opened on first use.
  static PreferenceStore& Default();
  // Drops the process-wide store; the next Default() opens ConfigFolder() again.
  static void ResetDefault();

  // A key holding text reads as `fallback` here, and the other way round.
  int GetInt(std::string_view key, int fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  bool HasKey(std::string_view key) const;

  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);

  // Writes the values now; false when they could not be written. Changes save
  // by themselves, so this is only needed to retry after a failed write.
  bool Save();

  const std::filesystem::path& file() const { return file_; }
  // False once the values are held in memory only (unreadable file, failed write).
  bool persistent() const { return persistent_; }

 private:
  using Value = std::variant<int, std::string>;

  void Load();
  void MoveCorruptFileAside(std::string_view reason);
  void Store(std::string_view key, Value value);
  void WarnOnce(const std::string& line);

  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  // Set when the file exists but could not be read: writing would destroy it.
  bool keep_file_untouched_ = false;
  bool persistent_ = true;
  bool warned_ = false;
};

}  // namespace ludo
