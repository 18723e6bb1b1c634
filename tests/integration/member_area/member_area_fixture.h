// The member area's end-to-end fixture: a real ludo-server with the account service, the client's "Menus" scene
// on the frame loop, and the steps and readings of a member there.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "client/core/user_data.h"
#include "client/platform/http.h"
#include "tests/integration/lobby/lobby_end_to_end_fixture.h"
#include "support/menus_steps.h"
#include "tests/integration/server/server_command.h"

namespace ludo::testing {

constexpr const char* kApiKey = "M3MB3RAREA7E5TKEY00000000028";

class MemberAreaEndToEnd : public MenusSteps<LobbyEndToEnd> {
 protected:
  MemberAreaEndToEnd() { extra_server_flags_ = {"--api-key", kApiKey}; }

  void SetUp() override {
    MenusSteps::SetUp();
    SFSConfig config = SFS::configuration();
    config.databaseAddress = "http://127.0.0.1:" + std::to_string(server_->HttpPort());
    SFS::Configure(config);
    UserData::secretKey(kApiKey);
  }

  // Signs `name` up, collects the daily reward (the member's first money) and opens the member area.
  void EnterMenus(const std::string& name) {
    SignUpIntoLobby(name);
    Click("CollectButton");
    ASSERT_TRUE(RunUntil([&] { return TextOf("PlayerAmount") == std::to_string(kReward); }));
    Click("AccountButton");
    ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Menus"; }));
  }
  // Opens `panel` afresh (another panel in between), so that it fetches again.
  void Reopen(const std::string& panel) {
    OpenPanel("DashboardPanel");
    OpenPanel(panel);
  }
  std::string DbPath() const { return server_->dir() + "/ludo.db"; }
  // Balances and the withdrawals still held or paid out: what no step may change but a payout's leaving.
  std::int64_t MoneyHeld() {
    return db().Number("SELECT (SELECT sum(amount) FROM members) + "
                       "(SELECT COALESCE(sum(amount), 0) FROM withdrawals WHERE state IN ('pending', 'paid'))");
  }
  std::int64_t WithdrawalOf(const std::string& member, std::int64_t amount) {
    return db().Number("SELECT id FROM withdrawals WHERE member_id = " + member +
                       " AND amount = " + std::to_string(amount));
  }
  void Operator(const std::string& command) {
    const CommandResult result = RunServerCommand("admin " + command + " --db " + DbPath());
    EXPECT_EQ(result.status, 0) << command << ": " << result.output;
  }
  // The withdrawal history's rows below its heads, as "index amount status" each.
  std::vector<std::string> HistoryRows() {
    std::vector<std::string> rows;
    Node* list = Find("WithdrawalHistoryList");
    for (std::size_t i = 1; list != nullptr && i < list->childCount(); ++i) {
      auto text = [&](const char* cell) { return list->child(i)->FindChild(cell)->GetComponent<Text>()->text(); };
      rows.push_back(text("IndexText") + " " + text("AmountText") + " " + text("StatusText"));
    }
    return rows;
  }
  // Waits for the "no record" notice and dismisses it (which leaves the side menu open).
  bool NoRecordShownAndDismissed() {
    if (!Settled() || !NoRecordShown()) return false;
    Click("NoRecordOk");
    return true;
  }
  // Runs frames until no request is in flight. Password checks hash with Argon2id, which a loaded machine
  // makes slow: the limit only stops a broken run from hanging.
  bool Settled() {
    return RunUntil([] { return HttpClient::Default().inFlight() == 0; }, std::chrono::seconds(120));
  }
  // The text of the last notice placed, shown or already slid away.
  std::string LastNotice() {
    Node* layer = Find("NoticeLayer");
    if (layer == nullptr || layer->childCount() == 0) return "<no notice>";
    return layer->child(layer->childCount() - 1)->GetComponentInChildren<Text>()->text();
  }
};

}  // namespace ludo::testing
