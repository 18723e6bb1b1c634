// The bot's reactions to the match commands, as the client's match screen makes them.
#include "tests/integration/match/match_bot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <thread>

#include "protocol/match_names.h"

namespace ludo::testing {

namespace names = protocol::match;
namespace key = protocol::match::key;
namespace var = protocol::match::var;
using gameclient::EventKind;

// The bot plays each turn as a small state machine driven by the server's messages. Step drains
// the client's events and passes responses to OnResponse, which rolls, picks a token and asks for
// the board. OnInfo then compares the boards before and after the move, as read by PositionsOf, to
// see whether a rival's token was sent back to 0. `plan_` records how far the turn has come, so
// the same Info answer is handled differently at each stage. PlayUntil steps several bots in one
// thread until a condition holds.
Positions PositionsOf(const protocol::ParamObject& info) {
  Positions positions;
  const auto& users = info.GetUtfStringArray(key::kUserName);
  const auto& tokens = info.GetUtfStringArray(key::kTokenData);
  for (std::size_t i = 0; i < users.size() && i < tokens.size(); ++i) {
    // An empty name is a seat without a player, so its token text is not parsed.
    if (users[i].empty()) continue;
    std::array<int, 4> places{};
    for (const auto& item : nlohmann::json::parse(tokens[i]))
      places.at(item.at(key::kTokenId).get<int>()) = item.at(key::kTokenPlace).get<int>();
    positions[users[i]] = places;
  }
  return positions;
}

protocol::ParamObject MatchBot::JoinTable(int players, double fee, bool create_private) {
  protocol::ParamObject p;
  p.PutInt(key::kTotalPlayer, players);
  p.PutDouble(key::kEntryFee, fee);
  p.PutBool(key::kIsPrivate, create_private);
  p.PutDouble(key::kVersion, 1.0);
  return Call(names::kJoinTable, p);
}

// Without an answer the caller gets an empty object, so a timeout shows up as missing keys.
protocol::ParamObject MatchBot::Call(const std::string& command, const protocol::ParamObject& params) {
  auto answer = client_->Call(command, params);
  return answer ? answer->params : protocol::ParamObject{};
}

// Polls in turn for a refusal and for the join, for up to 20 seconds. `room_id_` is set only on
// success, and Send addresses its requests to that room, so join before playing.
bool MatchBot::JoinRoom(const std::string& room) {
  (*client_)->JoinRoom(room);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (client_->WaitFor(EventKind::kRoomJoinError, {}, std::chrono::milliseconds(0))) return false;
    if (auto joined = client_->WaitFor(EventKind::kRoomJoin, {}, std::chrono::milliseconds(1))) {
      room_id_ = joined->room->id;
      return true;
    }
  }
  return false;
}

void MatchBot::Send(const std::string& command, const protocol::ParamObject& params) {
  (*client_)->SendExtensionRequest(command, params, room_id_);
}

void MatchBot::SetVariables(std::vector<protocol::UserVariable> variables) { (*client_)->SetUserVariables(variables); }

void MatchBot::Step() {
  // Exits count only for this bot itself, and variable changes only for the others, so the bot
  // does not record its own moves.
  for (auto& e : client_->TakeAll()) {
    if (e.kind == EventKind::kExtensionResponse) OnResponse(e.text, e.params);
    else if (e.kind == EventKind::kUserExitRoom && e.user && e.user->is_me) left_room = true;
    else if (e.kind == EventKind::kUserVariablesUpdate && e.user && !e.user->is_me)
      variable_updates.emplace_back(e.user->name, e.changed_variables);
  }
}

void MatchBot::OnResponse(const std::string& command, const protocol::ParamObject& p) {
  const bool mine = p.GetUtfString(key::kUserName) == name_;
  if (command == names::kInfo) return OnInfo(p);
  // Noted for every player's turn, before the check for the bot's own.
  if (command == names::kTurnStatus) {
    turns_began_ = true;
    longest_turn = std::max(longest_turn, p.GetDouble(key::kCounter));
  }
  // Requiring an idle plan means that a repeated turn status during the same turn does not send a
  // second roll.
  if (command == names::kTurnStatus && mine && p.GetBool(key::kDiceActive) && plays && plan_ == Plan::kIdle) {
    plan_ = Plan::kRolled;
    return Send(names::kDiceNumber);
  }
  if (command == names::kDiceNumber && mine && plan_ == Plan::kRolled) {
    ++rolls;
    const auto& playable = p.GetIntArray(key::kPlayableToken);
    // With no token to move, the turn is handed over at once, and the plan goes back to idle so
    // that the next turn can roll.
    if (!p.GetBool(key::kCanPlay) || playable.empty()) {
      plan_ = Plan::kIdle;
      return SetVariables({{var::kTurnOver, true}, {var::kTurnOverPlayer, name_}});
    }
    // The roll count rotates the choice among the playable tokens: on the third roll with tokens 0
    // and 2, 3 % 2 = 1 picks token 2.
    token_ = playable[static_cast<std::size_t>(rolls) % playable.size()];
    plan_ = Plan::kBeforeMove;
    return Send(names::kGetInfo);
  }
  if (command == names::kTurnMiss) turn_misses.push_back(p.GetUtfString(key::kUserName));
  // A missed turn drops whatever stage the bot was in; otherwise a stale plan would block its next
  // roll.
  if (command == names::kTurnMiss && mine) {
    misses = p.GetInt(key::kMissCount);
    kicked = p.GetBool(key::kKickUser);
    plan_ = Plan::kIdle;
  }
  if (command == names::kWinner) winner = p;
  if (command == names::kCollectBoot) collected = true;
  if (command == names::kWinnerFail) winner_fail = true;
  if (command == names::kBootPlayer) boot_message = p.GetUtfString(key::kMessage);
  if (command == names::kPlayCom && p.GetBool(key::kStatus)) play_com = true;
  if (command == names::kTournamentTimer) tournament_times.push_back(p.GetInt(key::kTime));
}

void MatchBot::OnInfo(const protocol::ParamObject& p) {
  ++infos;
  // A refused board is recorded but leaves `last_info` and the plan as they were. A board without
  // a status key counts as accepted.
  if (p.ContainsKey(key::kStatus) && !p.GetBool(key::kStatus)) {
    refusals.push_back(p.GetUtfString(key::kMessage));
    return;
  }
  last_info = p;
  switch (plan_) {
    case Plan::kIdle:
      // Boards that arrive before the first turn status are not counted as unasked.
      unasked_infos += turns_began_ ? 1 : 0;
      return;
    case Plan::kRolled: plan_ = Plan::kIdle; return;  // the roll was refused
    case Plan::kBeforeMove:
      // The old places are saved first, then the move is sent, and only then is the board
      // requested again, so that the answer can be compared as the position after the move.
      before_ = PositionsOf(p);
      SetVariables({{var::kToken, token_}, {var::kUser, name_}});
      plan_ = Plan::kAfterMove;
      return Send(names::kGetInfo);
    case Plan::kAfterMove: {
      plan_ = Plan::kIdle;
      const Positions after = PositionsOf(p);
      // Reports the place where the token landed, read from the server's board and not worked out
      // from the dice.
      SetVariables({{var::kCount, after.at(name_)[token_]}, {var::kUserToken, name_}, {var::kTokenValue, token_}});
      for (const auto& [owner, places] : after) {
        if (owner == name_) continue;
        for (int t = 0; t < 4; ++t) {
          // A token that was at 14 and is now at 0 was cut; one that was already at 0 was not. The
          // first cut found is sent and ends the search, and the turn is not declared over in that
          // case.
          if (before_[owner][t] > 0 && places[t] == 0) {
            protocol::ParamObject cut;
            cut.PutInt(key::kOtherTokenIndex, t);
            cut.PutUtfString(key::kOtherPlayerName, owner);
            return Send(names::kCut, cut);
          }
        }
      }
      return SetVariables({{var::kTurnOver, true}, {var::kTurnOverPlayer, name_}});
    }
  }
}

// The condition is checked before any step, so one that already holds returns true at once. False
// means the time ran out.
bool PlayUntil(const std::vector<MatchBot*>& bots, const std::function<bool()>& done, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    for (MatchBot* bot : bots) bot->Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace ludo::testing
