// The referee of one match room: the waiting room, the entry fees in escrow, turns, rolls, moves, misses and the prize or points.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/match.h"
#include "server/core/game_server.h"
#include "server/ludo/match/match_seat.h"
#include "server/ludo/match/sodium_random.h"
#include "server/ludo/match/match_settings.h"
#include "server/ludo/match/table_host.h"
#include "server/ludo/match/table_terms.h"
#include "server/store/member_store.h"

namespace ludo::server::match {

// Lives on its room's thread (docs/threads.md): its hooks, commands and timers all run there. It drives
// the shared rules::Match; every client write about the match is checked against it before it is passed
// on. docs/match.md describes the match as the members see it.
class Referee final : public RoomExtension, public std::enable_shared_from_this<Referee> {
 public:
  // A member of a tournament's table, seated at the start whether or not it is in the room then.
  struct Entrant {
    std::int64_t member = 0;
    std::string name;
  };

  // `host_owner`, when given, keeps the host alive as long as the referee (a tournament the hall forgets
  // once it is over, while a room of it may linger).
  Referee(GameServer& server, TableHost& host, const MatchSettings& settings, store::MemberStore& store,
          TableTerms terms, std::shared_ptr<void> host_owner = nullptr);

  // Binds the referee to its room and starts the waiting clock; runs on the room's thread.
  void Start(const std::shared_ptr<Room>& room);
  // A tournament's table: its start. Every entrant is seated and the match begins; no fee is collected
  // (it was paid at registration). On the room's thread.
  void BeginTournamentMatch(const std::vector<Entrant>& entrants);
  // Closes a table before its match began: every member gets "BootPlayer" with the message and is taken out.
  void CloseUnplayed(const std::string& message);

  void OnUserJoined(GameServer& server, Room& room, User& user) override;
  void OnUserLeft(GameServer& server, Room& room, User& user) override;
  bool AcceptUserVariables(GameServer& server, Room& room, User& user,
                           const std::vector<protocol::UserVariable>& variables) override;

 private:
  enum class Stage { kFilling, kPlaying, kOver };
  // What the turn waits for: the roll, the choice of a token, or the mover's end of the turn after its
  // move (or after a roll that could not be played) while the clients animate it.
  enum class TurnStep { kRoll, kChoose, kEnd };

  // ---- Filling and paying ----
  void WaitTick();
  void SeatMember(User& user);
  void CollectFees();
  void StartMatch(std::optional<std::int64_t> escrow_id);
  // A public table's member who found no opponent in time goes to a match against the computer.
  void SendToComputer();
  std::vector<SeatResult> Results(const std::array<int, rules::kMaxSeats>& places) const;
  // ---- A tournament's clock ----
  void TournamentTick();
  std::array<std::int32_t, kBoardSeats> Points() const;
  // ---- Turns ----
  void StartTurn();
  void TurnTick(std::uint64_t turn);
  void MissTurn();
  void Roll(Request& request);
  void Cut(Request& request);
  bool Choose(User& user, const std::vector<protocol::UserVariable>& variables);
  bool CheckReport(const std::vector<protocol::UserVariable>& variables) const;
  bool EndTurn(User& user, const std::vector<protocol::UserVariable>& variables);
  // ---- Leaving and the end ----
  void PutOut(int board_seat);
  void Finish();
  void Settle();
  // Takes the user out of the room after the current hook (a hook of the room must not change its members).
  void LeaveLater(std::weak_ptr<User> user);
  // Removes the room once it is empty (from a hook of the room, the core would still be using it).
  void RemoveRoomLater();
  // Runs fn on this thread after the current hook, while the referee lives.
  void Later(std::function<void(Referee&)> fn);

  // ---- Helpers ----
  int SeatOfMember(std::int64_t member) const;  // board seat, or -1
  int SeatOfUser(const User& user) const;       // board seat of that very user object, or -1
  int TurnBoardSeat() const;
  bool IsTurnMember(const User& user) const;
  std::array<int, rules::kMaxSeats> ForfeitOrders() const;
  protocol::ParamObject InfoNow() const;
  void SendInfo(User& user);
  void SendInfoToAll();
  void ToAll(const std::string& command, const protocol::ParamObject& params);
  void ToUser(User& user, const std::string& command, const protocol::ParamObject& params);

  GameServer& server_;
  TableHost& host_;
  const std::shared_ptr<void> host_owner_;
  const MatchSettings settings_;
  store::MemberStore& store_;
  const TableTerms terms_;
  const std::int32_t players_;
  const std::int32_t fee_;
  std::weak_ptr<Room> room_;
  std::string room_name_;
  Stage stage_ = Stage::kFilling;
  BoardSeats seats_;
  std::int32_t forfeits_ = 0;
  std::int32_t waited_seconds_ = 0;
  std::shared_ptr<asio::steady_timer> wait_timer_;
  std::shared_ptr<asio::steady_timer> tournament_timer_;

  std::optional<std::int64_t> escrow_id_;
  std::optional<rules::Match> match_;
  SodiumRandom random_;
  int turn_seat_ = 0;  // board seat of the member whose turn it is
  TurnStep step_ = TurnStep::kRoll;
  std::int32_t counter_ = 0;
  std::uint64_t turn_ = 0;  // counts turns, so a tick of an earlier turn does nothing
  std::shared_ptr<asio::steady_timer> turn_timer_;
  std::optional<rules::MoveOutcome> last_move_;  // the move of this turn, for "Cut"
  // The board now and before the latest moves: a client reports a move when its animation ends, which
  // may be after the next move was made.
  std::deque<rules::BoardState> recent_boards_;
};

}  // namespace ludo::server::match
