// Template part of the message codec: the sizing and writing archives, so hot paths can append a frame of a known type.
#pragma once

#include <cassert>
#include <type_traits>

#include "protocol/message_fields.h"
#include "protocol/value_codec.h"

namespace ludo::protocol {
namespace detail {

// Adds up the encoded size of a body, so that the frame encoder can grow its buffer once.
class SizeArchive {
 public:
  bool operator()(const std::string& v) { return Add(4 + v.size()); }
  bool operator()(std::int32_t) { return Add(4); }
  bool operator()(std::uint32_t) { return Add(4); }
  bool operator()(std::uint16_t) { return Add(2); }
  bool operator()(bool) { return Add(1); }
  bool operator()(ErrorCode) { return Add(2); }
  bool operator()(const ParamObject& v) { return Add(EncodedSize(v)); }
  bool Tagged(const Value& v) { return Add(1 + EncodedBodySize(v)); }
  template <typename T>
  requires std::is_class_v<T>
  bool operator()(const T& v) { return fields::Body(*this, const_cast<T&>(v)); }
  template <typename T>
  bool operator()(const std::vector<T>& v) {
    Add(4);
    for (const T& e : v) (*this)(e);
    return true;
  }
  bool Check(bool) { return true; }
  std::size_t Total() const { return bytes_; }

 private:
  bool Add(std::size_t n) {
    bytes_ += n;
    return true;
  }
  std::size_t bytes_ = 0;
};

// Writes a body into room the SizeArchive measured; the overloads mirror SizeArchive's one for one.
class WriteArchive {
 public:
  explicit WriteArchive(ByteCursor& c) : c_(c) {}
  bool operator()(const std::string& v) { return c_.String(v), true; }
  bool operator()(std::int32_t v) { return c_.I32(v), true; }
  bool operator()(std::uint32_t v) { return c_.U32(v), true; }
  bool operator()(std::uint16_t v) { return c_.U16(v), true; }
  bool operator()(bool v) { return c_.Bool(v), true; }
  bool operator()(ErrorCode v) { return c_.U16(static_cast<std::uint16_t>(v)), true; }
  bool operator()(const ParamObject& v) { return EncodeParamObject(c_, v), true; }
  bool Tagged(const Value& v) { return EncodeTaggedValue(c_, v), true; }
  template <typename T>
  requires std::is_class_v<T>
  bool operator()(const T& v) { return fields::Body(*this, const_cast<T&>(v)); }
  template <typename T>
  bool operator()(const std::vector<T>& v) {
    c_.U32(static_cast<std::uint32_t>(v.size()));
    for (const T& e : v) (*this)(e);
    return true;
  }
  bool Check(bool) { return true; }

 private:
  ByteCursor& c_;
};

}  // namespace detail

template <typename M>
void AppendFrame(Bytes& out, const M& message) {
  M& m = const_cast<M&>(message);
  detail::SizeArchive size;
  fields::Body(size, m);
  const std::size_t payload = 1 + size.Total();
  ByteCursor c = ByteWriter(out).Extend(4 + payload);
  const std::uint8_t* end = c.Position() + 4 + payload;
  c.U32(static_cast<std::uint32_t>(payload));
  c.U8(static_cast<std::uint8_t>(M::kType));
  detail::WriteArchive a(c);
  fields::Body(a, m);
  assert(c.Position() == end);
  (void)end;
}

}  // namespace ludo::protocol
