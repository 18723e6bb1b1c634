// ParamObject: the ordered, typed key-value object carried by extension requests, responses and messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ludo::protocol {

// The eight value types; the numbers are the type tags on the wire (docs/protocol.md).
enum class ValueType : std::uint8_t {
  kUtfString = 1,
  kInt = 2,
  kBool = 3,
  kDouble = 4,
  kUtfStringArray = 5,
  kIntArray = 6,
  kBoolArray = 7,
  kDoubleArray = 8,
};

// Alternatives are in tag order: index i holds ValueType(i + 1).
using Value = std::variant<std::string, std::int32_t, bool, double, std::vector<std::string>,
                           std::vector<std::int32_t>, std::vector<bool>, std::vector<double>>;

ValueType TypeOf(const Value& value);
// Lower-case readable name of a type ("utf_string", "int_array", ...), used by diagnostic dumps.
std::string_view TypeName(ValueType type);
// Readable text of a value; array elements are separated by ", ".
std::string ValueText(const Value& value);

class ParamObject {
 public:
  struct Entry {
    std::string key;
    Value value;
    std::uint32_t hash = 0;  // KeyHash(key), compared before the key itself
    bool operator==(const Entry&) const = default;
  };
  // A constant-time fingerprint of a key (length, first, middle and last byte), enough to skip most
  // comparisons; equal keys always have equal fingerprints.
  static std::uint32_t KeyHash(std::string_view key) {
    if (key.empty()) return 0;
    const auto at = [&key](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(key[i])); };
    const std::uint32_t h = (static_cast<std::uint32_t>(key.size()) << 24) ^ (at(0) << 16) ^ (at(key.size() / 2) << 8) ^
                            at(key.size() - 1);
    return h * 0x9E3779B1u;
  }

  ParamObject() = default;

  // Put: a new key goes last; a key already present keeps its place and takes the new value.
  void Put(std::string_view key, Value value);
  void PutUtfString(std::string_view key, std::string value) { Put(key, Value(std::move(value))); }
  void PutInt(std::string_view key, std::int32_t value) { Put(key, Value(value)); }
  void PutBool(std::string_view key, bool value) { Put(key, Value(value)); }
  void PutDouble(std::string_view key, double value) { Put(key, Value(value)); }
  void PutUtfStringArray(std::string_view key, std::vector<std::string> value) { Put(key, Value(std::move(value))); }
  void PutIntArray(std::string_view key, std::vector<std::int32_t> value) { Put(key, Value(std::move(value))); }
  void PutBoolArray(std::string_view key, std::vector<bool> value) { Put(key, Value(std::move(value))); }
  void PutDoubleArray(std::string_view key, std::vector<double> value) { Put(key, Value(std::move(value))); }

  bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
  // The value under key, or nullptr when absent.
  const Value* Find(std::string_view key) const;
  // The type under key, or nothing when absent.
  std::optional<ValueType> TypeOfKey(std::string_view key) const;
  bool Remove(std::string_view key);

  // Typed reads that report absence or a wrong type by returning nullptr / nothing.
  template <typename T>
  const T* TryGet(std::string_view key) const {
    const Value* v = Find(key);
    return v ? std::get_if<T>(v) : nullptr;
  }
  std::optional<std::int32_t> TryGetInt(std::string_view key) const { return Copy(TryGet<std::int32_t>(key)); }
  std::optional<bool> TryGetBool(std::string_view key) const { return Copy(TryGet<bool>(key)); }
  std::optional<double> TryGetDouble(std::string_view key) const { return Copy(TryGet<double>(key)); }
  const std::string* TryGetUtfString(std::string_view key) const { return TryGet<std::string>(key); }

  // Typed reads that give the type's empty value (0, false, "", empty array) when absent or of another type.
  const std::string& GetUtfString(std::string_view key) const;
  std::int32_t GetInt(std::string_view key) const { return TryGetInt(key).value_or(0); }
  bool GetBool(std::string_view key) const { return TryGetBool(key).value_or(false); }
  double GetDouble(std::string_view key) const { return TryGetDouble(key).value_or(0.0); }
  const std::vector<std::string>& GetUtfStringArray(std::string_view key) const;
  const std::vector<std::int32_t>& GetIntArray(std::string_view key) const;
  const std::vector<bool>& GetBoolArray(std::string_view key) const;
  const std::vector<double>& GetDoubleArray(std::string_view key) const;

  // For decoders, which fill an entry in place: AppendEntry adds an empty entry at the end; after its key
  // and value are set, CommitEntry applies the Put rule (a repeated key moves the value to its first place).
  Entry& AppendEntry() { return entries_.emplace_back(); }
  void CommitEntry();

  std::vector<std::string> Keys() const;
  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  void Clear() {
    entries_.clear();
    key_bits_ = 0;
  }
  void Reserve(std::size_t n) { entries_.reserve(n); }
  const std::vector<Entry>& Entries() const { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // Equal when both hold the same keys in the same order with equal values.
  bool operator==(const ParamObject& other) const { return entries_ == other.entries_; }

 private:
  template <typename T>
  static std::optional<T> Copy(const T* p) {
    return p ? std::optional<T>(*p) : std::nullopt;
  }
  Entry* FindEntry(std::string_view key, std::uint32_t hash);
  static std::uint64_t KeyBit(std::uint32_t hash) { return std::uint64_t{1} << (hash >> 26); }

  std::vector<Entry> entries_;
  // One bit per key hash: a put of a key whose bit is clear needs no search for a duplicate.
  std::uint64_t key_bits_ = 0;
};

}  // namespace ludo::protocol
