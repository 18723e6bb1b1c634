// ByteWriter: appends big-endian integers, doubles and length-prefixed UTF-8 strings to a byte buffer.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace ludo::protocol {

using Bytes = std::vector<std::uint8_t>;

class ByteWriter {
 public:
  explicit ByteWriter(Bytes& out) : out_(out) {}

  void U8(std::uint8_t v) { out_.push_back(v); }
  void U16(std::uint16_t v) {
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    Raw(b, 2);
  }
  void U32(std::uint32_t v) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                               static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    Raw(b, 4);
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void F64(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    U32(static_cast<std::uint32_t>(bits >> 32));
    U32(static_cast<std::uint32_t>(bits));
  }
  // u32 byte length, then the bytes.
  void String(std::string_view s) {
    U32(static_cast<std::uint32_t>(s.size()));
    Raw(s.data(), s.size());
  }
  void Raw(const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out_.insert(out_.end(), p, p + n);
  }
  // Overwrites four bytes at offset with v (used to fill in a frame length after the body is written).
  void PatchU32(std::size_t offset, std::uint32_t v) {
    out_[offset] = static_cast<std::uint8_t>(v >> 24);
    out_[offset + 1] = static_cast<std::uint8_t>(v >> 16);
    out_[offset + 2] = static_cast<std::uint8_t>(v >> 8);
    out_[offset + 3] = static_cast<std::uint8_t>(v);
  }
  std::size_t Size() const { return out_.size(); }

 private:
  Bytes& out_;
};

}  // namespace ludo::protocol
