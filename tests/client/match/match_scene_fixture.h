// Test fixture: the real "Tournament" scene joined to a room of a scripted peer, with helpers that play the server.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/board/player_profile.h"
#include "client/core/user_data.h"
#include "client/match/sfs_event_handler.h"
#include "client/match/sfs_game.h"
#include "client/platform/http.h"
#include "client/platform/paths.h"
#include "client/platform/prefs.h"
#include "client/scenes/all_scenes.h"
#include "net_fixture.h"
#include "protocol/match_names.h"

namespace ludo::testing {

namespace match = protocol::match;

class MatchSceneTest : public NetFixture {
 protected:
  static constexpr std::int32_t kAnnId = 11, kBobId = 12, kCyId = 13;
  static constexpr const char* kRoom = "Table-2-500-1";

  static void SetUpTestSuite() { RegisterAllScenes(); }

  MatchSceneTest() {
    SetUserFoldersRoot(std::filesystem::path(::testing::TempDir()) /
                       ("match_tests_home_" + std::to_string(::getpid())));
    PreferenceStore::ResetDefault();
    UserData::username = "me";
    // The app polls HTTP once per frame (the retry's probe); the fixture's engine does the same.
    engine().AddFrameHook([] { HttpClient::Default().Poll(); });
    peer.roomOccupants[kRoom] = {{kAnnId, "ann", {}}, {kBobId, "bob", {}}, {kCyId, "cy", {}}};
  }
  ~MatchSceneTest() override {
    HttpClient::Default().AbortAll();
    PreferenceStore::ResetDefault();
    SetUserFoldersRoot({});
  }

  // Logs in as "me" with `color`, opens "Tournament" and waits until it has joined the match room.
  void OpenMatch(TokenColor color = TokenColor::RED) {
    UserData::tokenColor = color;
    LogIn("me");
    ZoneManager::gameRoom = kRoom;
    ASSERT_TRUE(engine().LoadSceneNow("Tournament"));
    ASSERT_TRUE(PumpUntil([] { return SFS::currentRoom() != nullptr; }));
    roomId = SFS::currentRoom()->id;
  }

  // Like PumpUntil, but each frame advances both clocks by a step (for routines that wait).
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      peer.Poll();
      Frame();
      if (done()) return true;
    }
    return false;
  }

  // The server sends a command to the room; returns once the client has delivered it.
  void Say(const std::string& command, const protocol::ParamObject& params = {}) {
    peer.Send(protocol::ExtensionResponse{command, roomId, params});
    PeerBarrier();
  }
  // "Info" seating the names in the server's order, each with the token places given (JSON arrays).
  void Info(const std::vector<std::string>& names, std::vector<std::string> tokens = {}) {
    protocol::ParamObject info;
    tokens.resize(names.size(), "[]");
    info.PutUtfStringArray(match::key::kUserName, names);
    info.PutBoolArray(match::key::kIsPlayer, std::vector<bool>(names.size(), true));
    info.PutUtfStringArray(match::key::kTokenData, tokens);
    info.PutIntArray(match::key::kMissCount, std::vector<std::int32_t>(names.size(), 0));
    info.PutUtfStringArray(match::key::kNickName, names);
    info.PutIntArray(match::key::kTournamentPoints, std::vector<std::int32_t>(names.size(), 0));
    Say(match::kInfo, info);
  }
  void Turn(const std::string& name, double counter = 1, bool diceActive = true, double timer = 25) {
    protocol::ParamObject turn;
    turn.PutUtfString(match::key::kUserName, name);
    turn.PutDouble(match::key::kTurnTimer, timer);
    turn.PutDouble(match::key::kCounter, counter);
    turn.PutBool(match::key::kDiceActive, diceActive);
    Say(match::kTurnStatus, turn);
  }
  void Dice(const std::string& name, int number, std::vector<std::int32_t> playable, bool canPlay = true) {
    protocol::ParamObject dice;
    dice.PutUtfString(match::key::kUserName, name);
    dice.PutInt(match::key::kDiceNum, number);
    dice.PutIntArray(match::key::kPlayableToken, std::move(playable));
    dice.PutBool(match::key::kCanPlay, canPlay);
    Say(match::kDiceNumber, dice);
  }
  // The server changes a user's variables (the own user's too).
  void Vars(std::int32_t user, std::vector<protocol::UserVariable> variables) {
    peer.Send(protocol::UserVariablesUpdate{user, std::move(variables)});
    PeerBarrier();
  }
  static protocol::UserVariable Int(const char* name, int value) { return {name, protocol::Value(value)}; }
  static protocol::UserVariable Str(const char* name, std::string value) { return {name, protocol::Value(value)}; }

  // What the client sent since the last call, once everything it sent has arrived.
  std::vector<protocol::ExtensionRequest> Requests() {
    ClientBarrier();
    auto sent = peer.ReceivedOf<protocol::ExtensionRequest>();
    return sent;
  }
  std::vector<std::string> Commands() {
    std::vector<std::string> names;
    for (const auto& r : Requests()) names.push_back(r.command);
    peer.ClearReceived();
    return names;
  }
  // Every variable write of the client, in order, as "name=value" texts.
  std::vector<std::string> Writes() {
    ClientBarrier();
    std::vector<std::string> writes;
    for (const auto& set : peer.ReceivedOf<protocol::SetUserVariables>())
      for (const auto& v : set.variables) writes.push_back(v.name + "=" + Text(v.value));
    peer.ClearReceived();
    return writes;
  }
  static std::string Text(const protocol::Value& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return "?";
  }

  SFSEventHandler& handler() { return *SFSEventHandler::instance(); }
  SFSGame& game() { return *SFSGame::instance(); }
  // The seat in board order (0 red, 1 blue, 2 green, 3 yellow).
  Player& seat(int index) { return *handler().fourPlayers[index].player; }
  Player* SeatOf(const std::string& name) {
    for (auto& s : handler().fourPlayers)
      if (s.player->username() == name) return s.player;
    return nullptr;
  }
  bool ActiveSelf(Node* n) { return n && n->activeInHierarchy(); }

  std::int32_t roomId = 0;
};

}  // namespace ludo::testing
