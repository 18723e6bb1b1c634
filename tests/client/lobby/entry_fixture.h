// EntryFixture: the entry screens against the scripted loopback peer, with helpers to read and answer requests.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "client/lobby/entry_screens.h"
#include "client/net/net_fixture.h"
#include "protocol/messages.h"

namespace ludo::testing {

class EntryFixture : public EntryScreens<NetFixture> {
 protected:
  // Gives the peer and the client a few rounds to exchange anything still under way (to show that nothing comes).
  void Settle(int rounds = 30) {
    for (int i = 0; i < rounds; ++i) {
      peer.Poll();
      Frame(0);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  std::vector<protocol::ExtensionRequest> Requests(const std::string& command) {
    std::vector<protocol::ExtensionRequest> out;
    for (auto& r : peer.ReceivedOf<protocol::ExtensionRequest>())
      if (r.command == command) out.push_back(r);
    return out;
  }
  // Pumps until the peer has received a `command` request; returns it (or fails the test).
  protocol::ExtensionRequest AwaitRequest(const std::string& command) {
    EXPECT_TRUE(PumpUntil([&] { return !Requests(command).empty(); })) << "no " << command << " request";
    auto all = Requests(command);
    return all.empty() ? protocol::ExtensionRequest{} : all.back();
  }
  // The peer answers `command`; pumps until the client has delivered the answer.
  void Answer(const std::string& command, const protocol::ParamObject& params) {
    bool delivered = false;
    auto id = SFS::ExtensionResponseReceived.Subscribe([&](const std::string& c, const protocol::ParamObject&,
                                                           const RoomPtr&) { delivered = delivered || c == command; });
    peer.Send(protocol::ExtensionResponse{command, protocol::kNoRoom, params});
    EXPECT_TRUE(PumpUntil([&] { return delivered; }));
    SFS::ExtensionResponseReceived.Unsubscribe(id);
    Frame();
  }

  static protocol::ParamObject Status(bool status, const std::string& message = "") {
    protocol::ParamObject o;
    o.PutBool("status", status);
    o.PutUtfString("message", message);
    o.PutBool("versionError", false);
    return o;
  }
  // A member record as the server writes it.
  static std::string Record(const std::string& username, bool verified, int amount = 0) {
    return R"({"username":")" + username + R"(","name":")" + username + R"(","profile":"https://example.org/a.png",)" +
           R"("email":")" + username + R"(@example.org","amount":)" + std::to_string(amount) + R"(,"otpVerified":)" +
           (verified ? "true" : "false") + "}";
  }
};

}  // namespace ludo::testing
