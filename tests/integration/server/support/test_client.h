// A GameClient that records every notification and lets a test wait for the next one of a kind.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "client/gameclient/game_client.h"

namespace ludo::testing {

class TestClient {
 public:
  using Predicate = std::function<bool(const gameclient::Event&)>;

  TestClient();
  gameclient::GameClient& operator*() { return client_; }
  gameclient::GameClient* operator->() { return &client_; }

  // Pumps ProcessEvents until a recorded event of the kind (and matching pred) is there and takes it out;
  // nothing after the time-out (a generous limit: a working server answers in milliseconds).
  std::optional<gameclient::Event> WaitFor(gameclient::EventKind kind, Predicate pred = {},
                                           std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Whether an event of the kind arrives within the window; used to show that something does NOT happen.
  bool Receives(gameclient::EventKind kind, std::chrono::milliseconds window, Predicate pred = {});
  // Pumps ProcessEvents once and takes out everything recorded so far, oldest first (for a test that
  // reacts to whatever comes, like a bot playing a match).
  std::deque<gameclient::Event> TakeAll();

  bool Connect(std::uint16_t port);
  // Zone login; returns the login event or the login error event.
  gameclient::Event Login(const std::string& name, const std::string& password,
                          const std::string& zone = "TavloLudoZone");
  // Sends an extension request and waits for the response of that command.
  std::optional<gameclient::Event> Call(const std::string& command, const protocol::ParamObject& params = {},
                                        std::int32_t room = protocol::kNoRoom);

 private:
  gameclient::GameClient client_;
  std::deque<gameclient::Event> recorded_;
};

// A new client connected to the server on `port` and logged into the game zone as a guest; test
// failures are recorded when either step fails.
std::unique_ptr<TestClient> ConnectedGuest(std::uint16_t port);

// Signs up a member (under the sponsor, when one is named), reads the one-time password from the server's
// outbox, verifies it and returns the session token; the client ends logged in as that member (via the
// account binding).
class ServerProcess;
std::string SignUpAndVerify(TestClient& client, const ServerProcess& server, const std::string& name,
                            const std::string& password, const std::string& sponsor = {});
// A new verified member on its own connection (password NAME-password unless given); *token receives its
// session token.
std::unique_ptr<TestClient> ConnectedMember(const ServerProcess& server, const std::string& name,
                                            const std::string& password = {}, std::string* token = nullptr);
// SignUpAndVerify followed by the client's re-login: logout, then the zone login with the name and token.
std::string SignUpAndRelogin(TestClient& client, const ServerProcess& server, const std::string& name,
                             const std::string& password);
protocol::ParamObject SignUpParams(const std::string& name, const std::string& password,
                                   const std::string& sponsor = {});
// The parameters of the "Login" and "VerifyOtp" commands.
protocol::ParamObject LoginParams(const std::string& name, const std::string& password,
                                  const std::string& version = "1.0");
protocol::ParamObject OtpParams(const std::string& name, const std::string& code);

}  // namespace ludo::testing
