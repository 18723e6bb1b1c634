// The referee: seats members as they join, collects the fees into escrow when the room is full (or, at a
// tournament's table, begins when the tournament starts), runs the turns on the room's thread and pays the
// winner (or tells the tournament the points).
#include "server/ludo/match/referee.h"

#include <algorithm>
#include <exception>

#include "protocol/match_names.h"
#include "rules/moves.h"
#include "server/core/log.h"
#include "server/ludo/ludo_extension.h"
#include "server/ludo/match/match_answers.h"
#include "server/ludo/match/standings.h"
#include "server/ludo/match/tournament_points.h"
#include "server/ludo/user_detail.h"
#include "server/ludo/wall_clock.h"

namespace ludo::server::match {

namespace pr = protocol;
namespace names = protocol::match;
namespace var = protocol::match::var;

namespace {

using Variables = std::vector<pr::UserVariable>;

constexpr const char* kStarted = "This match has already started. Join another table.";
constexpr const char* kOver = "Game is already over. Join Another table";
constexpr const char* kCannotPay = "Your balance is below the entry fee of this table, so the match could not start.";
constexpr const char* kPrivateUnjoined = "Nobody joined your private table in time, so it is closed.";
// Boards kept for checking position reports: the board now and before the latest seven moves. A client
// reports a move when its walk has been drawn, and one that draws slowly (a phone busy elsewhere, a
// table of four quick movers) may report a move several moves late; a report is only a claim the
// board already decided, so a wide window costs nothing but a few boards.
constexpr std::size_t kRecentBoards = 8;

const pr::Value* Find(const Variables& variables, std::string_view name) {
  for (const auto& v : variables)
    if (v.name == name) return &v.value;
  return nullptr;
}
template <typename T>
const T* Get(const Variables& variables, std::string_view name) {
  const pr::Value* v = Find(variables, name);
  return v ? std::get_if<T>(v) : nullptr;
}
bool HasAny(const Variables& variables, std::initializer_list<const char*> names_wanted) {
  return std::any_of(names_wanted.begin(), names_wanted.end(), [&](const char* n) { return Find(variables, n); });
}
bool HasStepVariable(const Variables& variables) {
  return std::any_of(var::kSteps.begin(), var::kSteps.end(), [&](const char* n) { return Find(variables, n); });
}

std::string NowText() { return ludo_ext::UtcText(ludo_ext::WallClockNow()); }

}  // namespace

Referee::Referee(GameServer& server, TableHost& host, const MatchSettings& settings, store::MemberStore& store,
                 TableTerms terms, std::shared_ptr<void> host_owner)
    : server_(server),
      host_(host),
      host_owner_(std::move(host_owner)),
      settings_(settings),
      store_(store),
      terms_(std::move(terms)),
      players_(terms_.players),
      fee_(terms_.fee) {
  commands.Add(names::kDiceNumber, Access::kMember, [this](Request& r) { Roll(r); });
  commands.Add(names::kCut, Access::kMember, [this](Request& r) { Cut(r); });
  commands.Add(names::kGetInfo, Access::kMember, [this](Request& r) { SendInfo(*r.user); });
}

void Referee::Start(const std::shared_ptr<Room>& room) {
  if (!room_.expired()) return;
  room_ = room;
  room_name_ = room->name();
  wait_timer_ = server_.After(std::chrono::seconds(1), [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->WaitTick();
  });
}

void Referee::Later(std::function<void(Referee&)> fn) {
  server_.After(std::chrono::milliseconds(0), [weak = weak_from_this(), fn = std::move(fn)] {
    if (auto self = weak.lock()) fn(*self);
  });
}

// ---------------------------------------------------------------- filling

void Referee::WaitTick() {
  auto room = room_.lock();
  if (!room || room->removed || stage_ != Stage::kFilling) return;
  const auto now = TableHost::Clock::now();
  const int held = host_.DropStaleHolds(room_name_, now);
  if (held == 0 && room->members.empty()) {
    server_.RemoveRoom(*room);  // nobody holds a seat any more
    return;
  }
  ++waited_seconds_;
  // Alone: nobody else sits here or holds a seat on the way. The wait limit counts from the table's opening.
  const bool alone = held == 1 && room->members.size() == 1;
  if (alone && !terms_.tournament) {
    if (!terms_.IsPrivate() && waited_seconds_ >= settings_.wait_limit_seconds) return SendToComputer();
    if (terms_.IsPrivate() && waited_seconds_ >= settings_.private_wait_limit_seconds)
      return CloseUnplayed(kPrivateUnjoined);
  }
  pr::ParamObject count;
  // At a tournament's table the count is the seconds left until its start.
  const auto to_start = std::chrono::ceil<std::chrono::seconds>(terms_.starts - now).count();
  count.PutInt(names::key::kCount,
               terms_.tournament ? static_cast<std::int32_t>(std::max<std::int64_t>(1, to_start)) : waited_seconds_);
  ToAll(names::kWaitCounter, count);
  wait_timer_ = server_.After(std::chrono::seconds(1), [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->WaitTick();
  });
}

void Referee::OnUserJoined(GameServer&, Room& room, User& user) {
  if (room_.expired()) Start(room.shared_from_this());
  const auto turn_away = [this, &user](const char* why) {
    ToUser(user, names::kInfo, InfoRefusal(why));
    LeaveLater(user.weak_from_this());
  };
  switch (stage_) {
    case Stage::kFilling:
      if (user.member_id == 0 || !host_.Admit(room_name_, user.member_id))
        return turn_away(terms_.tournament ? "Join this tournament first."
                                           : "Choose this table with its player count and entry fee first.");
      return SeatMember(user);
    case Stage::kPlaying: {
      const int b = SeatOfMember(user.member_id);
      if (user.member_id == 0 || b < 0 || seats_[b].Forfeited()) return turn_away(kStarted);
      // Back after a lost connection: the seat is its own again; the board comes with "Info".
      seats_[b].user = user.weak_from_this();
      Variables steps;
      for (const char* name : var::kSteps) steps.push_back({name, pr::Value(0)});
      server_.SetUserVariables(user, std::move(steps));
      SendInfoToAll();
      ToUser(user, names::kTurnStatus,
             TurnStatusAnswer(seats_[turn_seat_].name, settings_.turn_seconds, counter_, step_ == TurnStep::kRoll));
      return;
    }
    case Stage::kOver: return turn_away(kOver);
  }
}

void Referee::SeatMember(User& user) {
  int b = SeatOfMember(user.member_id);
  for (int s = 0; b < 0 && s < players_; ++s)
    if (!seats_[BoardSeatOf(s, players_)].Taken()) b = BoardSeatOf(s, players_);
  if (b < 0) return;  // cannot happen: the desk holds no more seats than the table has
  MatchSeat& seat = seats_[b];
  seat.member = user.member_id;
  seat.name = user.name;
  const auto* nickname = user.GetVariable(var::kNickname);
  const auto* nickname_text = nickname ? std::get_if<std::string>(nickname) : nullptr;
  seat.nickname = nickname_text && !nickname_text->empty() ? *nickname_text : user.name;
  const auto* color = user.GetVariable(var::kColor);
  const auto* color_index = color ? std::get_if<std::int32_t>(color) : nullptr;
  seat.color_index = color_index ? *color_index : rules::ColorIndex(ColorOfBoardSeat(b)) + 1;
  seat.user = user.weak_from_this();
  SendInfoToAll();
  if (!terms_.tournament &&
      std::count_if(seats_.begin(), seats_.end(), [](const MatchSeat& s) { return s.Taken(); }) == players_)
    CollectFees();
}

void Referee::CollectFees() {
  std::vector<store::EscrowSeat> fees;
  for (int s = 0; s < players_; ++s) fees.push_back({seats_[BoardSeatOf(s, players_)].member, fee_});
  store::EscrowOpening opening;
  try {
    opening = store_.OpenEscrow(room_name_, fees, NowText());
  } catch (const std::exception& e) {
    LogLine("table " + room_name_ + ": the fees could not be collected: " + e.what());
  }
  if (opening.escrow_id) return StartMatch(*opening.escrow_id);
  if (opening.short_of_funds.empty()) {
    // The store failed: nobody paid, and the table cannot go on.
    stage_ = Stage::kOver;
    ToAll(names::kGameFail, {});
    host_.MatchOver(room_name_, Results({}));
    return RemoveRoomLater();
  }
  // Nobody paid; whoever could not is shown out, and the table waits for others.
  for (std::int64_t member : opening.short_of_funds) {
    const int b = SeatOfMember(member);
    if (b < 0) continue;
    if (auto user = seats_[b].user.lock()) {
      pr::ParamObject boot;
      boot.PutUtfString(names::key::kMessage, kCannotPay);
      ToUser(*user, names::kBootPlayer, boot);
      LeaveLater(user);
    }
    host_.Release(room_name_, member);
    seats_[b] = MatchSeat{};
  }
  SendInfoToAll();
}

void Referee::SendToComputer() {
  stage_ = Stage::kOver;
  host_.MatchOver(room_name_, Results({}));
  pr::ParamObject com;
  com.PutBool(names::key::kStatus, true);
  ToAll(names::kPlayCom, com);
  LogLine("table " + room_name_ + ": no opponent came, its member goes to a match against the computer");
  // The client leaves the room itself; a room it never leaves goes after the seat hold time.
  if (auto room = room_.lock()) room->options.remove_when_empty = true;
  server_.After(std::chrono::seconds(settings_.seat_hold_seconds), [weak = weak_from_this()] {
    if (auto self = weak.lock())
      if (auto room = self->room_.lock(); room && !room->removed) self->server_.RemoveRoom(*room);
  });
}

void Referee::CloseUnplayed(const std::string& message) {
  if (stage_ != Stage::kFilling) return;
  stage_ = Stage::kOver;
  if (wait_timer_) wait_timer_->cancel();
  host_.MatchOver(room_name_, Results({}));
  pr::ParamObject boot;
  boot.PutUtfString(names::key::kMessage, message);
  ToAll(names::kBootPlayer, boot);
  for (const MatchSeat& seat : seats_)
    if (seat.Taken()) LeaveLater(seat.user);
  if (auto room = room_.lock()) room->options.remove_when_empty = true;
  RemoveRoomLater();
}

void Referee::BeginTournamentMatch(const std::vector<Entrant>& entrants) {
  if (stage_ != Stage::kFilling) return;
  for (const Entrant& entrant : entrants) {
    if (SeatOfMember(entrant.member) >= 0) continue;
    for (int s = 0; s < players_; ++s) {
      MatchSeat& seat = seats_[BoardSeatOf(s, players_)];
      if (seat.Taken()) continue;
      // Away at the start: the seat is kept and its turns run out until the member comes.
      seat.member = entrant.member;
      seat.name = seat.nickname = entrant.name;
      seat.color_index = rules::ColorIndex(ColorOfBoardSeat(BoardSeatOf(s, players_))) + 1;
      break;
    }
  }
  StartMatch(std::nullopt);
  tournament_timer_ = server_.After(std::chrono::seconds(0), [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->TournamentTick();
  });
}

void Referee::TournamentTick() {
  if (stage_ != Stage::kPlaying) return;
  const auto left = std::chrono::ceil<std::chrono::seconds>(terms_.ends - TableHost::Clock::now()).count();
  pr::ParamObject time;
  time.PutInt(names::key::kTime, static_cast<std::int32_t>(std::max<std::int64_t>(0, left)));
  ToAll(names::kTournamentTimer, time);
  if (left <= 0) return Finish();  // the time is up: the points as they stand decide
  tournament_timer_ = server_.After(std::chrono::seconds(1), [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->TournamentTick();
  });
}

void Referee::StartMatch(std::optional<std::int64_t> escrow_id) {
  escrow_id_ = escrow_id;
  stage_ = Stage::kPlaying;
  host_.StartPlaying(room_name_);
  if (wait_timer_) wait_timer_->cancel();
  pr::ParamObject boot;
  boot.PutDouble(names::key::kAmount, fee_);
  ToAll(names::kCollectBoot, boot);
  pr::ParamObject count;
  count.PutInt(names::key::kCount, 0);
  ToAll(names::kWaitCounter, count);
  std::vector<rules::Color> colors;
  for (int s = 0; s < players_; ++s) colors.push_back(ColorOfBoardSeat(BoardSeatOf(s, players_)));
  match_.emplace(rules::Match::WithRandomFirst(*rules::SeatList::Of(colors), random_, rules::kOnlineCaptureRule));
  recent_boards_.assign(1, match_->board());
  for (MatchSeat& seat : seats_) {
    auto user = seat.user.lock();
    if (!user) continue;
    Variables steps;
    for (const char* name : var::kSteps) steps.push_back({name, pr::Value(0)});
    server_.SetUserVariables(*user, std::move(steps));
  }
  LogLine("table " + room_name_ + ": match started" + (escrow_id ? ", escrow " + std::to_string(*escrow_id) : ""));
  SendInfoToAll();
  StartTurn();
}

// ---------------------------------------------------------------- turns

void Referee::StartTurn() {
  if (stage_ != Stage::kPlaying) return;
  if (match_->phase() == rules::Phase::kOver || SeatsInPlay(*match_, ForfeitOrders()) <= 1) return Finish();
  while (seats_[TurnBoardSeat()].Forfeited()) match_->TimeOut();  // a seat put out is passed over
  turn_seat_ = TurnBoardSeat();
  step_ = TurnStep::kRoll;
  counter_ = 0;
  last_move_.reset();
  const std::uint64_t turn = ++turn_;
  ToAll(names::kTurnStatus, TurnStatusAnswer(seats_[turn_seat_].name, settings_.turn_seconds, 0, true));
  if (turn_timer_) turn_timer_->cancel();
  turn_timer_ = server_.After(std::chrono::seconds(1), [weak = weak_from_this(), turn] {
    if (auto self = weak.lock()) self->TurnTick(turn);
  });
}

void Referee::TurnTick(std::uint64_t turn) {
  if (turn != turn_ || stage_ != Stage::kPlaying) return;
  if (++counter_ >= settings_.turn_seconds) {
    // After a move the clock only bounds the wait for the mover's end of turn: that is no miss.
    if (step_ == TurnStep::kEnd) return StartTurn();
    return MissTurn();
  }
  ToAll(names::kTurnStatus,
        TurnStatusAnswer(seats_[turn_seat_].name, settings_.turn_seconds, counter_, step_ == TurnStep::kRoll));
  turn_timer_ = server_.After(std::chrono::seconds(1), [weak = weak_from_this(), turn] {
    if (auto self = weak.lock()) self->TurnTick(turn);
  });
}

void Referee::MissTurn() {
  MatchSeat& seat = seats_[turn_seat_];
  const bool kicked = ++seat.misses >= settings_.miss_limit;
  ToAll(names::kTurnMiss, TurnMissAnswer(seat.name, seat.misses, kicked));
  if (kicked) return PutOut(turn_seat_);
  match_->TimeOut();
  StartTurn();
}

void Referee::Roll(Request& r) {
  if (stage_ != Stage::kPlaying || step_ != TurnStep::kRoll || !IsTurnMember(*r.user)) return SendInfo(*r.user);
  const rules::Color color = ColorOfBoardSeat(turn_seat_);
  const rules::BoardState before = match_->board();
  const auto number = match_->DrawRoll(random_);
  const auto outcome = number ? match_->PlayRoll() : std::nullopt;
  if (!outcome) return SendInfo(*r.user);  // the rules refused: cannot happen while the turn waits for the roll
  // How far each token moves with this roll (a token leaving the yard moves onto its start square);
  // 0 for a token that cannot play it.
  Variables steps;
  for (int t = 0; t < rules::kTokensPerSeat; ++t) {
    const int from = before.At(color, t);
    const int n = outcome->legal.Contains(t) ? rules::Destination(from, *number) - from : 0;
    steps.push_back({var::kSteps[t], pr::Value(n)});
  }
  server_.SetUserVariables(*r.user, std::move(steps));
  ToAll(names::kDiceNumber, DiceAnswer(r.user->name, *number, outcome->legal));
  step_ = outcome->legal.Empty() ? TurnStep::kEnd : TurnStep::kChoose;
}

bool Referee::AcceptUserVariables(GameServer&, Room&, User& user, const Variables& variables) {
  if (HasStepVariable(variables)) {
    SendInfo(user);  // the step counts are the server's
    return false;
  }
  const bool choice = HasAny(variables, {var::kToken, var::kUser});
  const bool report = HasAny(variables, {var::kCount, var::kUserToken, var::kTokenValue});
  const bool end = HasAny(variables, {var::kTurnOver, var::kTurnOverPlayer});
  // Only a member still in this match is judged. Before the match and after it, and from a member who
  // finished (free to sit at another table meanwhile) once its last turn is over, nothing written is read
  // by this match.
  const int b = SeatOfUser(user);
  if (stage_ != Stage::kPlaying || b < 0) return true;
  if (match_->rank(MatchSeatOf(b, players_)) != 0 && b != turn_seat_) return true;
  if (choice && !Choose(user, variables)) {
    SendInfo(user);
    return false;
  }
  if (report && !CheckReport(variables)) {
    SendInfo(user);
    return false;
  }
  // An end of turn that comes too late (the clock already passed the turn on) or from another member
  // changes nothing and is not passed on.
  return !end || EndTurn(user, variables);
}

bool Referee::Choose(User& user, const Variables& variables) {
  const auto* token = Get<std::int32_t>(variables, var::kToken);
  const auto* mover = Get<std::string>(variables, var::kUser);
  if (!token || !mover || *mover != user.name || step_ != TurnStep::kChoose || !IsTurnMember(user)) return false;
  const auto outcome = match_->Choose(*token);
  if (!outcome) return false;  // not a token the roll can move
  last_move_ = outcome->move;
  recent_boards_.push_front(match_->board());
  if (recent_boards_.size() > kRecentBoards) recent_boards_.pop_back();
  step_ = TurnStep::kEnd;
  if (outcome->move.seat_finished) host_.Release(room_name_, seats_[turn_seat_].member);  // may play elsewhere
  if (outcome->next == rules::NextTurn::kMatchOver) Later([](Referee& self) { self.Finish(); });
  return true;
}

bool Referee::CheckReport(const Variables& variables) const {
  const auto* place = Get<std::int32_t>(variables, var::kCount);
  const auto* owner = Get<std::string>(variables, var::kUserToken);
  const auto* token = Get<std::int32_t>(variables, var::kTokenValue);
  if (!place || !owner || !token || *token < 0 || *token >= rules::kTokensPerSeat) return false;
  for (int b = 0; b < kBoardSeats; ++b) {
    if (!seats_[b].Taken() || seats_[b].name != *owner) continue;
    return std::any_of(recent_boards_.begin(), recent_boards_.end(), [&](const rules::BoardState& board) {
      return board.At(ColorOfBoardSeat(b), *token) == *place;
    });
  }
  return false;
}

bool Referee::EndTurn(User& user, const Variables& variables) {
  const auto* over = Get<bool>(variables, var::kTurnOver);
  const auto* player = Get<std::string>(variables, var::kTurnOverPlayer);
  if (!over || !*over || !player || *player != user.name || step_ != TurnStep::kEnd || !IsTurnMember(user))
    return false;
  // The rules decide what follows: the same member rolls again after a six or a token home, else the next.
  Later([turn = turn_](Referee& self) {
    if (self.turn_ == turn) self.StartTurn();
  });
  return true;
}

void Referee::Cut(Request& r) {
  const auto index = r.params.TryGetInt(names::key::kOtherTokenIndex);
  const std::string& owner = r.params.GetUtfString(names::key::kOtherPlayerName);
  const int owner_seat = [&] {
    for (int b = 0; b < kBoardSeats; ++b)
      if (seats_[b].Taken() && seats_[b].name == owner) return b;
    return -1;
  }();
  const bool shown = stage_ == Stage::kPlaying && step_ == TurnStep::kEnd && IsTurnMember(*r.user) && last_move_ &&
                     index && owner_seat >= 0 && [&] {
                       for (const rules::Capture& c : last_move_->Captured())
                         if (c.color == ColorOfBoardSeat(owner_seat) && c.token == *index) return true;
                       return false;
                     }();
  if (!shown) return SendInfo(*r.user);
  StartTurn();  // a capture gives the capturer another roll
}

// ---------------------------------------------------------------- leaving and the end

void Referee::OnUserLeft(GameServer&, Room&, User& user) {
  const int b = SeatOfUser(user);
  if (b < 0) return;
  switch (stage_) {
    case Stage::kFilling:
      host_.Release(room_name_, seats_[b].member);
      seats_[b] = MatchSeat{};
      return SendInfoToAll();
    case Stage::kPlaying: {
      seats_[b].user.reset();
      // Leaving the room forfeits; a lost connection or a logout keeps the seat, which misses its turns.
      if (!user.properties.GetBool(ludo_ext::kLoggingOutProperty) && match_->rank(MatchSeatOf(b, players_)) == 0)
        PutOut(b);
      return;
    }
    case Stage::kOver: return;
  }
}

void Referee::PutOut(int b) {
  MatchSeat& seat = seats_[b];
  if (seat.Forfeited()) return;
  seat.forfeit_order = ++forfeits_;
  host_.Release(room_name_, seat.member);
  LogLine("table " + room_name_ + ": " + seat.name + " is out of the match");
  LeaveLater(seat.user);
  seat.user.reset();
  SendInfoToAll();
  if (b == turn_seat_) {
    if (step_ != TurnStep::kEnd) match_->TimeOut();
    StartTurn();
  } else if (SeatsInPlay(*match_, ForfeitOrders()) <= 1) {
    Finish();
  }
}

void Referee::Finish() {
  if (stage_ != Stage::kPlaying) return;
  stage_ = Stage::kOver;
  ++turn_;
  if (turn_timer_) turn_timer_->cancel();
  if (tournament_timer_) tournament_timer_->cancel();
  const auto places = Standings(*match_, ForfeitOrders());
  if (terms_.tournament) SendInfoToAll();  // the final points
  ToAll(names::kWinner, WinnerAnswer(seats_, players_, places));
  if (escrow_id_) Settle();
  host_.MatchOver(room_name_, Results(places));
  if (auto room = room_.lock()) room->options.remove_when_empty = true;  // it goes with its last member
  RemoveRoomLater();
}

void Referee::LeaveLater(std::weak_ptr<User> user) {
  Later([user = std::move(user)](Referee& self) {
    auto room = self.room_.lock();
    if (auto u = user.lock(); u && room && u->InRoom(*room)) self.server_.LeaveRoom(*u, *room);
  });
}

void Referee::RemoveRoomLater() {
  Later([](Referee& self) {
    if (auto room = self.room_.lock(); room && !room->removed && room->members.empty()) self.server_.RemoveRoom(*room);
  });
}

void Referee::Settle() {
  const auto places = Standings(*match_, ForfeitOrders());
  std::int64_t winner = 0;
  for (int s = 0; s < players_; ++s)
    if (places[s] == 1) winner = seats_[BoardSeatOf(s, players_)].member;
  const std::int32_t pool = fee_ * players_;
  const std::int32_t prize = pool - settings_.Commission(pool);
  bool paid = false;
  try {
    paid = store_.SettleEscrow(*escrow_id_, {{winner, prize}}, winner, NowText());
  } catch (const std::exception& e) {
    LogLine("table " + room_name_ + ": the prize could not be paid: " + e.what());
  }
  if (paid) {
    LogLine("table " + room_name_ + ": prize " + std::to_string(prize) + " paid from escrow " +
            std::to_string(*escrow_id_));
    return;
  }
  ToAll(names::kWinnerFail, {});
  try {
    if (!store_.RefundEscrow(*escrow_id_, NowText()))
      LogLine("table " + room_name_ + ": escrow " + std::to_string(*escrow_id_) + " was not open to refund");
  } catch (const std::exception& e) {
    // It stays open; the next start of the server refunds it.
    LogLine("table " + room_name_ + ": the refund failed: " + e.what());
  }
}

// ---------------------------------------------------------------- helpers

int Referee::SeatOfMember(std::int64_t member) const {
  for (int b = 0; b < kBoardSeats; ++b)
    if (member != 0 && seats_[b].member == member) return b;
  return -1;
}

int Referee::SeatOfUser(const User& user) const {
  for (int b = 0; b < kBoardSeats; ++b)
    if (seats_[b].Taken() && seats_[b].user.lock().get() == &user) return b;
  return -1;
}

int Referee::TurnBoardSeat() const { return BoardSeatOf(match_->turn_seat(), players_); }

bool Referee::IsTurnMember(const User& user) const {
  return stage_ == Stage::kPlaying && SeatOfUser(user) == turn_seat_;
}

std::array<int, rules::kMaxSeats> Referee::ForfeitOrders() const {
  std::array<int, rules::kMaxSeats> orders{};
  for (int s = 0; s < players_; ++s) orders[s] = seats_[BoardSeatOf(s, players_)].forfeit_order;
  return orders;
}

std::vector<SeatResult> Referee::Results(const std::array<int, rules::kMaxSeats>& places) const {
  const auto points = Points();
  std::vector<SeatResult> results;
  for (int s = 0; s < players_; ++s) {
    const int b = BoardSeatOf(s, players_);
    if (seats_[b].Taken()) results.push_back({seats_[b].member, places[s], points[b]});
  }
  return results;
}

std::array<std::int32_t, kBoardSeats> Referee::Points() const {
  std::array<std::int32_t, kBoardSeats> points{};
  if (!terms_.tournament || !match_) return points;
  for (int s = 0; s < players_; ++s) {
    const int b = BoardSeatOf(s, players_);
    points[b] = TournamentPoints(match_->board(), ColorOfBoardSeat(b), match_->rank(s), players_);
  }
  return points;
}

pr::ParamObject Referee::InfoNow() const {
  return InfoAnswer(seats_, players_, match_ ? match_->board() : rules::BoardState{},
                    TableLabels{terms_.private_code, terms_.tournament, Points()});
}

void Referee::SendInfo(User& user) { ToUser(user, names::kInfo, InfoNow()); }

void Referee::SendInfoToAll() { ToAll(names::kInfo, InfoNow()); }

void Referee::ToAll(const std::string& command, const pr::ParamObject& params) {
  if (auto room = room_.lock()) server_.SendToRoom(*room, command, params);
}

void Referee::ToUser(User& user, const std::string& command, const pr::ParamObject& params) {
  server_.SendResponse(user, command, params, room_.lock().get());
}

}  // namespace ludo::server::match
