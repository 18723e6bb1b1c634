// Preference store: loading, moving a corrupt file aside and the atomic write.
#include "client/platform/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "client/platform/log.h"
#include "client/platform/paths.h"

namespace ludo {
namespace {

// Keeps int and text values in a map that mirrors one JSON file. The constructor loads the file;
// after that, reads are served from the map, and a set or delete that changes the map rewrites the
// whole file through Save. Two flags steer this: keep_file_untouched_ blocks writing for the rest
// of the store's life, while persistent_ follows the latest outcome and turns true again when a
// later save succeeds.
constexpr const char* kFileName = "prefs.json";

// Created by Default() and destroyed by ResetDefault(), after which references handed out earlier
// are dangling.
std::unique_ptr<PreferenceStore> g_default;

std::string ErrnoText() { return std::strerror(errno); }

// Reads the whole file; returns 0 or the errno of the failure.
int ReadWholeFile(const std::filesystem::path& file, std::string& text) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      // Saved first because close may overwrite errno.
      int failure = errno;
      ::close(fd);
      return failure;
    }
  }
  ::close(fd);
  return 0;
}

// An int stored by this store: an integral JSON number within int's range.
bool IsStoredInt(const nlohmann::json& value) {
  // Unsigned numbers are tested on their own, since one above the long long range would change
  // value in the signed conversion below. For example, 2147483647 passes and 2147483648 does not.
  if (value.is_number_unsigned()) return value.get<unsigned long long>() <= INT_MAX;
  if (value.is_number_integer()) {
    long long v = value.get<long long>();
    return v >= INT_MIN && v <= INT_MAX;
  }
  return false;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A signal before any byte was written is no failure, so the same range is tried again. A
    // short write advances done and the loop sends the rest.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes `text` to `file` so that a crash leaves either the old or the new file.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  std::filesystem::path temp = file;
  // The temporary file sits beside the target because rename cannot cross file systems. The
  // process id keeps two processes from writing to the same temporary file.
  temp += ".tmp-" + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = ErrnoText();
    return false;
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the new name on
  // a file with missing contents.
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  if (!ok) error = ErrnoText();
  // The descriptor is closed in either case, but a close error is recorded only if nothing failed
  // earlier, so the first cause is the one reported.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = ErrnoText();
  }
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
    ok = false;
    error = ErrnoText();
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable; a failure here loses nothing already written.
  int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

// file_ is built from folder_, not from the moved-from parameter, and this relies on folder_ being
// declared first in the class.
PreferenceStore::PreferenceStore(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / kFileName) {
  Load();
}

PreferenceStore& PreferenceStore::Default() {
  if (!g_default) g_default = std::make_unique<PreferenceStore>(ConfigFolder());
  return *g_default;
}

void PreferenceStore::ResetDefault() { g_default.reset(); }

void PreferenceStore::Load() {
  std::string text;
  if (int failure = ReadWholeFile(file_, text); failure != 0) {
    // A missing file is the normal first start: persistent_ stays true and the first change
    // creates the file.
    if (failure == ENOENT || failure == ENOTDIR) return;  // no file yet
    keep_file_untouched_ = true;
    persistent_ = false;
    WarnOnce("preferences: cannot read " + file_.string() + " (" + std::strerror(failure) +
             "); keeping values in memory only");
    return;
  }
  // With exceptions off, a syntax error yields a discarded value, which is tested next.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return MoveCorruptFileAside("not JSON");
  if (!root.is_object()) return MoveCorruptFileAside("not a JSON object");
  int ignored = 0;
  for (const auto& [key, value] : root.items()) {
    // Skipped entries, such as 1.5, true or 3000000000, never enter values_. Save writes only
    // values_, so the next write leaves them out of the file.
    if (IsStoredInt(value)) values_.emplace(key, value.get<int>());
    else if (value.is_string()) values_.emplace(key, value.get<std::string>());
    else ++ignored;
  }
  if (ignored > 0)
    Log("preferences: ignored " + std::to_string(ignored) + " entries of " + file_.string() +
        " that are neither an int nor a text");
}

void PreferenceStore::MoveCorruptFileAside(std::string_view reason) {
  for (int n = 1; n < 10000; ++n) {
    std::filesystem::path aside = file_;
    aside += ".corrupt-" + std::to_string(n);
    std::error_code ec;
    // A number that is taken, or whose state cannot be determined, is passed over, because rename
    // would silently replace an earlier corrupt copy.
    if (std::filesystem::exists(aside, ec) || ec) continue;
    if (::rename(file_.c_str(), aside.c_str()) != 0) break;
    Log("preferences: " + file_.string() + " is corrupt (" + std::string(reason) + "); moved it to " + aside.string() +
        " and started empty");
    return;
  }
  // Reached when the rename fails or the numbers up to 9999 are used up. The corrupt file is still
  // in place, so later saves must not overwrite it.
  keep_file_untouched_ = true;
  persistent_ = false;
  WarnOnce("preferences: " + file_.string() + " is corrupt (" + std::string(reason) +
           ") and could not be moved aside; keeping values in memory only");
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int* value = std::get_if<int>(&it->second);
  return value != nullptr ? *value : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : std::string(fallback);
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.contains(key); }

void PreferenceStore::SetInt(std::string_view key, int value) { Store(key, value); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Save();
}

void PreferenceStore::Store(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Variants compare equal only when they hold the same type, so replacing the int 1 with the
    // text "1" counts as a change and is written.
    if (it->second == value) return;  // nothing changed: no write
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  Save();
}

bool PreferenceStore::Save() {
  if (keep_file_untouched_) return false;
  nlohmann::json root = nlohmann::json::object();
  for (const auto& entry : values_) std::visit([&root, &entry](const auto& v) { root[entry.first] = v; }, entry.second);
  // Text that is not valid UTF-8 is stored with replacement characters rather than lost.
  std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::string error;
  if (!WriteFileAtomically(file_, text, error)) {
    // The map keeps the new value even though the write failed, and the next change or an explicit
    // Save tries the whole set again.
    persistent_ = false;
    WarnOnce("preferences: cannot write " + file_.string() + " (" + error + "); keeping values in memory only");
    return false;
  }
  persistent_ = true;
  return true;
}

void PreferenceStore::WarnOnce(const std::string& line) {
  if (warned_) return;
  warned_ = true;
  Log(line);
}

}  // namespace ludo
