// KeyIndex: finds a repeated key among many in O(1), for decoding ParamObjects with many entries.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ludo::protocol {

// An open-addressed table of entry positions by a hash of the whole key. The hash is keyed with a secret
// chosen once per process, so that a client cannot prepare keys that all fall into one run of the table.
class KeyIndex {
 public:
  static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

  bool Empty() const { return used_ == 0; }
  // Forgets every key; keeps the table's memory unless it is large, so that a reused index holds at most
  // kKeptSlots slots after a hostile object.
  void Clear() {
    if (used_ == 0) return;
    used_ = 0;
    if (slots_.size() > kKeptSlots) {
      std::vector<Slot>().swap(slots_);
      mask_ = 0;
    } else {
      slots_.assign(slots_.size(), Slot{});
    }
  }
  // The position added earlier under an equal key; when there is none, key is added at position and
  // kAbsent is returned. key_at(p) gives the key added at position p.
  template <typename KeyAt>
  std::size_t FindOrAdd(std::string_view key, std::uint32_t position, const KeyAt& key_at) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    const std::uint32_t hash = Hash(key);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.position == kEmpty) {
        s = Slot{hash, position};
        ++used_;
        return kAbsent;
      }
      if (s.hash == hash && std::string_view(key_at(s.position)) == key) return s.position;
    }
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t position = kEmpty;
  };
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  static constexpr std::size_t kKeptSlots = 4096;
  static std::uint32_t Hash(std::string_view key);
  // Doubles the table (at least 64 slots), keeping it at most half full.
  void Grow();

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t used_ = 0;
};

}  // namespace ludo::protocol
