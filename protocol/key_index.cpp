// The keyed hash and the growth of KeyIndex.
#include "protocol/key_index.h"

#include <cstring>
#include <random>

namespace ludo::protocol {

namespace {

struct Secret {
  std::uint64_t a;
  std::uint64_t b;
};

const Secret& ProcessSecret() {
  static const Secret secret = [] {
    std::random_device device;
    const auto word = [&device] { return (std::uint64_t{device()} << 32) ^ device(); };
    // Odd, so that a multiplier made from it is never zero.
    return Secret{word() | 1, word() | 1};
  }();
  return secret;
}

// Folds the 128-bit product of two words into one: a full mix of both.
std::uint64_t Fold(std::uint64_t x, std::uint64_t y) {
  __extension__ using Wide = unsigned __int128;
  const Wide product = static_cast<Wide>(x) * y;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

// Up to eight bytes as one word.
std::uint64_t Word(const char* p, std::size_t n) {
  std::uint64_t w = 0;
  std::memcpy(&w, p, n);
  return w;
}

}  // namespace

std::uint32_t KeyIndex::Hash(std::string_view key) {
  const Secret& s = ProcessSecret();
  const char* p = key.data();
  std::size_t n = key.size();
  std::uint64_t h = s.a ^ n;
  for (; n > 16; p += 16, n -= 16) h = Fold(Word(p, 8) ^ s.a ^ h, Word(p + 8, 8) ^ s.b);
  const std::uint64_t low = Word(p, n < 8 ? n : 8);
  const std::uint64_t high = n > 8 ? Word(p + 8, n - 8) : 0;
  h = Fold(low ^ s.a ^ h, high ^ s.b ^ n);
  h = Fold(h ^ s.b, s.a);
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

void KeyIndex::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
  mask_ = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.position == kEmpty) continue;
    std::size_t i = s.hash & mask_;
    while (slots_[i].position != kEmpty) i = (i + 1) & mask_;
    slots_[i] = s;
  }
}

}  // namespace ludo::protocol
