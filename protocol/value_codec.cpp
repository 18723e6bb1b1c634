// Encodes and decodes typed values and ParamObjects with bounds and UTF-8 checks.
#include "protocol/value_codec.h"

namespace ludo::protocol {

namespace {
void Scalar(ByteWriter& w, const std::string& v) { w.String(v); }
void Scalar(ByteWriter& w, std::int32_t v) { w.I32(v); }
void Scalar(ByteWriter& w, bool v) { w.Bool(v); }
void Scalar(ByteWriter& w, double v) { w.F64(v); }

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

// Decodes in place into the value, without temporaries.
template <typename T>
[[nodiscard]] bool DecodeAs(ByteReader& r, Value& out) {
  T& v = out.emplace<T>();
  if constexpr (IsVector<T>::value) {
    using E = typename T::value_type;
    std::uint32_t n;
    if (!r.Count(n, kMinSize<E>)) return false;
    v.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      E e{};
      if (!Scalar(r, e)) return false;
      v.push_back(std::move(e));
    }
    return true;
  } else {
    return Scalar(r, v);
  }
}
}  // namespace

void EncodeValueBody(ByteWriter& w, const Value& value) {
  std::visit(
      [&w](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (IsVector<T>::value) {
          w.U32(static_cast<std::uint32_t>(v.size()));
          for (const auto& e : v) Scalar(w, static_cast<typename T::value_type>(e));
        } else {
          Scalar(w, v);
        }
      },
      value);
}

void EncodeTaggedValue(ByteWriter& w, const Value& value) {
  w.U8(static_cast<std::uint8_t>(TypeOf(value)));
  EncodeValueBody(w, value);
}

void EncodeParamObject(ByteWriter& w, const ParamObject& object) {
  w.U32(static_cast<std::uint32_t>(object.Size()));
  for (const auto& e : object) {
    w.String(e.key);
    EncodeTaggedValue(w, e.value);
  }
}

bool DecodeTaggedValue(ByteReader& r, Value& out) {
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

bool DecodeParamObject(ByteReader& r, ParamObject& out) {
  out.Clear();
  std::uint32_t n;
  // An entry is at least a 4-byte key length, a tag and a 1-byte bool.
  if (!r.Count(n, 6)) return false;
  out.Reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    auto& entry = out.AppendEntry();
    if (!r.String(entry.key) || !DecodeTaggedValue(r, entry.value)) {
      out.Clear();
      return false;
    }
    out.CommitEntry();
  }
  return true;
}

}  // namespace ludo::protocol
