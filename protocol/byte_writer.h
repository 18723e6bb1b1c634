// ByteWriter: appends big-endian integers, doubles and length-prefixed UTF-8 strings to a byte buffer.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "protocol/short_copy.h"

namespace ludo::protocol {

using Bytes = std::vector<std::uint8_t>;

// Stores values at a position inside a buffer already sized for them. Encoders that know the size of
// what they write first grow the buffer once and then write through a cursor, without a capacity check
// per field; ByteWriter writes through one as well, so the byte layout is written down only here.
class ByteCursor {
 public:
  explicit ByteCursor(std::uint8_t* at) : p_(at) {}

  void U8(std::uint8_t v) { *p_++ = v; }
  // Whole-word stores: byte by byte, every store through the uint8_t pointer could alias p_ itself and
  // would make the compiler reload and store it again for each byte.
  void U16(std::uint16_t v) { Store(std::endian::native == std::endian::little ? __builtin_bswap16(v) : v); }
  void U32(std::uint32_t v) { Store(std::endian::native == std::endian::little ? __builtin_bswap32(v) : v); }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void F64(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    Store(std::endian::native == std::endian::little ? __builtin_bswap64(bits) : bits);
  }
  // u32 byte length, then the bytes.
  void String(std::string_view s) {
    U32(static_cast<std::uint32_t>(s.size()));
    Raw(s.data(), s.size());
  }
  void Raw(const void* data, std::size_t n) {
    CopyBytes(p_, data, n);
    p_ += n;
  }
  const std::uint8_t* Position() const { return p_; }

 private:
  template <typename T>
  void Store(T big_endian) {
    std::memcpy(p_, &big_endian, sizeof big_endian);
    p_ += sizeof big_endian;
  }

  std::uint8_t* p_;
};

class ByteWriter {
 public:
  explicit ByteWriter(Bytes& out) : out_(out) {}

  // Grows the buffer by n bytes and gives a cursor at the first of them; the caller writes exactly n.
  ByteCursor Extend(std::size_t n) {
    const std::size_t at = out_.size();
    out_.resize(at + n);
    return ByteCursor(out_.data() + at);
  }

  void U8(std::uint8_t v) { out_.push_back(v); }
  void U16(std::uint16_t v) { Extend(2).U16(v); }
  void U32(std::uint32_t v) { Extend(4).U32(v); }
  void I32(std::int32_t v) { Extend(4).I32(v); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void F64(double v) { Extend(8).F64(v); }
  // u32 byte length, then the bytes.
  void String(std::string_view s) { Extend(4 + s.size()).String(s); }
  void Raw(const void* data, std::size_t n) { Extend(n).Raw(data, n); }
  // Overwrites four bytes at offset with v (used to fill in a frame length after the body is written).
  void PatchU32(std::size_t offset, std::uint32_t v) { ByteCursor(out_.data() + offset).U32(v); }
  std::size_t Size() const { return out_.size(); }

 private:
  Bytes& out_;
};

}  // namespace ludo::protocol
