// The terms a referee runs its table on: seats, fee, and whether it is private or part of a tournament.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace ludo::server::match {

struct TableTerms {
  using Clock = std::chrono::steady_clock;

  std::int32_t players = 2;
  std::int32_t fee = 0;
  std::string private_code;  // the code members join a private table by; empty for a public table
  // A tournament's table: its members paid when they registered, and it plays from `starts` until `ends`.
  bool tournament = false;
  Clock::time_point starts{};
  Clock::time_point ends{};

  bool IsPrivate() const { return !private_code.empty(); }
};

}  // namespace ludo::server::match
