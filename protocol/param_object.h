// ParamObject: the ordered, typed key-value object carried by extension requests, responses and messages.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "protocol/key_index.h"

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
using Value = std::variant<std::string, std::int32_t, bool, double, std::vector<std::string>, std::vector<std::int32_t>,
                           std::vector<bool>, std::vector<double>>;

inline ValueType TypeOf(const Value& value) { return static_cast<ValueType>(value.index() + 1); }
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
    const std::uint32_t h =
        (static_cast<std::uint32_t>(key.size()) << 24) ^ (at(0) << 16) ^ (at(key.size() / 2) << 8) ^ at(key.size() - 1);
    return h * 0x9E3779B1u;
  }

  ParamObject() = default;
  // Copies hold only the live entries, not the spare slots kept for reuse.
  ParamObject(const ParamObject& other);
  ParamObject& operator=(const ParamObject& other);
  ParamObject(ParamObject&& other) noexcept
      : slots_(std::move(other.slots_)),
        size_(std::exchange(other.size_, 0)),
        key_bits_(std::exchange(other.key_bits_, {})) {}
  ParamObject& operator=(ParamObject&& other) noexcept {
    slots_ = std::move(other.slots_);
    other.slots_.clear();
    size_ = std::exchange(other.size_, 0);
    key_bits_ = std::exchange(other.key_bits_, {});
    return *this;
  }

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

  using KeyBits = std::array<std::uint64_t, 4>;

  // Fills the object from a decoder. The entry count and the key filter are kept here, in a local of the
  // decoder, because stores into the decoded strings may alias anything in memory and would otherwise make
  // the compiler reload and store the object's own fields once per entry.
  // Next gives a slot whose key, hash and value still hold whatever an earlier use of it left (its buffers
  // are reused); the decoder overwrites the value, and the key together with its hash (every slot keeps
  // hash == KeyHash(key), so a key that is already right needs neither). Commit then applies the Put rule:
  // a repeated key moves the value to its first place. Finish stores the committed entries in the object;
  // an object whose Filler is not finished stays empty.
  class Filler {
   public:
    // index is where the keys of a large object are looked up; the decoder keeps it apart from the filler
    // (whose fields then stay in registers) and may use it again for the next object.
    Filler(ParamObject& object, KeyIndex& index) : object_(object), index_(&index) {
      object.Clear();
      index.Clear();
      Refresh();
    }
    Entry& Next() {
      if (size_ == slot_count_) Grow();
      return slots_[size_];
    }
    void Commit() {
      const std::uint32_t hash = slots_[size_].hash;
      if (!MayHold(bits_, hash)) {
        Mark(bits_, hash);
        ++size_;
      } else {
        if (!MergeRepeated(slots_, size_, *index_)) ++size_;
        if (!index_->Empty()) bits_.fill(~std::uint64_t{0});
      }
    }
    void Finish() {
      object_.size_ = size_;
      object_.key_bits_ = bits_;
    }

   private:
    void Refresh() {
      slots_ = object_.slots_.data();
      slot_count_ = object_.slots_.size();
    }
    void Grow() {
      object_.slots_.emplace_back();
      Refresh();
    }
    // The slow part of Commit, for a key whose filter bit is set: when one of the first live entries has the
    // key of entry live, that entry takes its value (the old value goes to the spare slot) and true is
    // returned. Up to kScanUpTo entries it compares them one by one; past that it asks the key index, which
    // then takes every later key too (Commit sets the filter in full), so a repeated key costs O(1) however
    // many entries an object has.
    static bool MergeRepeated(Entry* slots, std::size_t live, KeyIndex& index);
    static constexpr std::size_t kScanUpTo = 32;

    ParamObject& object_;
    KeyIndex* index_;
    Entry* slots_ = nullptr;
    std::size_t slot_count_ = 0;
    std::size_t size_ = 0;
    KeyBits bits_{};
  };

  std::vector<std::string> Keys() const;
  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  // Removes every entry but keeps the slots and their string and array buffers, so that decoding the next
  // message of the same shape into this object allocates nothing.
  void Clear() {
    size_ = 0;
    key_bits_ = {};
  }
  void Reserve(std::size_t n) { slots_.reserve(n); }
  std::span<const Entry> Entries() const { return {slots_.data(), size_}; }
  auto begin() const { return slots_.begin(); }
  auto end() const { return slots_.begin() + static_cast<std::ptrdiff_t>(size_); }

  // Equal when both hold the same keys in the same order with equal values.
  bool operator==(const ParamObject& other) const;

 private:
  template <typename T>
  static std::optional<T> Copy(const T* p) {
    return p ? std::optional<T>(*p) : std::nullopt;
  }
  Entry* FindEntry(std::string_view key, std::uint32_t hash);
  // The top eight bits of a key hash pick one of 256 bits; with the twenty-odd keys of a message few
  // new keys find their bit already set, so few puts search for a duplicate.
  static bool MayHold(const KeyBits& bits, std::uint32_t hash) { return (bits[hash >> 30] >> ((hash >> 24) & 63)) & 1; }
  static void Mark(KeyBits& bits, std::uint32_t hash) { bits[hash >> 30] |= std::uint64_t{1} << ((hash >> 24) & 63); }

  // The first size_ slots are the entries in order; the slots after them are spares kept for reuse.
  std::vector<Entry> slots_;
  std::size_t size_ = 0;
  // One bit per key hash: a put of a key whose bit is clear needs no search for a duplicate.
  KeyBits key_bits_{};
};

}  // namespace ludo::protocol
