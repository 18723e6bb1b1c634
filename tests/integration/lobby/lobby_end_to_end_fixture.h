// LobbyEndToEnd: a real ludo-server (port 0, temporary database, demo members) and the client's own scenes on
// the engine's frame loop, with helpers that sign a member up through the entry screens into the lobby.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/lobby/connectivity_probe.h"
#include "client/net/sfs.h"
#include "client/platform/device.h"
#include "client/platform/http.h"
#include "client/platform/input_field.h"
#include "client/platform/paths.h"
#include "client/platform/prefs.h"
#include "client/platform/temp_folder.h"
#include "client/scenes/all_scenes.h"
#include "support/engine_fixture.h"
#include "tests/integration/server/database_file.h"
#include "tests/integration/server/support/server_process.h"

namespace ludo::testing {

class LobbyEndToEnd : public EngineFixture {
 protected:
  static constexpr int kReward = 250;
  static constexpr const char* kPassword = "Secret123";

  LobbyEndToEnd() {
    SetUserFoldersRoot(folder_.path());
    PreferenceStore::ResetDefault();
    Device::ResetDefault();
    RegisterAllScenes();
    engine().AddFrameHook([] { HttpClient::Default().Poll(); });
  }
  ~LobbyEndToEnd() override {
    HttpClient::Default().AbortAll();
    Device::ResetDefault();
    PreferenceStore::ResetDefault();
    SetUserFoldersRoot({});
  }

  void SetUp() override {
    server_ = std::make_unique<ServerProcess>(ServerFlags({}));
    ASSERT_NE(server_->port(), 0);
    port_ = server_->port();
    httpPort_ = server_->HttpPort();
    ASSERT_NE(httpPort_, 0) << server_->ReadLog();
    dataDir_ = server_->dir();
    SFS::Configure(SFSConfig("test", "127.0.0.1", port_, ""));
    ConnectivityProbe::address("http://127.0.0.1:" + std::to_string(httpPort_) + "/health");
  }

  void TearDown() override {
    // The running server first: a restarted one works on the files of the killed one.
    server_.reset();
    db_.reset();
    stopped_.clear();
  }

  // The lobby's flags; `more` come last and win.
  std::vector<std::string> ServerFlags(std::vector<std::string> more) const {
    std::vector<std::string> flags = {"--demo", "--http-port", "0", "--daily-reward", std::to_string(kReward)};
    flags.insert(flags.end(), extra_server_flags_.begin(), extra_server_flags_.end());
    flags.insert(flags.end(), more.begin(), more.end());
    return flags;
  }

  // Kills the server by its pid, as a crash would; its files stay for the restart.
  void KillServer() {
    server_->Kill();
    stopped_.push_back(std::move(server_));
  }
  // Starts the server again on the same ports with the same database and outbox.
  void RestartServer() {
    server_ = std::make_unique<ServerProcess>(
        ServerFlags({"--port", std::to_string(port_), "--http-port", std::to_string(httpPort_), "--db",
                     dataDir_ + "/ludo.db", "--otp-outbox", dataDir_ + "/outbox.jsonl"}));
    ASSERT_EQ(server_->port(), port_);
  }

  // Runs frames of the fixed step, giving the sockets a moment between them, until `done` holds. The limit
  // only stops a broken run from hanging: loopback answers take milliseconds.
  bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      Frame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  void Fill(const std::string& field, const std::string& text) {
    Click(field);
    Type(text);
  }

  // Signs `name` up on the entry screens, confirms the code from the server's outbox and waits for the lobby
  // to show the member's record.
  void SignUpIntoLobby(const std::string& name) {
    engine().LoadSceneNow("Login");
    Frame();
    Click("SignUpTab");
    Click("TermsToggle");
    Fill("NewUserNameField", name);
    Fill("NewPasswordField", kPassword);
    Fill("EmailField", name + "@example.org");
    Click("SignUpButton");
    ASSERT_TRUE(RunUntil([&] { return Shown("VerifyOtpPanel") && server_->LatestOtp(name); })) << server_->ReadLog();
    Fill("OtpField", server_->LatestOtp(name).value_or(""));
    Click("VerifyButton");
    ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Lobby"; })) << server_->ReadLog();
    ASSERT_TRUE(RunUntil([&] { return TextOf("TimeText") != "--:--:--"; })) << "no member record reached the lobby";
  }

  // The newest notice on screen.
  std::string Notice() {
    Node* layer = Find("NoticeLayer");
    if (layer == nullptr) return "<no notice layer>";
    for (std::size_t i = layer->childCount(); i-- > 0;)
      if (layer->child(i)->activeSelf()) return layer->child(i)->GetComponentInChildren<Text>()->text();
    return "<no notice>";
  }

  DatabaseFile& db() {
    if (!db_) db_ = std::make_unique<DatabaseFile>(dataDir_ + "/ludo.db");
    return *db_;
  }
  std::int64_t MemberId(const std::string& name) {
    return db().Number("SELECT id FROM members WHERE username = '" + name + "'");
  }

  std::unique_ptr<ServerProcess> server_;
  std::vector<std::string> extra_server_flags_;  // a fixture's own server flags, set before SetUp

 private:
  TempFolder folder_;
  std::uint16_t port_ = 0;
  int httpPort_ = 0;
  std::string dataDir_;
  std::vector<std::unique_ptr<ServerProcess>> stopped_;  // killed servers keep their folder until the end
  std::unique_ptr<DatabaseFile> db_;
};

}  // namespace ludo::testing
