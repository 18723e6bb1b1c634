// The referee's dice: libsodium's unbiased uniform draw behind the rules' RandomSource.
#pragma once

#include <sodium.h>

#include "rules/random_source.h"

namespace ludo::server::match {

class SodiumRandom final : public rules::RandomSource {
 public:
  int UniformBelow(int bound) override { return static_cast<int>(randombytes_uniform(static_cast<std::uint32_t>(bound))); }
};

}  // namespace ludo::server::match
