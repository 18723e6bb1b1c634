// ParamObject storage, ordered puts and typed reads.
#include "protocol/param_object.h"

#include <algorithm>
#include <charconv>

namespace ludo::protocol {

// Keeps keyed values in insertion order in a vector of slots, and renders them as text. Puts and
// lookups meet in FindEntry, which consults the key_bits_ filter before it scans the live slots,
// so the filter must have the bit of every live key set. Decoding takes another path: the Filler
// appends entries itself and calls MergeRepeated when the filter says a key may be a repeat. The
// typed getters rest on Find and fall back to shared empty values.
std::string_view TypeName(ValueType type) {
  switch (type) {
    case ValueType::kUtfString: return "utf_string";
    case ValueType::kInt: return "int";
    case ValueType::kBool: return "bool";
    case ValueType::kDouble: return "double";
    case ValueType::kUtfStringArray: return "utf_string_array";
    case ValueType::kIntArray: return "int_array";
    case ValueType::kBoolArray: return "bool_array";
    case ValueType::kDoubleArray: return "double_array";
  }
  // Reached only for a number that matches none of the enumerators.
  return "unknown";
}

namespace {
void AppendScalar(std::string& out, const std::string& v) { out += v; }
void AppendScalar(std::string& out, std::int32_t v) { out += std::to_string(v); }
void AppendScalar(std::string& out, bool v) { out += v ? "true" : "false"; }
void AppendScalar(std::string& out, double v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the end it returns bounds the append.
  out.append(buf, res.ptr);
}
template <typename T>
void AppendArray(std::string& out, const std::vector<T>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ", ";
    // The cast makes an element of vector<bool> a plain bool, whatever type the library's
    // operator[] returns, so the bool overload is picked.
    AppendScalar(out, static_cast<T>(values[i]));
  }
}
}  // namespace

std::string ValueText(const Value& value) {
  std::string out;
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::vector<std::string>> || std::is_same_v<T, std::vector<std::int32_t>> ||
                      std::is_same_v<T, std::vector<bool>> || std::is_same_v<T, std::vector<double>>) {
          AppendArray(out, v);
        } else {
          AppendScalar(out, v);
        }
      },
      value);
  return out;
}

ParamObject::ParamObject(const ParamObject& other)
    : slots_(other.begin(), other.end()), size_(other.size_), key_bits_(other.key_bits_) {}

ParamObject& ParamObject::operator=(const ParamObject& other) {
  if (this == &other) return *this;
  // Entry by entry, so that the slots this object already has keep their buffers.
  for (std::size_t i = 0; i < other.size_; ++i) {
    if (i < slots_.size()) {
      slots_[i] = other.slots_[i];
    } else {
      slots_.push_back(other.slots_[i]);
    }
  }
  // Slots past the new size become spares: copying 2 entries over 5 slots leaves slots 2 to 4 with
  // old contents that no read reaches.
  size_ = other.size_;
  key_bits_ = other.key_bits_;
  return *this;
}

bool ParamObject::operator==(const ParamObject& other) const {
  // Lengths are compared too, so a prefix is not equal. A NaN value makes an object unequal even
  // to its own copy.
  return std::equal(begin(), end(), other.begin(), other.end());
}

ParamObject::Entry* ParamObject::FindEntry(std::string_view key, std::uint32_t hash) {
  if (!MayHold(key_bits_, hash)) return nullptr;
  for (std::size_t i = 0; i < size_; ++i) {
    Entry& e = slots_[i];
    // Equal hashes do not prove equal keys: "abcde" and "axcde" share length, first, middle and
    // last byte, so the key itself decides.
    if (e.hash == hash && std::string_view(e.key) == key) return &e;
  }
  return nullptr;
}

// The pointer refers into slots_: a Put that grows the vector, or a Remove, can leave it dangling
// or on another entry.
const Value* ParamObject::Find(std::string_view key) const {
  Entry* e = const_cast<ParamObject*>(this)->FindEntry(key, KeyHash(key));
  return e ? &e->value : nullptr;
}

void ParamObject::Put(std::string_view key, Value value) {
  const std::uint32_t hash = KeyHash(key);
  if (Entry* e = FindEntry(key, hash)) {
    e->value = std::move(value);
    return;
  }
  Mark(key_bits_, hash);
  if (size_ == slots_.size()) slots_.emplace_back();
  // The slot may be a spare with a stale key, value and hash, so all three are overwritten.
  Entry& e = slots_[size_++];
  e.key.assign(key);
  e.value = std::move(value);
  e.hash = hash;
}

// With a=1, b=2 live and a=5 decoded into slot 2, slot 0 becomes 5, slot 2 keeps the 1, and true
// tells Commit not to count the slot.
bool ParamObject::Filler::MergeRepeated(Entry* slots, std::size_t live, KeyIndex& index) {
  Entry& next = slots[live];
  std::size_t first = KeyIndex::kAbsent;
  if (index.Empty() && live < kScanUpTo) {
    for (std::size_t i = 0; i < live && first == KeyIndex::kAbsent; ++i)
      if (slots[i].hash == next.hash && slots[i].key == next.key) first = i;
  } else {
    const auto key_at = [slots](std::uint32_t i) -> const std::string& { return slots[i].key; };
    // On first use the index must learn the entries accepted so far, or a repeat of one of them
    // would pass as new.
    if (index.Empty())
      for (std::size_t i = 0; i < live; ++i) (void)index.FindOrAdd(slots[i].key, static_cast<std::uint32_t>(i), key_at);
    first = index.FindOrAdd(next.key, static_cast<std::uint32_t>(live), key_at);
  }
  if (first == KeyIndex::kAbsent) return false;
  // A swap, not a move: the old value's buffers stay in the spare slot for the next decode.
  std::swap(slots[first].value, next.value);
  return true;
}

std::optional<ValueType> ParamObject::TypeOfKey(std::string_view key) const {
  const Value* v = Find(key);
  return v ? std::optional<ValueType>(TypeOf(*v)) : std::nullopt;
}

bool ParamObject::Remove(std::string_view key) {
  const auto live_end = slots_.begin() + static_cast<std::ptrdiff_t>(size_);
  auto it = std::find_if(slots_.begin(), live_end, [key](const Entry& e) { return e.key == key; });
  if (it == live_end) return false;
  // The removed entry becomes the first spare slot; the entries after it keep their order.
  std::rotate(it, it + 1, live_end);
  --size_;
  // Keys can share a filter bit, so clearing only the removed key's bit could hide a live one. The
  // rebuild runs after the size drops, which leaves the removed entry out.
  key_bits_ = {};
  for (const Entry& e : *this) Mark(key_bits_, e.hash);
  return true;
}

namespace {
template <typename T>
const T& EmptyOf() {
  static const T empty{};
  return empty;
}
}  // namespace

const std::string& ParamObject::GetUtfString(std::string_view key) const {
  const auto* p = TryGet<std::string>(key);
  return p ? *p : EmptyOf<std::string>();
}
const std::vector<std::string>& ParamObject::GetUtfStringArray(std::string_view key) const {
  const auto* p = TryGet<std::vector<std::string>>(key);
  return p ? *p : EmptyOf<std::vector<std::string>>();
}
const std::vector<std::int32_t>& ParamObject::GetIntArray(std::string_view key) const {
  const auto* p = TryGet<std::vector<std::int32_t>>(key);
  return p ? *p : EmptyOf<std::vector<std::int32_t>>();
}
const std::vector<bool>& ParamObject::GetBoolArray(std::string_view key) const {
  const auto* p = TryGet<std::vector<bool>>(key);
  return p ? *p : EmptyOf<std::vector<bool>>();
}
const std::vector<double>& ParamObject::GetDoubleArray(std::string_view key) const {
  const auto* p = TryGet<std::vector<double>>(key);
  return p ? *p : EmptyOf<std::vector<double>>();
}

std::vector<std::string> ParamObject::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(size_);
  for (const Entry& e : *this) keys.push_back(e.key);
  return keys;
}

}  // namespace ludo::protocol
