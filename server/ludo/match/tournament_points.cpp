// Tournament points from the board and the finishing rank.
#include "server/ludo/match/tournament_points.h"

namespace ludo::server::match {

std::int32_t TournamentPoints(const rules::BoardState& board, rules::Color color, int rank, int players) {
  std::int32_t points = 0;
  for (int token = 0; token < rules::kTokensPerSeat; ++token) points += board.At(color, token);
  if (rank > 0) points += kPointsPerPlaceAhead * (players - rank);
  return points;
}

}  // namespace ludo::server::match
