// AccountFixture: the engine polling HTTP, a logged-in member, the stand-in service and the "Menus" scene helpers.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "account_stub.h"
#include "client/core/user_data.h"
#include "client/net/sfs.h"
#include "client/platform/http.h"
#include "client/scenes/all_scenes.h"
#include "support/engine_fixture.h"
#include "support/menus_steps.h"

namespace ludo::testing {

class AccountFixture : public MenusSteps<EngineFixture> {
 protected:
  // A member name that needs percent-encoding: spaces, an ampersand, an equals sign and a non-ASCII letter.
  static constexpr const char* kMember = "ann & bob=1 \xC3\xA9";
  static constexpr const char* kKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01";
  static constexpr const char* kToken = "token-of-ann";

  AccountFixture() {
    RegisterAllScenes();
    engine().AddFrameHook([] { HttpClient::Default().Poll(); });
    SFS::Configure(SFSConfig("test", "127.0.0.1", 9933, stub.base()));
    UserData::username = kMember;
    UserData::secretKey(kKey);
    SFS::sessionToken(kToken);
    // Every panel's fetch finds an answer with nothing in it unless a test says otherwise.
    stub.On("/api/Dashboard/Details", R"({"income":{}})");
    stub.On("/api/BankTransferDetails/getwalletbalance", R"({"balance":{}})");
    stub.On("/api/BankTransferDetails/WithdrawlHistoryList", R"({"w":[]})");
    stub.On("/api/User/UserDetails", "[]");
    stub.On("/api/User/bank_details", "{}");
    // The reports that answer an empty list with the "no record" notice get one empty row.
    stub.On("/api/MyTeam/BindDirectMembers", R"({"m":[{}]})");
    stub.On("/api/MyTeam/GetLeft", R"({"l":[]})");
    stub.On("/api/MyTeam/LevelCountList", R"({"m":[]})");
    stub.On("/api/MyTeam/GameDetails", R"({"m":[{}]})");
    stub.On("/api/Funds/BindEwelate", R"({"netbalance":"0"})");
    stub.On("/api/Funds/DisplayFundsTransferByAdmin", R"({"f":[]})");
    stub.On("/api/Activation/Activation_History", "[]");
    stub.On("/api/HelpDesk/helpDesk", R"({"model":[]})");
  }
  ~AccountFixture() override { HttpClient::Default().AbortAll(); }

  // Runs frames until `done` holds; the limit only stops a broken run from hanging.
  bool RunUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
      Frame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Runs frames until no transfer is left in flight.
  bool Settle() {
    return RunUntil([] { return HttpClient::Default().inFlight() == 0; });
  }
  // Runs frames until `path` has seen `count` requests and their answers are handled.
  bool AwaitRequests(const std::string& path, std::size_t count = 1) {
    return RunUntil([&] { return stub.SeenAt(path).size() >= count; }) && Settle();
  }

  // Opens the member area and waits for the dashboard's request.
  void OpenMenus() {
    engine().LoadSceneNow("Menus");
    Frame();
  }
  // The texts of the newest notice on screen, or "<no notice>".
  std::string Notice() {
    Node* layer = Find("NoticeLayer");
    if (layer == nullptr) return "<no notice layer>";
    for (std::size_t i = layer->childCount(); i-- > 0;)
      if (layer->child(i)->activeSelf()) return layer->child(i)->GetComponentInChildren<Text>()->text();
    return "<no notice>";
  }

  AccountStub stub;
};

}  // namespace ludo::testing
