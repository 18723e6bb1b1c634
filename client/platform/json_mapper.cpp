// Scalar conversions and the parse step of the JSON record mapper.
#include "client/platform/json_mapper.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "client/platform/log.h"

namespace ludo {
namespace {

// Reads an integral JSON number if it fits in Integer.
template <class Integer>
bool ReadInteger(const nlohmann::json& json, Integer& field) {
  // Unsigned values have to be tested first, because is_number_integer() is also true for them and
  // reading one above the long long range as signed would wrap it. For an int field, 3000000000
  // arrives here, exceeds 2147483647 and is refused with the field untouched.
  if (json.is_number_unsigned()) {
    auto value = json.get<unsigned long long>();
    if (value > static_cast<unsigned long long>(std::numeric_limits<Integer>::max())) return false;
    field = static_cast<Integer>(value);
    return true;
  }
  if (json.is_number_integer()) {
    auto value = json.get<long long>();
    // Mostly negative numbers get this far. Both limits widen to long long, so the comparison
    // happens before anything is narrowed.
    if (value < std::numeric_limits<Integer>::min() || value > std::numeric_limits<Integer>::max()) return false;
    field = static_cast<Integer>(value);
    return true;
  }
  // Floating-point numbers end here even when whole, so 2.0 does not fill an int.
  return false;
}

}  // namespace

bool ReadJsonValue(const nlohmann::json& json, std::string& field) {
  if (!json.is_string()) return false;
  // Assigns from a reference to the stored string, which avoids building a temporary copy first.
  field = json.get_ref<const std::string&>();
  return true;
}

bool ReadJsonValue(const nlohmann::json& json, int& field) { return ReadInteger(json, field); }

bool ReadJsonValue(const nlohmann::json& json, long long& field) { return ReadInteger(json, field); }

bool ReadJsonValue(const nlohmann::json& json, double& field) {
  if (!json.is_number()) return false;
  field = json.get<double>();
  return true;
}

bool ReadJsonValue(const nlohmann::json& json, float& field) {
  if (!json.is_number()) return false;
  double value = json.get<double>();
  // The range has to be checked before the cast, since converting a double outside float's range
  // is undefined. 1e39 is refused; 0.1 passes and is merely rounded.
  if (std::fabs(value) > std::numeric_limits<float>::max()) return false;
  field = static_cast<float>(value);
  return true;
}

bool ReadJsonValue(const nlohmann::json& json, bool& field) {
  if (!json.is_boolean()) return false;
  field = json.get<bool>();
  return true;
}

nlohmann::json WriteJsonValue(const std::string& field) { return field; }
nlohmann::json WriteJsonValue(int field) { return field; }
nlohmann::json WriteJsonValue(long long field) { return field; }
nlohmann::json WriteJsonValue(double field) { return field; }
nlohmann::json WriteJsonValue(bool field) { return field; }

// Written through its shortest decimal form, so 0.1f appears as 0.1 and not
// as the double nearest to the float (0.10000000149011612).
nlohmann::json WriteJsonValue(float field) {
  // JSON has no infinity or NaN. The null written instead is not a number, so reading it back
  // leaves the field as it was.
  if (!std::isfinite(field)) return nullptr;
  char digits[32];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, field);
  double value = field;
  // If either conversion fails, value stays the plain widened float set above.
  if (ec == std::errc()) std::from_chars(digits, end, value);
  return value;
}

namespace json_detail {

void LogFailure(std::string_view what, std::string_view reason) {
  Log("json: " + std::string(what) + ": " + std::string(reason));
}

bool IsObjectOrLog(const nlohmann::json& json, std::string_view what) {
  if (json.is_object()) return true;
  LogFailure(what, std::string("top level is ") + json.type_name() + ", not an object");
  return false;
}

bool ParseObject(std::string_view text, nlohmann::json& out, std::string_view what) {
  try {
    // parse() throws before the assignment happens, so out keeps its former content on a syntax
    // error. When the text is valid but not an object, out has already been replaced although the
    // result is false.
    out = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // e.what() quotes the input, which may hold private data; the position is enough.
    LogFailure(what, "not JSON (parse error at byte " + std::to_string(e.byte) + ")");
    return false;
  } catch (const std::exception& e) {
    LogFailure(what, e.what());
    return false;
  }
  return IsObjectOrLog(out, what);
}

std::string DumpCompact(const nlohmann::json& json) {
  // An indent of -1 puts everything on one line. The replace handler matters because the default
  // strict one throws on invalid UTF-8.
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace json_detail
}  // namespace ludo
