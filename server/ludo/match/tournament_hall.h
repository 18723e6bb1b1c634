// The tournaments offered: "GetTournament" lists them, "JoinTournament" registers, a clock starts them.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/core/game_server.h"
#include "server/ludo/match/match_settings.h"
#include "server/ludo/match/tournament.h"
#include "server/ludo/match/tournament_plan.h"
#include "server/store/member_store.h"

namespace ludo::server::match {

// Shared: the commands run on the askers' io threads, the clock on the listener's. One lock guards the list
// of tournaments, held only while it is read or changed; each tournament guards itself.
class TournamentHall {
 public:
  using Clock = std::chrono::steady_clock;

  TournamentHall(store::MemberStore& store, MatchSettings settings, std::vector<TournamentPlan> plans, bool demo,
                 Clock::time_point server_start);

  // Adds "GetTournament" and "JoinTournament" to the game zone and starts the clock that starts them.
  void Register(GameServer& server);

 private:
  void GetTournament(Request& request);
  void JoinTournament(Request& request);
  // Every second: starts the tournaments due, forgets those over and lists the next demo ones.
  void Tick();
  void Offer(TournamentPlan plan);  // called with the lock held
  std::vector<std::shared_ptr<Tournament>> Offered();

  store::MemberStore& store_;
  const MatchSettings settings_;
  std::vector<TournamentPlan> plans_;  // until Register offers them
  const bool demo_;
  const Clock::time_point server_start_;
  GameServer* server_ = nullptr;
  std::mutex mutex_;
  std::vector<std::shared_ptr<Tournament>> offered_;
  int next_demo_slot_ = 1;
  std::uint64_t next_serial_ = 1;
  std::shared_ptr<asio::steady_timer> timer_;
};

}  // namespace ludo::server::match
