// Text dumps of ParamObjects and notifications for diagnostic lines, with secret values masked.
#include "client/net/sfs_ext.h"

#include <array>
#include <variant>

#include "protocol/lobby_names.h"

namespace ludo {

namespace pr = protocol;

namespace {

// Values under these keys are masked in dumps. The comparison is exact and case-sensitive, so a
// new secret parameter has to be added here under the precise key it is sent with.
constexpr std::array<std::string_view, 3> kSecretKeys = {protocol::lobby::key::kPassword, protocol::lobby::key::kOtp,
                                                         protocol::lobby::key::kSessionToken};

std::string_view KindName(gameclient::EventKind kind) {
  using K = gameclient::EventKind;
  // There is no default case, which lets a compiler warn when a new EventKind has no name here.
  switch (kind) {
    case K::kConnection: return "Connection";
    case K::kConnectionLost: return "ConnectionLost";
    case K::kLogin: return "Login";
    case K::kLoginError: return "LoginError";
    case K::kLogout: return "Logout";
    case K::kRoomJoin: return "RoomJoin";
    case K::kRoomJoinError: return "RoomJoinError";
    case K::kUserEnterRoom: return "UserEnterRoom";
    case K::kUserExitRoom: return "UserExitRoom";
    case K::kSpectatorToPlayer: return "SpectatorToPlayer";
    case K::kSpectatorToPlayerError: return "SpectatorToPlayerError";
    case K::kPlayerToSpectator: return "PlayerToSpectator";
    case K::kExtensionResponse: return "ExtensionResponse";
    case K::kPublicMessage: return "PublicMessage";
    case K::kUserVariablesUpdate: return "UserVariablesUpdate";
    case K::kError: return "Error";
  }
  // Reached only by a value that none of the cases lists.
  return "Unknown";
}

// Each element of an array value as its own text.
std::vector<std::string> ElementTexts(const pr::Value& value) {
  // Stays empty for a value whose type is not one of the four vector types tested below.
  std::vector<std::string> texts;
  std::visit(
      [&texts](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::vector<std::string>> || std::is_same_v<T, std::vector<std::int32_t>> ||
                      std::is_same_v<T, std::vector<bool>> || std::is_same_v<T, std::vector<double>>) {
          // The explicit `value_type` conversion matters for `std::vector<bool>`, whose elements
          // may be proxy objects; it yields a real bool. Each element is then wrapped as a scalar
          // Value, so it prints like a single value of its type.
          for (const auto& element : v) texts.push_back(pr::ValueText(pr::Value(typename T::value_type(element))));
        }
      },
      value);
  return texts;
}

// Goes by position in ValueType: kUtfStringArray and everything after it counts as an array, so
// the order of that enum matters here.
bool IsArray(const pr::Value& value) { return pr::TypeOf(value) >= pr::ValueType::kUtfStringArray; }

std::string ValueDump(std::string_view key, const pr::Value& value) {
  // The key is checked before the value is looked at, so the text of a secret is never built,
  // whether it is a scalar or an array.
  if (SFSExt::IsSecretKey(key)) return std::string(SFSExt::kMasked);
  return IsArray(value) ? SFSExt::GetCollectionDump(ElementTexts(value)) : pr::ValueText(value);
}

}  // namespace

std::string SFSExt::GetString(const pr::ParamObject& object, std::string_view key) {
  // An empty key and a failed lookup both give "", so a caller cannot tell a missing text from an
  // empty one.
  if (key.empty()) return "";
  const std::string* text = object.TryGetUtfString(key);
  return text ? *text : "";
}

bool SFSExt::IsSecretKey(std::string_view key) {
  for (std::string_view secret : kSecretKeys)
    if (key == secret) return true;
  return false;
}

std::string SFSExt::GetCollectionDump(const std::vector<std::string>& elements) {
  std::string out;
  // The line break goes in front of each element: "a" and "b" give "\na\nb", and an empty list
  // gives "". An array therefore starts on the line below its key.
  for (const std::string& e : elements) out += "\n" + e;
  return out;
}

std::string SFSExt::GetDumpFull(const pr::ParamObject& object) {
  std::string out;
  for (const auto& entry : object) {
    // One line per entry: the type name in brackets, then the key and value, so an entry `coins`
    // holding 5 ends in "coins: 5".
    out += "[";
    out += pr::TypeName(pr::TypeOf(entry.value));
    out += "] " + entry.key + ": " + ValueDump(entry.key, entry.value) + "\n";
  }
  return out;
}

std::string SFSExt::GetDumpFull(const gameclient::Event& n) {
  std::string out = "\nType: ";
  out += KindName(n.kind);
  out += "\nParams: ";
  // Writes each pair on a new line, name first, for example "\nsuccess true".
  auto param = [&out](std::string_view name, const std::string& text) {
    out += "\n";
    out += name;
    out += " " + text;
  };
  param("success", n.success ? "true" : "false");
  // From here on, fields that are empty or at their default are left out; only the kind and
  // `success` appear in every dump.
  if (!n.text.empty()) param("text", n.text);
  if (n.code != pr::ErrorCode::kNone) param("code", std::to_string(static_cast<int>(n.code)));
  if (!n.zone.empty()) param("zone", n.zone);
  if (n.user) param("user", n.user->name);
  if (n.room) param("room", n.room->name);
  // Parameters pass through ValueDump, so the masking of secret keys applies to notifications as
  // it does to plain objects.
  for (const auto& entry : n.params) param(entry.key, ValueDump(entry.key, entry.value));
  if (!n.changed_variables.empty()) param("changedVariables", GetCollectionDump(n.changed_variables));
  return out;
}

}  // namespace ludo
