// EntryEndToEnd: the app's scenes on the engine's frame loop against a real ludo-server on a loopback port.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client/lobby/entry_screens.h"
#include "client/net/sfs.h"
#include "support/engine_fixture.h"
#include "tests/integration/server/support/server_process.h"

namespace ludo::testing {

class EntryEndToEnd : public EntryScreens<EngineFixture> {
 protected:
  explicit EntryEndToEnd(std::vector<std::string> serverFlags = {}) : server(std::move(serverFlags)) {
    SFS::Configure(SFSConfig("test", "127.0.0.1", server.port(), ""));
  }
  ~EntryEndToEnd() override { SFS::Reset(); }  // closes the connection before the server stops

  // Runs frames of 1/30 s until `done` holds, sleeping a little between frames so the server can answer.
  // The wall-clock limit only stops a broken test from hanging.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      Frame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  bool InScene(const std::string& name) {
    return RunUntil([&] { return engine().activeScene() == name; });
  }

  // Signs up through the sign-up form and confirms the code from the server's outbox; ends in the lobby.
  void SignUpAndConfirm(const std::string& user, const std::string& password) {
    ShowLogin();
    PressSignUp(user, password, user + "@example.org");
    ASSERT_TRUE(RunUntil([&] { return Shown("VerifyOtpPanel") || WarningShown(); })) << "no answer to the sign-up";
    ASSERT_TRUE(Shown("VerifyOtpPanel")) << Warning();
    auto code = server.LatestOtp(user);
    ASSERT_TRUE(code) << "no one-time password in the outbox for " << user;
    Fill("OtpField", *code);
    Click("VerifyButton");
    ASSERT_TRUE(InScene("Lobby")) << Warning();
  }
  // Leaves the account as the lobby's logout does and comes back to the login screen.
  void LeaveToLogin() {
    SFS::Disconnect();
    ASSERT_TRUE(RunUntil([] { return !SFS::connected(); }));
    engine().LoadScene("Login");
    ASSERT_TRUE(InScene("Login"));
  }
  // Presses LOG IN and waits for the lobby or a warning.
  void LogInWithPassword(const std::string& user, const std::string& password) {
    PressLogin(user, password);
    ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Lobby" || WarningShown(); }));
    ASSERT_EQ(engine().activeScene(), "Lobby") << Warning();
  }
  // Presses a form's button and returns the warning the answer brings.
  std::string WarningAfter(const std::function<void()>& press) {
    press();
    if (!RunUntil([&] { return WarningShown(); })) return "<no warning>";
    std::string text = Warning();
    Click("WarningClose");
    return text;
  }

  ServerProcess server;
};

}  // namespace ludo::testing
