// The board's components as the shared rules see them: token positions, the random source, a position laid out.
#pragma once

#include <span>

#include "client/board/player.h"
#include "client/platform/random.h"
#include "rules/board_state.h"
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
// Puts the seat's tokens where `board` has its colour's tokens (through the seat's own position restore)
// and counts those at home.
void ShowPositions(Player& seat, const rules::BoardState& board);

}  // namespace ludo
