// The lenient JSON record mapper: records list their fields once and are read from and written to JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace ludo {

class JsonFields;

// A record names its fields in a Map member, once for reading and writing:
//   struct LoadInfo {
//     std::string name;
//     int count = 0;
//     std::vector<Seat> seats;
//     void Map(JsonFields& f) { f("name", name); f("count", count); f("seats", seats); }
//   };
template <class R>
concept JsonRecord = requires(R& record, JsonFields& fields) {
  record.Map(fields);
};

// One JSON value into one C++ value. True when the value is of the field's
// kind; otherwise the field keeps what it held. An int takes only an integral
// number in int's range, a double or float any number, a text only a string,
// a bool only true/false, a record only an object, a list only an array.
// A list element of the wrong kind becomes a default element, so positions hold.
bool ReadJsonValue(const nlohmann::json& json, std::string& field);
bool ReadJsonValue(const nlohmann::json& json, int& field);
bool ReadJsonValue(const nlohmann::json& json, long long& field);
bool ReadJsonValue(const nlohmann::json& json, double& field);
bool ReadJsonValue(const nlohmann::json& json, float& field);
bool ReadJsonValue(const nlohmann::json& json, bool& field);
template <JsonRecord R>
bool ReadJsonValue(const nlohmann::json& json, R& record);
template <class T>
bool ReadJsonValue(const nlohmann::json& json, std::vector<T>& list);

nlohmann::json WriteJsonValue(const std::string& field);
nlohmann::json WriteJsonValue(int field);
nlohmann::json WriteJsonValue(long long field);
nlohmann::json WriteJsonValue(double field);
nlohmann::json WriteJsonValue(float field);
nlohmann::json WriteJsonValue(bool field);
template <JsonRecord R>
nlohmann::json WriteJsonValue(const R& record);
template <class T>
nlohmann::json WriteJsonValue(const std::vector<T>& list);

// The visitor handed to a record's Map: reads each named field from a JSON
// object, or writes each into one.
class JsonFields {
 public:
  template <class T>
  void operator()(const char* name, T& field) {
    if (in_ != nullptr) {
      if (auto it = in_->find(name); it != in_->end()) ReadJsonValue(*it, field);
    } else {
      (*out_)[name] = WriteJsonValue(field);
    }
  }

 private:
  template <JsonRecord R>
  friend bool ReadJsonValue(const nlohmann::json& json, R& record);
  template <JsonRecord R>
  friend nlohmann::json WriteJsonValue(const R& record);

  const nlohmann::json* in_ = nullptr;
  nlohmann::json* out_ = nullptr;
};

template <JsonRecord R>
bool ReadJsonValue(const nlohmann::json& json, R& record) {
  if (!json.is_object()) return false;
  JsonFields fields;
  fields.in_ = &json;
  record.Map(fields);
  return true;
}

template <class T>
bool ReadJsonValue(const nlohmann::json& json, std::vector<T>& list) {
  if (!json.is_array()) return false;
  std::vector<T> read;
  read.reserve(json.size());
  for (const auto& item : json) {
    T element{};  // through a local, so std::vector<bool> works too
    ReadJsonValue(item, element);
    read.push_back(std::move(element));
  }
  list = std::move(read);
  return true;
}

template <JsonRecord R>
nlohmann::json WriteJsonValue(const R& record) {
  nlohmann::json object = nlohmann::json::object();
  JsonFields fields;
  fields.out_ = &object;
  // Map takes the record by non-const reference for both directions; while
  // writing, the visitor only reads the fields.
  const_cast<R&>(record).Map(fields);
  return object;
}

template <class T>
nlohmann::json WriteJsonValue(const std::vector<T>& list) {
  nlohmann::json array = nlohmann::json::array();
  for (const T& element : list) array.push_back(WriteJsonValue(element));
  return array;
}

namespace json_detail {
// Parses `text` into an object; false with one log line (naming `what`, never
// quoting the text) when it is not JSON or not an object.
bool ParseObject(std::string_view text, nlohmann::json& out, std::string_view what);
bool IsObjectOrLog(const nlohmann::json& json, std::string_view what);
void LogFailure(std::string_view what, std::string_view reason);
std::string DumpCompact(const nlohmann::json& json);
}  // namespace json_detail

// Fills `record` from a JSON object. False, with a log line, when the top
// level is not an object. Never throws.
template <JsonRecord R>
bool FromJson(const nlohmann::json& json, R& record, std::string_view what = "record") {
  if (!json_detail::IsObjectOrLog(json, what)) return false;
  try {
    return ReadJsonValue(json, record);
  } catch (const std::exception& e) {
    json_detail::LogFailure(what, e.what());
    return false;
  }
}

// Parses `text` and fills `record`. False, with a log line, when the text is
// not JSON or its top level is not an object. Never throws.
template <JsonRecord R>
bool FromJsonText(std::string_view text, R& record, std::string_view what = "record") {
  nlohmann::json json;
  return json_detail::ParseObject(text, json, what) && FromJson(json, record, what);
}

template <JsonRecord R>
nlohmann::json ToJson(const R& record) {
  return WriteJsonValue(record);
}

// Compact JSON text; text fields that are not valid UTF-8 get replacement characters.
template <JsonRecord R>
std::string ToJsonText(const R& record) {
  return json_detail::DumpCompact(ToJson(record));
}

}  // namespace ludo
