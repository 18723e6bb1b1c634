// Recording and waiting for a test's GameClient, and the sign-up helper.
#include "tests/integration/server/support/test_client.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>

#include "tests/integration/server/support/server_process.h"

namespace ludo::testing {

using gameclient::Event;
using gameclient::EventKind;

// Records the client's events in one queue and lets tests take them out by kind. The constructor
// registers a listener for each event kind; WaitFor and TakeAll pump ProcessEvents and remove what
// they return, and Connect, Login and Call send a request and then wait through WaitFor. The
// listeners hold a pointer to this object, so it must stay at its address; the helpers that create
// clients return them by unique_ptr. The free functions below build on these calls to bring a
// client to the guest or member state.
TestClient::TestClient() {
  for (int k = 0; k < gameclient::kEventKindCount; ++k)
    client_.AddEventListener(static_cast<EventKind>(k), [this](const Event& e) { recorded_.push_back(e); });
}

std::optional<Event> TestClient::WaitFor(EventKind kind, Predicate pred, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Searches from the oldest event. Those that do not match stay recorded, so a later wait for
    // another kind still finds them.
    for (auto it = recorded_.begin(); it != recorded_.end(); ++it) {
      if (it->kind == kind && (!pred || pred(*it))) {
        Event e = std::move(*it);
        recorded_.erase(it);
        return e;
      }
    }
    // Checked after the search and before pumping, so a zero time-out only looks at what is
    // already recorded. Login relies on this.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    client_.ProcessEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool TestClient::Receives(EventKind kind, std::chrono::milliseconds window, Predicate pred) {
  return WaitFor(kind, std::move(pred), window).has_value();
}

std::deque<Event> TestClient::TakeAll() {
  client_.ProcessEvents();
  // The exchange leaves an empty queue behind, so no event is handed out twice.
  return std::exchange(recorded_, {});
}

bool TestClient::Connect(std::uint16_t port) {
  client_.Connect("127.0.0.1", port);
  auto e = WaitFor(EventKind::kConnection);
  return e && e->success;
}

Event TestClient::Login(const std::string& name, const std::string& password, const std::string& zone) {
  client_.Login(name, password, zone);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    // Either answer ends the login, so both kinds are looked up without waiting; a long wait for
    // one would hide the other. The caller tells them apart by the event's kind.
    for (EventKind kind : {EventKind::kLogin, EventKind::kLoginError})
      if (auto e = WaitFor(kind, {}, std::chrono::milliseconds(0))) return *e;
    client_.ProcessEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // ADD_FAILURE does not end the test, so an empty event still goes back to the caller.
  ADD_FAILURE() << "no login answer";
  return Event{};
}

std::optional<Event> TestClient::Call(const std::string& command, const protocol::ParamObject& params,
                                      std::int32_t room) {
  client_.SendExtensionRequest(command, params, room);
  // Answers are matched by command name alone. Those of other commands stay recorded.
  return WaitFor(EventKind::kExtensionResponse, [&command](const Event& e) { return e.text == command; });
}

protocol::ParamObject SignUpParams(const std::string& name, const std::string& password, const std::string& sponsor) {
  protocol::ParamObject p;
  p.PutUtfString("username", name);
  p.PutUtfString("name", name);
  p.PutUtfString("password", password);
  p.PutUtfString("email", name + "@example.org");
  p.PutUtfString("deviceType", "Desktop");
  // Derived from the name, so members with different names sign up from different devices.
  p.PutUtfString("deviceId", "device-" + name);
  p.PutUtfString("version", "1.0");
  // Without a sponsor the parameter is left out altogether, not sent as an empty text.
  if (!sponsor.empty()) p.PutUtfString("sponsor", sponsor);
  return p;
}

protocol::ParamObject LoginParams(const std::string& name, const std::string& password, const std::string& version) {
  protocol::ParamObject p;
  p.PutUtfString("username", name);
  p.PutUtfString("password", password);
  p.PutUtfString("version", version);
  return p;
}

protocol::ParamObject OtpParams(const std::string& name, const std::string& code) {
  protocol::ParamObject p;
  p.PutUtfString("username", name);
  p.PutUtfString("otp", code);
  return p;
}

std::string SignUpAndVerify(TestClient& client, const ServerProcess& server, const std::string& name,
                            const std::string& password, const std::string& sponsor) {
  // Call returns only after the answer has come, and the outbox is read after that. The checks are
  // EXPECT because ASSERT cannot be used in a function that returns a value; value_or and the last
  // line therefore cope with a missing answer.
  auto signup = client.Call("SignUp", SignUpParams(name, password, sponsor));
  EXPECT_TRUE(signup && signup->params.GetBool("status"))
      << (signup ? signup->params.GetUtfString("message") : "no answer");
  const auto otp = server.LatestOtp(name);
  EXPECT_TRUE(otp.has_value());
  auto verified = client.Call("VerifyOtp", OtpParams(name, otp.value_or("")));
  EXPECT_TRUE(verified && verified->params.GetBool("status"));
  return verified ? verified->params.GetUtfString("sessionToken") : "";
}

std::string SignUpAndRelogin(TestClient& client, const ServerProcess& server, const std::string& name,
                             const std::string& password) {
  const std::string token = SignUpAndVerify(client, server, name, password);
  client->Logout();
  // The logout must be confirmed before the next login is sent.
  EXPECT_TRUE(client.WaitFor(EventKind::kLogout));
  // The session token takes the place of the password here.
  EXPECT_EQ(client.Login(name, token).kind, EventKind::kLogin);
  return token;
}

std::unique_ptr<TestClient> ConnectedGuest(std::uint16_t port) {
  auto c = std::make_unique<TestClient>();
  EXPECT_TRUE(c->Connect(port));
  // An empty name and password ask for a guest login.
  EXPECT_EQ(c->Login("", "").kind, gameclient::EventKind::kLogin);
  return c;
}

std::unique_ptr<TestClient> ConnectedMember(const ServerProcess& server, const std::string& name,
                                            const std::string& password, std::string* token) {
  auto c = ConnectedGuest(server.port());
  // Without a given password, "ann" gets "ann-password", which other tests count on when they log
  // in again.
  const std::string t = SignUpAndVerify(*c, server, name, password.empty() ? name + "-password" : password);
  if (token) *token = t;
  return c;
}

}  // namespace ludo::testing
