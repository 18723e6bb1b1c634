// The bot's side of the match protocol: the table request, the turns, the moves and their reports, the end.
#include "tools/ludo-bot/match_bot.h"

#include <nlohmann/json.hpp>

#include "protocol/match_names.h"
#include "rules/computer_player.h"

namespace ludo::bot {

namespace pr = protocol;
namespace m = protocol::match;

namespace {
// Plays whole matches by reacting to server messages: OnMessage routes each one to a handler,
// which updates the copy in mirror_ and answers through link_. A bot's turn goes from kWaiting
// through kToRoll, kRolling and kToMove back to kWaiting, and Roll and Move check turn_ again when
// they fire, because the turn may have passed during the pause. room_ ties traffic to the current
// table, and LeaveTable clears it before the next table is asked for. Start has to come first,
// since the handlers compare against the name and user id it stores.
constexpr double kVersion = 1.0;

// The seats of an "Info": its non-empty names in the server's order with their colours (the "seatIndex" of a
// seat is its colour's number), and every token where its "tokenData" places it.
std::pair<std::vector<MirrorSeat>, rules::BoardState> SeatsOf(const pr::ParamObject& info) {
  const auto& names = info.GetUtfStringArray(m::key::kUserName);
  const auto& seat_index = info.GetIntArray(m::key::kSeatIndex);
  const auto& tokens = info.GetUtfStringArray(m::key::kTokenData);
  std::vector<MirrorSeat> seats;
  rules::BoardState board;
  // The three arrays run in parallel, so a skipped empty name still uses up its index. Names "A",
  // "", "B" with seat indexes 0, 1, 2 give two seats, A with colour 0 and B with colour 2.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) continue;
    // A seat index array that is too short falls back to the position in the list; a colour out of
    // range drops the seat.
    const int colour = i < seat_index.size() ? seat_index[i] : static_cast<int>(i);
    if (colour < 0 || colour >= rules::kColorCount) continue;
    seats.push_back({names[i], rules::ColorAt(colour)});
    if (i >= tokens.size()) continue;
    // With exceptions turned off, malformed text gives a discarded value, which is not an array:
    // the seat stays, but none of its tokens are placed.
    const auto list = nlohmann::json::parse(tokens[i], nullptr, false);
    if (!list.is_array()) continue;
    for (const auto& t : list) {
      if (!t.is_object()) continue;
      const int token = t.value(m::key::kTokenId, -1), place = t.value(m::key::kTokenPlace, -1);
      if (token >= 0 && token < rules::kTokensPerSeat && place >= rules::kYardIndex && place <= rules::kHomeIndex)
        board.Set(rules::ColorAt(colour), token, place);
    }
  }
  return {std::move(seats), board};
}

rules::TokenSet TokenSetOf(const std::vector<std::int32_t>& tokens) {
  rules::TokenSet set;
  for (const int t : tokens)
    if (t >= 0 && t < rules::kTokensPerSeat) set.Add(t);
  return set;
}

// The tokens both the server and the copy let play; the server's alone when the copy disagrees.
rules::TokenSet Both(rules::TokenSet server, std::optional<rules::TokenSet> copy) {
  // Without a copy there is nothing to compare. Otherwise server {0, 2} and copy {2, 3} give {2},
  // while server {0} and copy {3} share nothing and give the server's {0}.
  if (!copy) return server;
  rules::TokenSet both;
  for (int t = 0; t < rules::kTokensPerSeat; ++t)
    if (server.Contains(t) && copy->Contains(t)) both.Add(t);
  return both.Empty() ? server : both;
}
}  // namespace

MatchBot::MatchBot(BotLink& link, BotObserver& observer, BotOptions options, rules::RandomSource& random)
    : link_(link), observer_(observer), options_(std::move(options)), random_(random) {}

void MatchBot::Start(std::string name, std::int32_t user_id) {
  name_ = std::move(name);
  user_id_ = user_id;
  SetVariables({{m::var::kColor, pr::Value(std::int32_t{options_.color})},
                {m::var::kNickname, pr::Value(options_.nickname.empty() ? name_ : options_.nickname)},
                {m::var::kProfile, pr::Value(std::string())}});
  AskForTable();
}

void MatchBot::AskForTable() {
  pr::ParamObject p;
  p.PutInt(m::key::kTotalPlayer, options_.players);
  p.PutDouble(m::key::kEntryFee, options_.fee);
  p.PutBool(m::key::kIsPrivate, false);
  p.PutDouble(m::key::kVersion, kVersion);
  link_.Send(pr::ExtensionRequest{m::kJoinTable, pr::kNoRoom, std::move(p)});
}

void MatchBot::OnMessage(const pr::Message& message) {
  if (const auto* r = std::get_if<pr::ExtensionResponse>(&message)) return OnResponse(*r);
  if (const auto* u = std::get_if<pr::UserVariablesUpdate>(&message)) return OnVariables(*u);
  if (const auto* joined = std::get_if<pr::JoinRoomOk>(&message)) {
    room_ = joined->room.id;
    members_.clear();
    for (const auto& member : joined->room.members) members_[member.user.id] = member.user.name;
    return;
  }
  if (const auto* entered = std::get_if<pr::UserEnteredRoom>(&message)) {
    if (entered->room == room_) members_[entered->member.user.id] = entered->member.user.name;
    return;
  }
  if (const auto* refused = std::get_if<pr::JoinRoomError>(&message)) {
    // Cleared before LeaveTable, which would otherwise send a LeaveRoom for a room the bot did not
    // enter.
    room_ = pr::kNoRoom;
    return LeaveTable("JoinRoom: " + refused->message);
  }
}

void MatchBot::OnResponse(const pr::ExtensionResponse& r) {
  const std::string& c = r.command;
  // Handled ahead of the room check because a table is asked for outside any room, when room_ is
  // normally kNoRoom and the check would drop the answer.
  if (c == m::kJoinTable) return OnJoinTable(r.params);
  if (r.room != room_ || room_ == pr::kNoRoom) return;  // a late word of a table already left
  if (c == m::kInfo) return OnInfo(r.params);
  if (c == m::kTurnStatus) return OnTurnStatus(r.params);
  if (c == m::kDiceNumber) return OnDiceNumber(r.params);
  if (c == m::kTurnMiss) return OnTurnMiss(r.params);
  if (c == m::kWinner) return OnWinner(r.params);
  // The text starts with the command, so LeaveTable has something to report even when the server
  // gives no message.
  if (c == m::kGameFail || c == m::kWinnerFail || c == m::kBootPlayer)
    return LeaveTable(
        c + (r.params.GetUtfString(m::key::kMessage).empty() ? "" : ": " + r.params.GetUtfString(m::key::kMessage)));
}

void MatchBot::OnJoinTable(const pr::ParamObject& answer) {
  const std::string& room = answer.GetUtfString(m::key::kGameName);
  // An accepted answer without a room name counts as refused, since there is nothing to join.
  if (!answer.GetBool(m::key::kStatus) || room.empty()) {
    observer_.Trouble("JoinTable: " + answer.GetUtfString(m::key::kMessage));
    // A refused table is asked for again a little later (the balance or the offer may change).
    return link_.Wait(std::chrono::seconds(5), [this] { AskForTable(); });
  }
  // room_ is not set here but when JoinRoomOk arrives; until then OnResponse drops the table's
  // messages.
  link_.Send(pr::JoinRoom{room, "", pr::kNoRoom, false});
}

void MatchBot::OnInfo(const pr::ParamObject& info) {
  // Only an explicit false status is a refusal; an "Info" without the key is taken as good.
  if (info.ContainsKey(m::key::kStatus) && !info.GetBool(m::key::kStatus))
    return observer_.Trouble("Info: " + info.GetUtfString(m::key::kMessage));
  awaiting_info_ = false;
  auto [seats, board] = SeatsOf(info);
  mirror_.Seat(std::move(seats), board);
}

void MatchBot::OnTurnStatus(const pr::ParamObject& status) {
  const bool mine = status.GetUtfString(m::key::kUserName) == name_;
  // Another player's status also cancels a paced Roll or Move of this bot, as both do nothing once
  // turn_ is kWaiting.
  if (!mine) {
    turn_ = Turn::kWaiting;
    return;
  }
  // The clock ticks every second; one roll per offer of the dice.
  if (!status.GetBool(m::key::kDiceActive) || turn_ != Turn::kWaiting) return;
  // Set before Paced, because kFlat runs Roll at once and Roll requires kToRoll.
  turn_ = Turn::kToRoll;
  Paced([this] { Roll(); });
}

void MatchBot::Roll() {
  if (turn_ != Turn::kToRoll) return;
  turn_ = Turn::kRolling;
  observer_.RollSent();
  SendRequest(m::kDiceNumber);
}

void MatchBot::OnDiceNumber(const pr::ParamObject& roll) {
  const std::string& roller = roll.GetUtfString(m::key::kUserName);
  const int number = roll.GetInt(m::key::kDiceNum);
  const rules::TokenSet playable = TokenSetOf(roll.GetIntArray(m::key::kPlayableToken));
  const bool can_play = roll.GetBool(m::key::kCanPlay) && !playable.Empty();
  // Every player's roll goes to the copy, not just the bot's own, so that the later move can be
  // played on it.
  const auto copy = mirror_.Rolled(roller, number);
  // The bot does not wait for the fresh "Info": it goes on with this roll, using the server's
  // playable tokens.
  if (!copy || *copy != playable) Resync();
  if (roller != name_) return;
  if (turn_ == Turn::kRolling) observer_.RollAnswered();
  if (!can_play) {
    // Back to kWaiting, so that the next offer of the dice can start a roll.
    turn_ = Turn::kWaiting;
    return EndTurn();
  }
  const MirrorSeat* mine = mirror_.SeatOf(name_);
  // Not empty here: can_play requires a playable token, and Both falls back to the server's set.
  // That makes Nth(0) usable when the copy has no seat for the bot.
  const rules::TokenSet options = Both(playable, copy);
  const int token =
      mine ? rules::ChooseStrongToken(mirror_.board(), mine->color, number, options, random_, rules::kOnlineCaptureRule)
           : options.Nth(0);
  turn_ = Turn::kToMove;
  Paced([this, token] { Move(token); });
}

void MatchBot::Move(int token) {
  if (turn_ != Turn::kToMove) return;
  turn_ = Turn::kWaiting;
  // Both variables travel in one update because OnVariables, the receiving side in another bot,
  // ignores an update that lacks either.
  SetVariables({{m::var::kToken, pr::Value(std::int32_t{token})}, {m::var::kUser, pr::Value(name_)}});
  const auto outcome = mirror_.Moved(name_, token);
  if (!outcome) {
    // The copy cannot make the move the server offered: the turn ends as for an unplayable roll.
    Resync();
    return EndTurn();
  }
  // Comes after mirror_.Moved, since ReportPosition reads the token's new place from the copy.
  ReportPosition(outcome->move.color, token);
  const auto captured = outcome->move.Captured();
  // Without a capture the bot ends its turn itself; with one it sends the cut request instead,
  // naming the first captured token.
  if (captured.empty()) return EndTurn();
  const MirrorSeat* owner = mirror_.SeatOf(captured.front().color);
  pr::ParamObject cut;
  cut.PutInt(m::key::kOtherTokenIndex, captured.front().token);
  cut.PutUtfString(m::key::kOtherPlayerName, owner ? owner->name : "");
  SendRequest(m::kCut, std::move(cut));
}

void MatchBot::EndTurn() {
  SetVariables({{m::var::kTurnOver, pr::Value(true)}, {m::var::kTurnOverPlayer, pr::Value(name_)}});
}

void MatchBot::OnVariables(const pr::UserVariablesUpdate& update) {
  // The bot's own moves were already played on the copy in Move; playing them again here would
  // advance the token twice.
  if (update.user == user_id_) return;
  const pr::Value* mover = nullptr;
  const pr::Value* token = nullptr;
  for (const auto& v : update.variables) {
    if (v.name == m::var::kUser) mover = &v.value;
    if (v.name == m::var::kToken) token = &v.value;
  }
  // Position reports and turn ends also arrive as user variables; lacking the mover and token
  // pair, they stop here.
  if (!mover || !token) return;
  const auto* mover_name = std::get_if<std::string>(mover);
  const auto* number = std::get_if<std::int32_t>(token);
  // Nobody moves another's token: the move counts only when announced by its own user.
  const auto member = members_.find(update.user);
  if (!mover_name || !number || member == members_.end() || member->second != *mover_name || *mover_name == name_)
    return;
  const auto outcome = mirror_.Moved(*mover_name, *number);
  if (!outcome) return Resync();
  // Every client reports every move it shows, on its own user; the owner of a captured token reports it home.
  ReportPosition(outcome->move.color, *number);
  const MirrorSeat* mine = mirror_.SeatOf(name_);
  for (const auto& c : outcome->move.Captured())
    if (mine && c.color == mine->color)
      SetVariables({{m::var::kCount, pr::Value(std::int32_t{0})},
                    {m::var::kUserToken, pr::Value(name_)},
                    {m::var::kTokenValue, pr::Value(std::int32_t{c.token})}});
}

void MatchBot::ReportPosition(rules::Color color, int token) {
  const MirrorSeat* owner = mirror_.SeatOf(color);
  SetVariables({{m::var::kCount, pr::Value(std::int32_t{mirror_.board().At(color, token)})},
                {m::var::kUserToken, pr::Value(owner ? owner->name : std::string())},
                {m::var::kTokenValue, pr::Value(std::int32_t{token})}});
}

void MatchBot::OnTurnMiss(const pr::ParamObject& miss) {
  const std::string& who = miss.GetUtfString(m::key::kUserName);
  mirror_.Missed(who);
  if (who != name_) return;
  // Drops a roll or move still waiting for its pause, so it cannot be sent after the turn was
  // lost.
  turn_ = Turn::kWaiting;
  if (miss.GetBool(m::key::kKickUser))
    LeaveTable("kicked after " + std::to_string(miss.GetInt(m::key::kMissCount)) + " missed turns");
}

void MatchBot::OnWinner(const pr::ParamObject& result) {
  const auto& names = result.GetUtfStringArray(m::key::kWinnerName);
  const auto& places = result.GetIntArray(m::key::kWinnerCount);
  bool won = false;
  // Names and places pair up by index, up to the shorter list: names "A", "B" with places 2, 1
  // make B the winner.
  for (std::size_t i = 0; i < names.size() && i < places.size(); ++i)
    won = won || (names[i] == name_ && places[i] == 1);
  // Counted before LeaveTable, whose Done check reads it: with matches set to 1, this step to 1
  // stops the next table request.
  ++matches_played_;
  observer_.MatchEnded(won);
  LeaveTable("");
}

void MatchBot::LeaveTable(const std::string& trouble) {
  if (!trouble.empty()) observer_.Trouble(trouble);
  // Sent while room_ still holds the id; clearing it afterwards makes OnResponse drop late
  // messages of this table.
  if (room_ != pr::kNoRoom) link_.Send(pr::LeaveRoom{room_});
  room_ = pr::kNoRoom;
  members_.clear();
  turn_ = Turn::kWaiting;
  if (!Done()) Paced([this] { AskForTable(); });
}

void MatchBot::Resync() {
  // One request at a time: further disagreements are ignored until OnInfo accepts an answer and
  // clears the flag.
  if (awaiting_info_) return;
  awaiting_info_ = true;
  observer_.Resynced();
  SendRequest(m::kGetInfo);
}

void MatchBot::SetVariables(std::vector<pr::UserVariable> variables) {
  link_.Send(pr::SetUserVariables{user_id_, std::move(variables)});
}

void MatchBot::SendRequest(const char* command, pr::ParamObject params) {
  link_.Send(pr::ExtensionRequest{command, room_, std::move(params)});
}

void MatchBot::Paced(std::function<void()> act) {
  // Runs inside the caller, so callers must set turn_ first. The paced branch waits 800 to 1200
  // ms, and a later Wait replaces a pending one.
  if (options_.pace == Pace::kFlat) return act();
  // About a second, spread a little so that the bots of a table do not act in step.
  link_.Wait(std::chrono::milliseconds(800 + random_.UniformBelow(401)), std::move(act));
}

}  // namespace ludo::bot
