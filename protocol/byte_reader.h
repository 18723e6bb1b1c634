// ByteReader: bounds-checked reads of a received frame; a read past the end fails and every later read fails too.
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>

#include "protocol/utf8.h"

namespace ludo::protocol {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) : p_(data.data()), end_(data.data() + data.size()) {}

  [[nodiscard]] bool U8(std::uint8_t& out) {
    if (!Need(1)) return false;
    out = *p_++;
    return true;
  }
  [[nodiscard]] bool U16(std::uint16_t& out) {
    if (!Need(2)) return false;
    out = static_cast<std::uint16_t>((p_[0] << 8) | p_[1]);
    p_ += 2;
    return true;
  }
  [[nodiscard]] bool U32(std::uint32_t& out) {
    if (!Need(4)) return false;
    out = (std::uint32_t{p_[0]} << 24) | (std::uint32_t{p_[1]} << 16) | (std::uint32_t{p_[2]} << 8) | p_[3];
    p_ += 4;
    return true;
  }
  [[nodiscard]] bool I32(std::int32_t& out) {
    std::uint32_t u;
    if (!U32(u)) return false;
    out = static_cast<std::int32_t>(u);
    return true;
  }
  // Only 0 and 1 are booleans; any other byte fails the frame.
  [[nodiscard]] bool Bool(bool& out) {
    std::uint8_t b;
    if (!U8(b)) return false;
    if (b > 1) return Fail();
    out = b == 1;
    return true;
  }
  [[nodiscard]] bool F64(double& out) {
    std::uint32_t hi, lo;
    if (!U32(hi) || !U32(lo)) return false;
    out = std::bit_cast<double>((std::uint64_t{hi} << 32) | lo);
    return true;
  }
  // u32 byte length then that many bytes of valid UTF-8.
  [[nodiscard]] bool String(std::string& out) {
    std::uint32_t n;
    if (!U32(n) || !Need(n)) return false;
    const auto* begin = reinterpret_cast<const char*>(p_);
    if (!IsValidUtf8(std::string_view(begin, n))) return Fail();
    out.assign(begin, n);
    p_ += n;
    return true;
  }
  // A u32 element count, refused when count elements of at least min_element_size bytes cannot fit in the rest.
  [[nodiscard]] bool Count(std::uint32_t& out, std::size_t min_element_size) {
    if (!U32(out)) return false;
    if (static_cast<std::uint64_t>(out) * min_element_size > Remaining()) return Fail();
    return true;
  }

  [[nodiscard]] bool Fail() {
    failed_ = true;
    p_ = end_;
    return false;
  }
  bool Failed() const { return failed_; }
  std::size_t Remaining() const { return static_cast<std::size_t>(end_ - p_); }
  bool AtEnd() const { return p_ == end_; }

 private:
  bool Need(std::size_t n) {
    if (failed_ || Remaining() < n) return Fail();
    return true;
  }

  const std::uint8_t* p_;
  const std::uint8_t* end_;
  bool failed_ = false;
};

}  // namespace ludo::protocol
