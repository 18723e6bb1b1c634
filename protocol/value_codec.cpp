// Encodes and decodes typed values and ParamObjects with bounds and UTF-8 checks.
#include "protocol/value_codec.h"

namespace ludo::protocol {

namespace {
void Scalar(ByteCursor& c, const std::string& v) { c.String(v); }
void Scalar(ByteCursor& c, std::int32_t v) { c.I32(v); }
void Scalar(ByteCursor& c, bool v) { c.Bool(v); }
void Scalar(ByteCursor& c, double v) { c.F64(v); }

std::size_t ScalarSize(const std::string& v) { return 4 + v.size(); }
std::size_t ScalarSize(std::int32_t) { return 4; }
std::size_t ScalarSize(bool) { return 1; }
std::size_t ScalarSize(double) { return 8; }

[[nodiscard]] bool Scalar(ByteReader& r, std::string& v) { return r.String(v); }
[[nodiscard]] bool Scalar(ByteReader& r, std::int32_t& v) { return r.I32(v); }
[[nodiscard]] bool Scalar(ByteReader& r, double& v) { return r.F64(v); }
[[nodiscard]] bool Scalar(ByteReader& r, bool& v) { return r.Bool(v); }

// Smallest encoded size of one element, used to refuse counts that run past the end of the frame.
template <typename T>
constexpr std::size_t kMinSize = sizeof(T);
template <>
constexpr std::size_t kMinSize<std::string> = 4;
template <>
constexpr std::size_t kMinSize<bool> = 1;

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

// Calls fn with the alternative the value holds. Tests in a chain, most common types first, inlined into the
// entry loops: a jump through a table (std::visit, or a switch) is an indirect branch that a message's mix
// of types often mispredicts, while each test of the chain is a conditional branch that is predicted well.
// This file is built with -fno-jump-tables (protocol/CMakeLists.txt), or GCC turns the chain, and the
// switch on a value's tag in ReadTagged, back into a table.
template <typename Fn>
[[gnu::always_inline]] inline decltype(auto) WithHeld(const Value& value, Fn&& fn) {
  static_assert(std::variant_size_v<Value> == 8);
  const std::size_t i = value.index();
  if (i == 1) return fn(*std::get_if<1>(&value));
  if (i == 0) return fn(*std::get_if<0>(&value));
  if (i == 2) return fn(*std::get_if<2>(&value));
  if (i == 3) return fn(*std::get_if<3>(&value));
  if (i == 5) return fn(*std::get_if<5>(&value));
  if (i == 4) return fn(*std::get_if<4>(&value));
  if (i == 6) return fn(*std::get_if<6>(&value));
  return fn(*std::get_if<7>(&value));
}

[[gnu::always_inline]] inline void WriteBody(ByteCursor& c, const Value& value) {
  WithHeld(value, [&c](const auto& v) {
    using T = std::decay_t<decltype(v)>;
    if constexpr (IsVector<T>::value) {
      c.U32(static_cast<std::uint32_t>(v.size()));
      for (const auto& e : v) Scalar(c, static_cast<typename T::value_type>(e));
    } else {
      Scalar(c, v);
    }
  });
}

std::size_t BodySize(const Value& value) {
  return WithHeld(value, [](const auto& v) -> std::size_t {
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, std::vector<std::string>>) {
      std::size_t n = 4;
      for (const auto& e : v) n += ScalarSize(e);
      return n;
    } else if constexpr (IsVector<T>::value) {
      return 4 + v.size() * ScalarSize(typename T::value_type{});
    } else {
      return ScalarSize(v);
    }
  });
}

// Decodes in place into the value; when it already holds a T (a slot reused from the previous message), its
// string and array buffers are reused too.
template <typename T>
[[nodiscard]] bool DecodeAs(ByteReader& r, Value& out) {
  T* held = std::get_if<T>(&out);
  T& v = held ? *held : out.emplace<T>();
  if constexpr (IsVector<T>::value) {
    using E = typename T::value_type;
    std::uint32_t n;
    if (!r.ElementCount(n, kMinSize<E>)) return false;
    v.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      if constexpr (std::is_same_v<E, bool>) {
        bool e;
        if (!Scalar(r, e)) return false;
        v[i] = e;
      } else {
        if (!Scalar(r, v[i])) return false;
      }
    }
    return true;
  } else {
    return Scalar(r, v);
  }
}

[[gnu::always_inline]] inline bool ReadTagged(ByteReader& r, Value& out) {
  std::uint8_t tag;
  if (!r.U8(tag)) return false;
  switch (static_cast<ValueType>(tag)) {
    case ValueType::kUtfString: return DecodeAs<std::string>(r, out);
    case ValueType::kInt: return DecodeAs<std::int32_t>(r, out);
    case ValueType::kBool: return DecodeAs<bool>(r, out);
    case ValueType::kDouble: return DecodeAs<double>(r, out);
    case ValueType::kUtfStringArray: return DecodeAs<std::vector<std::string>>(r, out);
    case ValueType::kIntArray: return DecodeAs<std::vector<std::int32_t>>(r, out);
    case ValueType::kBoolArray: return DecodeAs<std::vector<bool>>(r, out);
    case ValueType::kDoubleArray: return DecodeAs<std::vector<double>>(r, out);
  }
  return r.Fail();
}
}  // namespace

void EncodeValueBody(ByteCursor& c, const Value& value) { WriteBody(c, value); }

void EncodeTaggedValue(ByteCursor& c, const Value& value) {
  c.U8(static_cast<std::uint8_t>(TypeOf(value)));
  WriteBody(c, value);
}

void EncodeParamObject(ByteCursor& out, const ParamObject& object) {
  // A local copy of the cursor: its position stays in a register, where stores through the buffer
  // cannot touch it.
  ByteCursor c = out;
  c.U32(static_cast<std::uint32_t>(object.Size()));
  for (const auto& e : object) {
    c.String(e.key);
    c.U8(static_cast<std::uint8_t>(TypeOf(e.value)));
    WriteBody(c, e.value);
  }
  out = c;
}

std::size_t EncodedBodySize(const Value& value) { return BodySize(value); }

std::size_t EncodedSize(const ParamObject& object) {
  // Texts and the fixed-size scalars, most of a message's entries, are sized without a test per type.
  static constexpr std::size_t kScalarSize[4] = {4, 4, 1, 8};
  std::size_t n = 4;
  for (const auto& e : object) {
    n += 4 + e.key.size() + 1;
    const std::size_t i = e.value.index();
    if (i == 0) {
      n += kScalarSize[0] + std::get_if<0>(&e.value)->size();
    } else if (i < 4) {
      n += kScalarSize[i];
    } else {
      n += BodySize(e.value);
    }
  }
  return n;
}

void EncodeValueBody(ByteWriter& w, const Value& value) {
  ByteCursor c = w.Extend(BodySize(value));
  WriteBody(c, value);
}

void EncodeTaggedValue(ByteWriter& w, const Value& value) {
  ByteCursor c = w.Extend(1 + BodySize(value));
  EncodeTaggedValue(c, value);
}

void EncodeParamObject(ByteWriter& w, const ParamObject& object) {
  ByteCursor c = w.Extend(EncodedSize(object));
  EncodeParamObject(c, object);
}

bool DecodeTaggedValue(ByteReader& r, Value& out) { return ReadTagged(r, out); }

bool DecodeParamObject(ByteReader& in, ParamObject& out) {
  out.Clear();
  // A local copy of the reader, for the same reason as the encoder's cursor: stores into the decoded
  // strings cannot alias a local's position.
  ByteReader r = in;
  std::uint32_t n = 0;
  // An entry is at least a 4-byte key length, a tag and a 1-byte bool.
  bool ok = r.EntryCount(n, 6);
  if (ok) out.Reserve(n);
  // One index per thread, used again by every large object this thread decodes.
  static thread_local KeyIndex index;
  ParamObject::Filler fill(out, index);
  std::string_view key;
  for (std::uint32_t i = 0; ok && i < n; ++i) {
    ok = r.Text(key);
    if (!ok) break;
    auto& entry = fill.Next();
    // A reused object decoding messages of one shape mostly finds the slot holding this key already.
    if (entry.key.size() != key.size() || !SameBytes(entry.key.data(), key.data(), key.size())) {
      ByteReader::AssignText(entry.key, key);
      entry.hash = ParamObject::KeyHash(key);
    }
    ok = ReadTagged(r, entry.value);
    if (ok) fill.Commit();
  }
  if (ok) fill.Finish();
  in = r;
  return ok;
}

}  // namespace ludo::protocol
