// ByteReader: bounds-checked reads of a received frame; a read past the end fails and every later read fails too.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "protocol/decode_limits.h"
#include "protocol/short_copy.h"
#include "protocol/utf8.h"

namespace ludo::protocol {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data, DecodeLimits limits = {})
      : p_(data.data()), end_(data.data() + data.size()), limits_(limits) {}

  [[nodiscard]] bool U8(std::uint8_t& out) {
    if (!Need(1)) return false;
    out = *p_++;
    return true;
  }
  [[nodiscard]] bool U16(std::uint16_t& out) { return Load(out); }
  [[nodiscard]] bool U32(std::uint32_t& out) { return Load(out); }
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
    std::uint64_t bits;
    if (!Load(bits)) return false;
    out = std::bit_cast<double>(bits);
    return true;
  }
  // u32 byte length then that many bytes of valid UTF-8; out views the frame's bytes.
  [[nodiscard]] bool Text(std::string_view& out) {
    std::uint32_t n;
    if (!U32(n) || !Need(n)) return false;
    out = std::string_view(reinterpret_cast<const char*>(p_), n);
    if (!IsValidUtf8(out)) return Fail();
    p_ += n;
    return true;
  }
  [[nodiscard]] bool String(std::string& out) {
    std::string_view text;
    if (!Text(text)) return false;
    AssignText(out, text);
    return true;
  }
  // resize and a short copy instead of assign: a reused string of the same length is only overwritten.
  static void AssignText(std::string& out, std::string_view text) {
    out.resize(text.size());
    CopyBytes(out.data(), text.data(), text.size());
  }
  // A u32 element count, refused when count elements of at least min_element_size bytes cannot fit in the rest.
  [[nodiscard]] bool Count(std::uint32_t& out, std::size_t min_element_size) {
    if (!U32(out)) return false;
    if (static_cast<std::uint64_t>(out) * min_element_size > Remaining()) return Fail();
    return true;
  }
  // The entry count of a ParamObject and the element count of an array or list: as Count, and refused
  // above the reader's limit.
  [[nodiscard]] bool EntryCount(std::uint32_t& out, std::size_t min_entry_size) {
    if (!Count(out, min_entry_size)) return false;
    return out <= limits_.max_object_entries || Fail(ReadFailure::kTooManyEntries);
  }
  [[nodiscard]] bool ElementCount(std::uint32_t& out, std::size_t min_element_size) {
    if (!Count(out, min_element_size)) return false;
    return out <= limits_.max_array_elements || Fail(ReadFailure::kTooManyElements);
  }

  [[nodiscard]] bool Fail(ReadFailure why = ReadFailure::kMalformed) {
    if (failure_ == ReadFailure::kNone) failure_ = why;
    p_ = end_;
    return false;
  }
  bool Failed() const { return failure_ != ReadFailure::kNone; }
  // The first failure, or kNone.
  ReadFailure failure() const { return failure_; }
  std::size_t Remaining() const { return static_cast<std::size_t>(end_ - p_); }
  bool AtEnd() const { return p_ == end_; }

 private:
  // After a failure p_ is at the end, so every later read of one byte or more fails as well.
  bool Need(std::size_t n) {
    if (Remaining() < n) return Fail();
    return true;
  }
  // One big-endian unsigned integer in a single load.
  template <typename T>
  bool Load(T& out) {
    if (!Need(sizeof(T))) return false;
    T big_endian;
    std::memcpy(&big_endian, p_, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) {
      out = big_endian;
    } else if constexpr (sizeof(T) == 2) {
      out = __builtin_bswap16(big_endian);
    } else if constexpr (sizeof(T) == 4) {
      out = __builtin_bswap32(big_endian);
    } else {
      out = __builtin_bswap64(big_endian);
    }
    p_ += sizeof(T);
    return true;
  }

  const std::uint8_t* p_;
  const std::uint8_t* end_;
  DecodeLimits limits_;
  ReadFailure failure_ = ReadFailure::kNone;
};

}  // namespace ludo::protocol
