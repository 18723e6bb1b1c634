// One tournament: registrations paid into its escrow, its tables, its start or refund, the points and the prizes.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/core/game_server.h"
#include "server/ludo/match/match_settings.h"
#include "server/ludo/match/referee.h"
#include "server/ludo/match/table_host.h"
#include "server/ludo/match/tournament_plan.h"
#include "server/store/member_store.h"

namespace ludo::server::match {

// Shared: registrations run on the askers' io threads, the start on the hall's, each table's reports on its
// room's. One lock guards the tournament; it is held over the store call of a registration, so that a
// registration and the start (or another registration of the same member) are one step each.
class Tournament final : public TableHost, public std::enable_shared_from_this<Tournament> {
 public:
  enum class State { kOpen, kRunning, kOver };
  // The answer to a registration: the room to wait and play in, or why not.
  struct Entry {
    std::string room;
    std::string refusal;
  };

  Tournament(GameServer& server, store::MemberStore& store, const MatchSettings& settings, TournamentPlan plan,
             std::string run_tag, std::uint64_t serial);

  const TournamentPlan& plan() const { return plan_; }
  State state();
  // The TournamentDetail JSON object of "GetTournament".
  std::string DetailJson(Clock::time_point now);
  // Registers the member (its fee into the escrow) and gives it the room of its table.
  Entry Register(Zone& zone, const User& user, Clock::time_point now);
  // At or after the start time: seats every table's members and begins their matches, or, unfilled, refunds
  // every fee and closes the tables. Does nothing before the start or a second time.
  void StartIfDue(Clock::time_point now);

  // ---- TableHost, for the referees of its tables ----
  bool Admit(const std::string& room, std::int64_t member) override;
  void Release(const std::string&, std::int64_t) override {}  // a paid seat stays its member's
  int DropStaleHolds(const std::string& room, Clock::time_point now) override;
  void StartPlaying(const std::string&) override {}
  void MatchOver(const std::string& room, const std::vector<SeatResult>& results) override;

 private:
  struct Registrant {
    std::int64_t member = 0;
    std::string name;
    std::string room;  // of its table
    std::optional<std::int32_t> points;  // once its table's match is over
  };
  struct Table {
    std::string room_name;
    std::shared_ptr<Room> room;
    std::shared_ptr<Referee> referee;
    bool over = false;
  };
  // Whether the registrations can play: whole tables, and fees that cover the prizes.
  bool Filled() const;
  void OpenTable(Zone& zone);
  void Refund(const std::string& why);
  void PayPlaces();
  // Over: the tables are let go (their referees keep this tournament while their rooms live).
  void Close();
  // Runs fn with a table's referee on its room's thread.
  static void AtTable(const Table& table, std::function<void(Referee&)> fn);

  GameServer& server_;
  store::MemberStore& store_;
  const MatchSettings settings_;
  const TournamentPlan plan_;
  const std::string name_;  // of its escrow and, with a table number, of its rooms
  std::mutex mutex_;
  State state_ = State::kOpen;
  std::optional<std::int64_t> escrow_id_;
  std::vector<Registrant> registrants_;  // in the order they registered
  std::vector<Table> tables_;  // until it is over
};

}  // namespace ludo::server::match
