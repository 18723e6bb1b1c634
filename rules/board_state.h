// Where every token stands: one path index per token, 16 bytes for the whole board.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "rules/board.h"

namespace ludo::rules {

struct BoardState {
  // index[colour][token]: 0 in the yard, 1..56 on the path, 57 at home. Colours not in play
  // keep every token in the yard.
  std::array<std::array<std::uint8_t, kTokensPerSeat>, kColorCount> index{};

  constexpr int At(Color color, int token) const { return index[ColorIndex(color)][token]; }
  constexpr void Set(Color color, int token, int path_index) {
    index[ColorIndex(color)][token] = static_cast<std::uint8_t>(path_index);
  }
  // Two 8-byte compares; the defaulted operator would call memcmp.
  friend constexpr bool operator==(const BoardState& a, const BoardState& b) {
    using Words = std::array<std::uint64_t, 2>;
    return std::bit_cast<Words>(a.index) == std::bit_cast<Words>(b.index);
  }
};

// A seat is open once any of its tokens has left the yard; a token at home still counts.
constexpr bool SeatOpen(const BoardState& board, Color color) {
  for (std::uint8_t at : board.index[ColorIndex(color)]) {
    if (at != kYardIndex) return true;
  }
  return false;
}
constexpr int HomeCount(const BoardState& board, Color color) {
  int count = 0;
  for (std::uint8_t at : board.index[ColorIndex(color)]) count += at == kHomeIndex ? 1 : 0;
  return count;
}
constexpr bool SeatFinished(const BoardState& board, Color color) { return HomeCount(board, color) == kTokensPerSeat; }

// A set of a seat's tokens (bit t for token t), listed in token order.
class TokenSet {
 public:
  constexpr TokenSet() = default;
  // Bit t of `bits` (t below kTokensPerSeat) stands for token t.
  static constexpr TokenSet FromBits(std::uint8_t bits) {
    TokenSet set;
    set.bits_ = bits;
    return set;
  }
  constexpr void Add(int token) { bits_ = static_cast<std::uint8_t>(bits_ | (1u << token)); }
  constexpr bool Contains(int token) const { return (bits_ >> token) & 1u; }
  constexpr bool Empty() const { return bits_ == 0; }
  // A table, since std::popcount is a library call on x86-64 without -mpopcnt.
  constexpr int Count() const {
    constexpr std::array<std::uint8_t, 16> kBitsSet{0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    return kBitsSet[bits_];
  }
  // The n-th token of the set in token order (n from 0); n must be below Count().
  constexpr int Nth(int n) const {
    std::uint8_t rest = bits_;
    for (int i = 0; i < n; ++i) rest = static_cast<std::uint8_t>(rest & (rest - 1));
    return std::countr_zero(rest);
  }
  constexpr std::uint8_t Bits() const { return bits_; }
  friend constexpr bool operator==(TokenSet, TokenSet) = default;

 private:
  std::uint8_t bits_ = 0;
};

// The tokens of a colour standing on one path index, found for all four at once: the four bytes are
// compared in one word, a byte of the xor being zero exactly where a token stands there.
namespace word_of_tokens {
// A colour's four path indices in one word, token t in byte t (built by shifts, whatever the byte order).
constexpr std::uint32_t Pack(const BoardState& board, Color color) {
  const auto& tokens = board.index[ColorIndex(color)];
  return tokens[0] | tokens[1] << 8 | tokens[2] << 16 | static_cast<std::uint32_t>(tokens[3]) << 24;
}
// The tokens whose byte has bit 7 set: bit 7 of byte t is gathered into bit 24 + t (the four partial
// products never overlap).
constexpr TokenSet HighBits(std::uint32_t word) {
  const std::uint32_t gathered = (((word >> 7) & 0x01010101u) * 0x01020408u) >> 24;
  return TokenSet::FromBits(static_cast<std::uint8_t>(gathered & 0xfu));
}
inline constexpr std::uint32_t kEveryByte = 0x01010101u;
inline constexpr std::uint32_t kLow7 = 0x7f7f7f7fu;
}  // namespace word_of_tokens

// The tokens of a colour standing on one path index, found for all four at once: a byte of the xor
// is zero exactly where a token stands there.
constexpr TokenSet TokensAt(const BoardState& board, Color color, int path_index) {
  using namespace word_of_tokens;
  const std::uint32_t diff = Pack(board, color) ^ (kEveryByte * static_cast<std::uint32_t>(path_index));
  // Bit 7 of a byte is set exactly when that byte of `diff` is zero (no carry crosses bytes).
  return HighBits(~(((diff & kLow7) + kLow7) | diff | kLow7));
}

// The tokens of a colour standing at most at `path_index` (0..57). Adding 127 - path_index to a byte
// sets its bit 7 exactly when the index is above path_index; no index passes 57, so no byte carries.
constexpr TokenSet TokensAtMost(const BoardState& board, Color color, int path_index) {
  using namespace word_of_tokens;
  const std::uint32_t above = Pack(board, color) + kEveryByte * static_cast<std::uint32_t>(127 - path_index);
  return HighBits(~above);
}

}  // namespace ludo::rules
