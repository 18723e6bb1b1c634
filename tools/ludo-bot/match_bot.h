// A bot member at a table: asks for a seat with "JoinTable", joins the room and plays its turns through the
// match protocol by the strong rule, then takes the next table; knows nothing of sockets (BotLink carries it).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "protocol/messages.h"
#include "rules/random_source.h"
#include "tools/ludo-bot/match_mirror.h"

namespace ludo::bot {

enum class Pace {
  kHuman,  // about a second before each roll and each move, as a person plays
  kFlat,   // no waits: as fast as the server answers
};

struct BotOptions {
  int players = 4;  // "totalPlayer" of the tables asked for: 2 or 4
  int fee = 500;    // "entryFee"
  Pace pace = Pace::kHuman;
  int color = 1;         // the "color" variable, 1 (red) to 4 (yellow)
  std::string nickname;  // the "nickname" variable; the member's name when empty
  int matches = 0;       // tables to play before the bot is done; 0: no end
};

// What a bot needs from its connection.
class BotLink {
 public:
  virtual ~BotLink() = default;
  virtual void Send(const protocol::Message& message) = 0;
  // Runs `then` after the delay; a later Wait replaces one still pending.
  virtual void Wait(std::chrono::milliseconds delay, std::function<void()> then) = 0;
};

// What happened to a bot, for whoever counts (the load generator) or tells (ludo-bot).
class BotObserver {
 public:
  virtual ~BotObserver() = default;
  virtual void RollSent() {}
  virtual void RollAnswered() {}  // the server's "DiceNumber" answer to this bot's own roll
  virtual void MatchEnded(bool won) { (void)won; }
  virtual void Resynced() {}  // the server's board and the bot's copy disagreed; the bot asked for "Info"
  // The bot could not go on at its table (a refused join, a boot, a kick, a failed game, ...).
  virtual void Trouble(const std::string& what) { (void)what; }
};

class MatchBot {
 public:
  MatchBot(BotLink& link, BotObserver& observer, BotOptions options, rules::RandomSource& random);

  // The connection is the member `name` with user id `user_id` now: the bot publishes its colour, nickname
  // and picture and asks for a table.
  void Start(std::string name, std::int32_t user_id);
  void OnMessage(const protocol::Message& message);

  const std::string& name() const { return name_; }
  int matches_played() const { return matches_played_; }
  // The matches asked for are played (never with matches 0).
  bool Done() const { return options_.matches > 0 && matches_played_ >= options_.matches; }

 private:
  enum class Turn : std::uint8_t {
    kWaiting,  // not this bot's move
    kToRoll,   // its roll is about to be sent
    kRolling,  // its "DiceNumber" is on the way
    kToMove,   // its token choice is about to be announced
  };

  void AskForTable();
  void OnResponse(const protocol::ExtensionResponse& response);
  void OnJoinTable(const protocol::ParamObject& answer);
  void OnInfo(const protocol::ParamObject& info);
  void OnTurnStatus(const protocol::ParamObject& status);
  void OnDiceNumber(const protocol::ParamObject& roll);
  void OnTurnMiss(const protocol::ParamObject& miss);
  void OnWinner(const protocol::ParamObject& result);
  void OnVariables(const protocol::UserVariablesUpdate& update);
  // Leaves the table's room and, unless done, asks for the next table.
  void LeaveTable(const std::string& trouble);
  void Roll();
  void Move(int token);
  // The bot's own turn ends as for a roll it cannot play.
  void EndTurn();
  void Resync();
  void ReportPosition(rules::Color color, int token);
  void SetVariables(std::vector<protocol::UserVariable> variables);
  void SendRequest(const char* command, protocol::ParamObject params = {});
  // Waits as the pace asks, then acts.
  void Paced(std::function<void()> act);

  BotLink& link_;
  BotObserver& observer_;
  BotOptions options_;
  rules::RandomSource& random_;
  std::string name_;
  std::int32_t user_id_ = 0;
  std::int32_t room_ = protocol::kNoRoom;
  std::unordered_map<std::int32_t, std::string> members_;  // user id -> name, of the room's members
  MatchMirror mirror_;
  Turn turn_ = Turn::kWaiting;
  bool awaiting_info_ = false;  // a "getInfo" is on its way: the copy is not questioned again until "Info"
  int matches_played_ = 0;
};

}  // namespace ludo::bot
