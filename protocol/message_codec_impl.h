// Template part of the message codec: the writing archive, so hot paths can append a frame of a known type.
#pragma once

#include <type_traits>

#include "protocol/message_fields.h"
#include "protocol/value_codec.h"

namespace ludo::protocol {
namespace detail {

class WriteArchive {
 public:
  explicit WriteArchive(ByteWriter& w) : w_(w) {}
  bool operator()(const std::string& v) { return w_.String(v), true; }
  bool operator()(std::int32_t v) { return w_.I32(v), true; }
  bool operator()(std::uint32_t v) { return w_.U32(v), true; }
  bool operator()(std::uint16_t v) { return w_.U16(v), true; }
  bool operator()(bool v) { return w_.Bool(v), true; }
  bool operator()(ErrorCode v) { return w_.U16(static_cast<std::uint16_t>(v)), true; }
  bool operator()(const ParamObject& v) { return EncodeParamObject(w_, v), true; }
  bool Tagged(const Value& v) { return EncodeTaggedValue(w_, v), true; }
  template <typename T>
    requires std::is_class_v<T>
  bool operator()(const T& v) { return fields::Body(*this, const_cast<T&>(v)); }
  template <typename T>
  bool operator()(const std::vector<T>& v) {
    w_.U32(static_cast<std::uint32_t>(v.size()));
    for (const T& e : v) (*this)(e);
    return true;
  }
  bool Check(bool) { return true; }

 private:
  ByteWriter& w_;
};

}  // namespace detail

template <typename M>
void AppendFrame(Bytes& out, const M& message) {
  ByteWriter w(out);
  const std::size_t start = w.Size();
  w.U32(0);
  w.U8(static_cast<std::uint8_t>(M::kType));
  detail::WriteArchive a(w);
  fields::Body(a, const_cast<M&>(message));
  w.PatchU32(start, static_cast<std::uint32_t>(w.Size() - start - 4));
}

}  // namespace ludo::protocol
