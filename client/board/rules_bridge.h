// The board's components as the shared rules see them: token positions, the random source, a move replayed.
#pragma once

#include <span>

#include "client/board/player.h"
#include "client/platform/random.h"
#include "rules/board_state.h"
#include "rules/moves.h"
#include "rules/random_source.h"

namespace ludo {

// The client's random source (scriptable in tests) offered to the rules.
class RulesRandom final : public rules::RandomSource {
 public:
  int UniformBelow(int bound) override { return Random().Range(bound); }
};

// A token's path index for the rules: 0 in the yard, its currentIndex once out.
int PathIndexOf(const Tokens& token);
// Where every token of the given seats stands; other colours are left in the yard.
rules::BoardState BoardOf(std::span<Player* const> seats);
// The tokens of a seat that can play `roll`, in token order.
rules::TokenSet LegalFor(const Player& seat, int roll);
// The move that just ended for `token` of `mover`, worked out again by the rules from the position
// before it (the token stepped back by `roll`, to the yard when it was an opening): where it ends,
// what it captures, whether it reached home, finished the seat or earns another roll.
rules::MoveOutcome ReplayMove(std::span<Player* const> seats, const Player& mover, const Tokens& token, int roll);

}  // namespace ludo
