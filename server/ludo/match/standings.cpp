// Places with forfeits: finishers, then the seats in play, then the seats put out in reverse order.
#include "server/ludo/match/standings.h"

namespace ludo::server::match {

std::array<int, rules::kMaxSeats> Standings(const rules::Match& match, const std::array<int, rules::kMaxSeats>& forfeit_order) {
  const int count = match.seats().Count();
  std::array<int, rules::kMaxSeats> places{};
  int next = match.finished_count() + 1;
  for (int s = 0; s < count; ++s) {
    if (match.rank(s) != 0) places[s] = match.rank(s);
    else if (forfeit_order[s] == 0) places[s] = next++;
  }
  for (int s = 0; s < count; ++s)
    if (match.rank(s) == 0 && forfeit_order[s] != 0) places[s] = count + 1 - forfeit_order[s];
  return places;
}

int SeatsInPlay(const rules::Match& match, const std::array<int, rules::kMaxSeats>& forfeit_order) {
  int in_play = 0;
  for (int s = 0; s < match.seats().Count(); ++s) in_play += match.rank(s) == 0 && forfeit_order[s] == 0 ? 1 : 0;
  return in_play;
}

}  // namespace ludo::server::match
