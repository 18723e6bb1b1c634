// A member playing money matches through the real protocol as a bot: it rolls on its turns, moves a playable
// token, reports the move and ends its turn (or reports the capture), and records what the server sent.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {

// The token places of every seated member, from an "Info".
using Positions = std::map<std::string, std::array<int, 4>>;
Positions PositionsOf(const protocol::ParamObject& info);

class MatchBot {
 public:
  MatchBot(std::unique_ptr<TestClient> client, std::string name) : client_(std::move(client)), name_(std::move(name)) {}

  TestClient& client() { return *client_; }
  const std::string& name() const { return name_; }
  std::int32_t room_id() const { return room_id_; }

  // "JoinTable" (of a private table when `create_private`); the answer's parameters.
  protocol::ParamObject JoinTable(int players, double fee, bool create_private = false);
  // A zone command and its answer's parameters (empty when none came).
  protocol::ParamObject Call(const std::string& command, const protocol::ParamObject& params = {});
  // Joins the room by name as the match screen does; true when joined.
  bool JoinRoom(const std::string& room);
  // Handles everything that has arrived; takes its turns while `plays`.
  void Step();
  void Send(const std::string& command, const protocol::ParamObject& params = {});
  void SetVariables(std::vector<protocol::UserVariable> variables);

  bool plays = true;
  // What the server sent, newest kept.
  std::optional<protocol::ParamObject> winner;
  std::optional<protocol::ParamObject> last_info;
  std::vector<std::string> refusals;  // messages of "Info" with status false
  int infos = 0;
  int unasked_infos = 0;
  double longest_turn = 0;  // the highest "counter" of any "TurnStatus": how long a turn waited at most  // boards sent once the turns began though the bot asked for none: a resync
  int rolls = 0;
  int misses = 0;
  std::vector<std::string> turn_misses;  // the member named by every "TurnMiss"
  bool kicked = false;
  bool collected = false;  // "CollectBoot" arrived
  bool winner_fail = false;
  std::string boot_message;
  bool left_room = false;
  bool play_com = false;                    // "PlayCom" with "status" true arrived
  std::vector<std::int32_t> tournament_times;  // every "TournamentTimer" "time"
  // Names of other users whose variables changed, with the names changed.
  std::vector<std::pair<std::string, std::vector<std::string>>> variable_updates;

 private:
  enum class Plan { kIdle, kRolled, kBeforeMove, kAfterMove };
  void OnResponse(const std::string& command, const protocol::ParamObject& params);
  void OnInfo(const protocol::ParamObject& params);

  std::unique_ptr<TestClient> client_;
  std::string name_;
  std::int32_t room_id_ = protocol::kNoRoom;
  Plan plan_ = Plan::kIdle;
  int token_ = 0;
  bool turns_began_ = false;
  Positions before_;
};

// Steps every bot until done() holds; false when the time ran out first.
bool PlayUntil(const std::vector<MatchBot*>& bots, const std::function<bool()>& done,
               std::chrono::seconds timeout = std::chrono::seconds(120));

}  // namespace ludo::testing
