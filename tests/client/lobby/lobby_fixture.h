// LobbyFixture: the entry fixture with a member logged into the scripted peer, the "Lobby" scene and its helpers.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "client/core/user_data.h"
#include "client/platform/button.h"
#include "client/platform/http.h"
#include "entry_fixture.h"

namespace ludo::testing {

class LobbyFixture : public EntryFixture {
 protected:
  LobbyFixture() {
    // The app polls HTTP once per frame (pictures, the retry's probe); the fixture's engine does the same.
    engine().AddFrameHook([] { HttpClient::Default().Poll(); });
  }
  ~LobbyFixture() override { HttpClient::Default().AbortAll(); }

  // Logs `member` into the peer's zone as the login screen leaves it, then shows the lobby.
  void EnterLobby(const std::string& member = "alice") {
    UserData::username = member;
    UserData::name = "Alice";
    SFS::sessionToken("token-of-" + member);
    LogIn(member);
    engine().LoadSceneNow("Lobby");
    Frame();
  }
  // Leaves the lobby for another scene and comes back, as after a match.
  void ReenterLobby() {
    engine().LoadScene("Main");
    Frame();
    engine().LoadScene("Lobby");
    Frame();
  }

  // A member record as the server writes it.
  static std::string Detail(int amount, int totalGames, int gameWon, int bonusDiff) {
    return R"({"username":"alice","name":"Alice","amount":)" + std::to_string(amount) + R"(,"totalGames":)" +
           std::to_string(totalGames) + R"(,"gameWon":)" + std::to_string(gameWon) + R"(,"bonusDiff":)" +
           std::to_string(bonusDiff) + "}";
  }
  // The peer answers `command`; frames of the fixed step run until the client has delivered it, so the
  // answer is handled inside a frame of normal length, as in the app.
  void Reply(const std::string& command, const protocol::ParamObject& params) {
    bool delivered = false;
    auto id = SFS::ExtensionResponseReceived.Subscribe([&](const std::string& c, const protocol::ParamObject&,
                                                           const RoomPtr&) { delivered = delivered || c == command; });
    peer.Send(protocol::ExtensionResponse{command, protocol::kNoRoom, params});
    EXPECT_TRUE(RunUntil([&] { return delivered; }));
    SFS::ExtensionResponseReceived.Unsubscribe(id);
  }
  // The peer answers "GetUserDetail" with that record.
  void AnswerDetail(int amount, int totalGames, int gameWon, int bonusDiff) {
    protocol::ParamObject o = Status(true);
    o.PutUtfString("userData", Detail(amount, totalGames, gameWon, bonusDiff));
    Reply("GetUserDetail", o);
  }
  // The daily-reward state of a record: `bonusDiff` minutes since the last collection.
  void AnswerReward(int bonusDiff) { AnswerDetail(100, 0, 0, bonusDiff); }

  Button* ButtonOf(const std::string& name) {
    Node* n = Find(name);
    return n ? n->GetComponent<Button>() : nullptr;
  }
  std::size_t RequestCount(const std::string& command) {
    ClientBarrier();  // everything sent so far has arrived
    return Requests(command).size();
  }

  // Frames of the fixed step (both clocks advance) with the peer answering between them, until `done` holds.
  bool RunUntil(const std::function<bool()>& done, int frames = 3000) {
    for (int i = 0; i < frames; ++i) {
      peer.Poll();
      Frame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }
};

}  // namespace ludo::testing
