// The computer seats' token choice: the random player, the strong player and the hard one.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "rules/board_state.h"
#include "rules/match.h"
#include "rules/moves.h"
#include "rules/random_source.h"

namespace ludo::rules {

enum class PlayerKind : std::uint8_t { kRandom, kStrong, kHard };
inline constexpr int kPlayerKindCount = 3;

std::string_view PlayerKindName(PlayerKind kind);
std::optional<PlayerKind> PlayerKindFromName(std::string_view name);

// One of the legal tokens drawn uniformly (an index 0..count-1 into them in token order);
// captures, safety, progress and opening are not weighed. `legal` must not be empty.
int ChooseRandomToken(TokenSet legal, RandomSource& random);

// The strong player's choice. Candidates are compared by, in order: capturing, reaching home,
// leaving the yard, ending on a square no other colour can capture on, ending out of reach
// of every other colour's token (no token of theirs 1..6 squares behind on its way), then the
// furthest token; full ties are drawn at random. Captures are weighed under the match's `rule`.
// `legal` must not be empty.
int ChooseStrongToken(const BoardState& board, Color color, int roll, TokenSet legal, RandomSource& random,
                      CaptureRule rule = kLocalCaptureRule);

// The choice of a player of `kind` for the seat with the turn of `match`, which awaits its choice.
int ChooseToken(PlayerKind kind, const Match& match, RandomSource& random);

}  // namespace ludo::rules
