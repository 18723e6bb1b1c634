// A registry of typed settings read from defaults, a JSON file, LUDO_* variables and --flags.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ludo {

enum class SettingType { Text, Int, Bool, Double };

// Reads one environment variable; the default reads the process environment.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;
Environment ProcessEnvironment();

struct SettingsLoadResult {
  std::string error;                // empty when every source was read; else one line to print
  std::vector<std::string> unused;  // arguments that are not settings, in order
  bool ok() const { return error.empty(); }
};

// Each declared key takes, from lowest to highest precedence: its default, the
// settings file, the environment variable LUDO_<NAME_IN_UPPER_SNAKE>, and the
// flag --name VALUE or --name=VALUE. A Bool flag alone (--name followed by
// nothing or by another flag) means true. Secret values are never printed.
//
// The settings file is the built-in key "settings-file" (flag or environment
// only); when it is empty, ConfigFolder()/settings.json is read if it exists.
// The file is one JSON object; an unknown key or a value of the wrong kind
// there is an error.
class Settings {
 public:
  Settings();

  // Declaring a name twice, or a name that is not letters, digits and '-'
  // starting with a letter, is a programming error (std::logic_error).
  void DeclareText(std::string name, std::string fallback, std::string description, bool secret = false);
  void DeclareInt(std::string name, int fallback, std::string description, bool secret = false);
  void DeclareBool(std::string name, bool fallback, std::string description, bool secret = false);
  void DeclareDouble(std::string name, double fallback, std::string description, bool secret = false);

  // Applies the file, the environment and `args` (without the program name)
  // over the defaults. On error the values are unusable: print it, exit 2.
  SettingsLoadResult Load(std::span<const std::string> args, const Environment& environment = ProcessEnvironment());

  // Reading an undeclared name or one of another type is a programming error
  // (std::logic_error).
  const std::string& Text(std::string_view name) const;
  int Int(std::string_view name) const;
  bool Bool(std::string_view name) const;
  double Double(std::string_view name) const;

  // Where the current value came from, e.g. "environment LUDO_SERVER_PORT".
  const std::string& SourceOf(std::string_view name) const;
  // Every key: flag, type, default ("(secret)" for secrets), variable, description.
  std::string HelpText() const;
  // One "name = value (source)" line per key, secrets as ***; safe to log.
  std::string Summary() const;

  // "server-host" and "serverHost" both give "LUDO_SERVER_HOST".
  static std::string EnvironmentName(std::string_view name);

 private:
  using Value = std::variant<std::string, int, bool, double>;
  struct Key {
    std::string name;
    SettingType type;
    Value fallback;
    std::string description;
    bool secret;
    Value value;
    std::string source;
  };
  struct FlagValue {
    Key* key;
    std::string text;
  };

  void Declare(std::string name, SettingType type, Value fallback, std::string description, bool secret);
  Key* Find(std::string_view name);
  const Key& Get(std::string_view name, SettingType type) const;
  std::string ParseFlags(std::span<const std::string> args, std::vector<FlagValue>& flags,
                         std::vector<std::string>& unused);
  std::string ApplyFile(const std::filesystem::path& file, bool must_exist);
  std::string ApplyText(Key& key, const std::string& text, std::string source);

  std::vector<Key> keys_;  // in declaration order
};

}  // namespace ludo
