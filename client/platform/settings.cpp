// Settings: declaration, the four sources in order of precedence, and the help text.
#include "client/platform/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "client/platform/paths.h"

namespace ludo {
namespace {

// Keeps a list of declared settings and fills them from defaults, a JSON file, environment
// variables and flags, each source overwriting the one before. A program declares its settings
// first, then calls Load, then reads them through the typed getters. Mistakes in the program, such
// as an undeclared name or a wrong type, throw std::logic_error, while bad input from the user
// comes back as a message, with an empty string meaning success. Each setting also remembers where
// its value came from, for messages and the summary.
constexpr const char* kSettingsFileKey = "settings-file";

const char* TypeName(SettingType type) {
  switch (type) {
    case SettingType::Text: return "text";
    case SettingType::Int: return "integer";
    case SettingType::Bool: return "boolean";
    case SettingType::Double: return "number";
  }
  return "?";
}

std::string Lower(std::string_view text) {
  std::string result(text);
  // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// Allows a letter followed by letters, digits and hyphens. Leaving out "=" matters because
// ParseFlags ends the name at the first one.
bool IsValidName(std::string_view name) {
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; });
}

// The value of `text` as `type`, or nullopt when it is not one.
template <class Number>
std::optional<Number> ParseNumber(const std::string& text) {
  Number value{};
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be used up, so "12px" is refused, as are a leading space or plus sign. A
  // number out of range, such as 99999999999 for an int, arrives here as an error code.
  if (ec != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

// Ignores case, so "ON" is true. An unknown word or an empty text gives nullopt rather than false,
// so a typo is reported instead of switching something off.
std::optional<bool> ParseBool(const std::string& text) {
  std::string word = Lower(text);
  if (word == "true" || word == "1" || word == "yes" || word == "on") return true;
  if (word == "false" || word == "0" || word == "no" || word == "off") return false;
  return std::nullopt;
}

std::string Quote(std::string_view text) {
  std::string quoted(1, '"');
  quoted += text;
  quoted += '"';
  return quoted;
}

std::string FormatDouble(double value) {
  char digits[32];
  // Without a precision, std::to_chars writes the shortest digits that read back as the same
  // number, so 0.1 prints as "0.1". 32 characters are enough for any double in that form.
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, ec == std::errc() ? end : digits);
}

}  // namespace

Environment ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    // A variable that is set but empty counts as given: it yields an empty string, which a numeric
    // or boolean setting then rejects.
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

// Declared here so that Load can count on finding it.
Settings::Settings() {
  DeclareText(kSettingsFileKey, "",
              "JSON file of settings (empty: settings.json in the configuration folder, if present)");
}

void Settings::Declare(std::string name, SettingType type, Value fallback, std::string description, bool secret) {
  if (!IsValidName(name)) throw std::logic_error("invalid setting name \"" + name + "\"");
  if (Find(name) != nullptr) throw std::logic_error("setting \"" + name + "\" declared twice");
  // Copied before `fallback` is moved below. The setting starts out with its default and can be
  // read before Load runs.
  Value value = fallback;
  keys_.push_back(
      {std::move(name), type, std::move(fallback), std::move(description), secret, std::move(value), "default"});
}

// This and the three methods after it fix the type together with a fallback of that type, so the
// std::get in the getters finds the alternative it asks for.
void Settings::DeclareText(std::string name, std::string fallback, std::string description, bool secret) {
  Declare(std::move(name), SettingType::Text, std::move(fallback), std::move(description), secret);
}
void Settings::DeclareInt(std::string name, int fallback, std::string description, bool secret) {
  Declare(std::move(name), SettingType::Int, fallback, std::move(description), secret);
}
void Settings::DeclareBool(std::string name, bool fallback, std::string description, bool secret) {
  Declare(std::move(name), SettingType::Bool, fallback, std::move(description), secret);
}
void Settings::DeclareDouble(std::string name, double fallback, std::string description, bool secret) {
  Declare(std::move(name), SettingType::Double, fallback, std::move(description), secret);
}

// Turns hyphens and dots into underscores and adds one where a capital follows a small letter or
// digit: "settings-file" becomes LUDO_SETTINGS_FILE and "maxFps" LUDO_MAX_FPS. Capitals in a row
// stay together, so "HTTPPort" gives LUDO_HTTPPORT.
std::string Settings::EnvironmentName(std::string_view name) {
  std::string result = "LUDO_";
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == '-' || c == '.') {
      result += '_';
      continue;
    }
    bool hump = std::isupper(c) && i > 0 &&
                (std::islower(static_cast<unsigned char>(name[i - 1])) ||
                 std::isdigit(static_cast<unsigned char>(name[i - 1])));
    if (hump) result += '_';
    result += static_cast<char>(std::toupper(c));
  }
  return result;
}

// Compares the name exactly, case included, and returns null when it is not declared.
Settings::Key* Settings::Find(std::string_view name) {
  for (Key& key : keys_)
    if (key.name == name) return &key;
  return nullptr;
}

// Nothing is converted between types: reading an integer setting as a double throws as well.
const Settings::Key& Settings::Get(std::string_view name, SettingType type) const {
  for (const Key& key : keys_) {
    if (key.name != name) continue;
    if (key.type != type)
      throw std::logic_error("setting \"" + key.name + "\" is a " + TypeName(key.type) + ", read as a " +
                             TypeName(type));
    return key;
  }
  throw std::logic_error("setting \"" + std::string(name) + "\" is not declared");
}

// The reference points at the stored value, which the next Load overwrites; copy the text to keep
// it.
const std::string& Settings::Text(std::string_view name) const {
  return std::get<std::string>(Get(name, SettingType::Text).value);
}
int Settings::Int(std::string_view name) const { return std::get<int>(Get(name, SettingType::Int).value); }
bool Settings::Bool(std::string_view name) const { return std::get<bool>(Get(name, SettingType::Bool).value); }
double Settings::Double(std::string_view name) const { return std::get<double>(Get(name, SettingType::Double).value); }

const std::string& Settings::SourceOf(std::string_view name) const {
  for (const Key& key : keys_)
    if (key.name == name) return key.source;
  throw std::logic_error("setting \"" + std::string(name) + "\" is not declared");
}

// Converts the text to the setting's type. On failure it returns a message and leaves the old
// value and source in place.
std::string Settings::ApplyText(Key& key, const std::string& text, std::string source) {
  std::optional<Value> value;
  switch (key.type) {
    case SettingType::Text: value = text; break;
    case SettingType::Int:
      if (auto v = ParseNumber<int>(text)) value = *v;
      break;
    case SettingType::Bool:
      if (auto v = ParseBool(text)) value = *v;
      break;
    case SettingType::Double:
      // std::from_chars also reads "inf" and "nan"; the finite test refuses them.
      if (auto v = ParseNumber<double>(text); v && std::isfinite(*v)) value = *v;
      break;
  }
  if (!value) {
    // A secret that cannot be converted must not show up in the message, so its text is withheld.
    std::string got = key.secret ? "(value not shown)" : "got " + Quote(text);
    return "setting \"" + key.name + "\" from " + source + ": expected " + TypeName(key.type) +
           (key.type == SettingType::Bool ? " (true/false, yes/no, on/off, 1/0)" : "") + ", " + got;
  }
  key.value = std::move(*value);
  key.source = std::move(source);
  return {};
}

// Only collects the flags and converts nothing, because Load must find the settings file before it
// applies the rest. Arguments that match no setting go to `unused` in their order, an unknown flag
// and its separate value alike.
std::string Settings::ParseFlags(std::span<const std::string> args, std::vector<FlagValue>& flags,
                                 std::vector<std::string>& unused) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    Key* key = nullptr;
    if (arg.starts_with("--")) {
      size_t equals = arg.find('=');
      // For "--port=80" the equals sign is at 6, so the name is the 4 characters from position 2,
      // "port". Without one, the name runs to the end.
      key = Find(std::string_view(arg).substr(2, equals == std::string::npos ? std::string::npos : equals - 2));
      if (key != nullptr && equals != std::string::npos) {
        flags.push_back({key, arg.substr(equals + 1)});
        continue;
      }
    }
    if (key == nullptr) {
      unused.push_back(arg);
      continue;
    }
    // A boolean flag may stand alone: "--mute --port 80" makes it true, while "--mute off" takes
    // "off". Other types take the next argument as it is, even when it begins with "--".
    bool has_value = i + 1 < args.size() && !args[i + 1].starts_with("--");
    if (key->type == SettingType::Bool && !has_value) {
      flags.push_back({key, "true"});
    } else if (i + 1 < args.size()) {
      flags.push_back({key, args[++i]});
    } else {
      return "setting \"" + key->name + "\": missing value after " + arg;
    }
  }
  return {};
}

// A missing file is an error only when the user named it. Entries take effect one by one, so an
// error partway leaves the earlier ones applied.
std::string Settings::ApplyFile(const std::filesystem::path& file, bool must_exist) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    if (must_exist) return "settings file " + file.string() + " does not exist";
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) return "settings file " + file.string() + " cannot be read";
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    // Gives just the position, since the parser's own message can quote pieces of the file.
    return "settings file " + file.string() + " is not JSON (error at byte " + std::to_string(e.byte) + ")";
  }
  if (!root.is_object()) return "settings file " + file.string() + " is not a JSON object";
  std::string source = "settings file " + file.string();
  for (const auto& [name, json] : root.items()) {
    Key* key = Find(name);
    if (key == nullptr || key->name == kSettingsFileKey) return source + ": unknown setting \"" + name + "\"";
    std::optional<Value> value;
    switch (key->type) {
      case SettingType::Text:
        if (json.is_string()) value = json.get<std::string>();
        break;
      case SettingType::Int:
        // The range is tested first because get<int>() would narrow a number such as 3000000000
        // without complaint. A number written with a fraction, such as 1.0, is not an integer
        // here.
        if (json.is_number_integer() && json >= INT32_MIN && json <= INT32_MAX) value = json.get<int>();
        break;
      case SettingType::Bool:
        if (json.is_boolean()) value = json.get<bool>();
        break;
      case SettingType::Double:
        // Whole numbers are accepted too, so 2 is read as 2.0.
        if (json.is_number()) value = json.get<double>();
        break;
    }
    if (!value) {
      // For a secret the message names only the JSON type that was found.
      std::string got =
          key->secret ? std::string("a ") + json.type_name() : std::string("a ") + json.type_name() + " " + json.dump();
      return "setting \"" + name + "\" in " + source + ": expected " + TypeName(key->type) + ", got " + got;
    }
    key->value = std::move(*value);
    key->source = source;
  }
  return {};
}

SettingsLoadResult Settings::Load(std::span<const std::string> args, const Environment& environment) {
  SettingsLoadResult result;
  // Starts again from the defaults, so a second Load keeps nothing from the first. Loading stops
  // at the first error, and the sources applied by then remain in effect.
  for (Key& key : keys_) {
    key.value = key.fallback;
    key.source = "default";
  }
  std::vector<FlagValue> flags;
  result.error = ParseFlags(args, flags, result.unused);
  if (!result.ok()) return result;

  // The file's own name comes from the environment or a flag, never from the file.
  Key& file_key = *Find(kSettingsFileKey);
  std::string variable = EnvironmentName(kSettingsFileKey);
  // The result can be dropped, here and for the flag below, because converting to text cannot
  // fail.
  if (auto text = environment(variable)) ApplyText(file_key, *text, "environment " + variable);
  for (const FlagValue& flag : flags)
    if (flag.key == &file_key) ApplyText(file_key, flag.text, "flag --" + file_key.name);
  // This reference stays good during ApplyFile, which refuses the settings-file name and so cannot
  // change this value.
  const std::string& named = std::get<std::string>(file_key.value);
  result.error = named.empty() ? ApplyFile(ConfigFolder() / "settings.json", false) : ApplyFile(named, true);
  if (!result.ok()) return result;

  // Sets settings-file a second time, as does the loop below, in the same order as above, so it
  // ends with the same value.
  for (Key& key : keys_) {
    std::string name = EnvironmentName(key.name);
    if (auto text = environment(name)) {
      result.error = ApplyText(key, *text, "environment " + name);
      if (!result.ok()) return result;
    }
  }
  // Runs in command-line order, so the last of several flags for one setting wins.
  for (const FlagValue& flag : flags) {
    result.error = ApplyText(*flag.key, flag.text, "flag --" + flag.key->name);
    if (!result.ok()) return result;
  }
  return result;
}

namespace {

// The boolean branch has to come before the last one, where std::to_string would print true as
// "1". What remains for that one is int.
std::string FormatValue(const std::variant<std::string, int, bool, double>& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) return Quote(v);
        else if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
        else if constexpr (std::is_same_v<T, double>) return FormatDouble(v);
        else return std::to_string(v);
      },
      value);
}

}  // namespace

// Prints the declared default, not the current value, so the text is the same before and after
// Load. The default of a secret is hidden.
std::string Settings::HelpText() const {
  std::string text =
      "Settings, each taken from (lowest first) its default, the settings file,\n"
      "the environment variable shown, or the flag --NAME VALUE (or --NAME=VALUE):\n";
  for (const Key& key : keys_) {
    text += "  --" + key.name + " <" + TypeName(key.type) +
            ">  default: " + (key.secret ? "(secret)" : FormatValue(key.fallback)) + "  [" + EnvironmentName(key.name) +
            "]\n      " + key.description + "\n";
  }
  return text;
}

// Lists current values with their sources, in order of declaration. A secret shows as asterisks
// even when it is empty.
std::string Settings::Summary() const {
  std::string text;
  for (const Key& key : keys_)
    text += key.name + " = " + (key.secret ? "***" : FormatValue(key.value)) + " (" + key.source + ")\n";
  return text;
}

}  // namespace ludo
