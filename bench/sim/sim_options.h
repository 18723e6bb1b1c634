// Command line of ludo-sim: how many matches, how many seats, which computer player at each seat.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rules/computer_player.h"

namespace ludo::sim {

struct SimOptions {
  std::int64_t matches = 10000;
  int seats = 2;
  // One kind per seat, in seat order.
  std::vector<rules::PlayerKind> players{rules::PlayerKind::kRandom, rules::PlayerKind::kRandom};
  std::uint64_t seed = 0;
  bool seed_given = false;
  // Play through the real "Main" scene and turn controller instead of the rules alone (scene_runner.h).
  bool through_scene = false;
  // Every Nth match of the rules alone is followed move by move by the independent checker (1: all of
  // them). The checker costs about as much as the rules themselves, so checking all would halve the rate
  // measured; one match in 16 still checks tens of thousands of moves a run.
  std::int64_t check_every = 16;
};

struct HelpRequested {};
struct UsageError {
  std::string message;
};

using ParseResult = std::variant<SimOptions, HelpRequested, UsageError>;

// Reads the arguments after the program name.
ParseResult ParseSimOptions(const std::vector<std::string_view>& args);

std::string_view SimUsage();

}  // namespace ludo::sim
