// A real ludo-server for match tests, members with balances, the seating of bots at one table and the money figures.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "server/store/ledger_check.h"
#include "tests/integration/match/match_bot.h"
#include "tests/integration/server/database_file.h"
#include "tests/integration/server/support/server_process.h"

namespace ludo::testing {

// Credits a member's balance by `delta` with its ledger row, in one transaction, as money enters in tests.
inline void CreditWithLedgerRow(DatabaseFile& db, std::int64_t member, std::int32_t delta) {
  const std::string id = std::to_string(member);
  db.Exec("BEGIN; UPDATE members SET amount = amount + " + std::to_string(delta) + " WHERE id = " + id +
          "; INSERT INTO ledger (member_id, delta, balance_after, reason) SELECT id, " + std::to_string(delta) +
          ", amount, 'test_credit' FROM members WHERE id = " + id + "; COMMIT;");
}

// Every bot asks for the table and joins the room it is given; all must be given the same one.
inline std::string SeatAtOneTable(const std::vector<MatchBot*>& bots, int players, double fee) {
  std::string room;
  for (MatchBot* bot : bots) {
    const auto answer = bot->JoinTable(players, fee);
    EXPECT_TRUE(answer.GetBool("status")) << bot->name() << ": " << answer.GetUtfString("message");
    const std::string& given = answer.GetUtfString("gamename");
    if (room.empty()) room = given;
    EXPECT_EQ(given, room);
    EXPECT_TRUE(bot->JoinRoom(given)) << bot->name();
  }
  return room;
}

class MatchTest : public ::testing::Test {
 protected:
  // Bots play far faster than people: the per-connection message limit is lifted.
  explicit MatchTest(std::vector<std::string> flags = {}) : server_(WithoutMessageLimit(std::move(flags))) {}
  static std::vector<std::string> WithoutMessageLimit(std::vector<std::string> flags) {
    flags.insert(flags.end(), {"--max-messages-per-second", "0"});
    return flags;
  }

  // A verified member on its own connection whose balance is credited (with a ledger row) to `balance`.
  std::unique_ptr<MatchBot> Member(const std::string& name, std::int32_t balance, std::string* token = nullptr) {
    auto client = ConnectedMember(server_, name, {}, token);
    Credit(name, balance);
    return std::make_unique<MatchBot>(std::move(client), name);
  }
  // Members of those names with that balance, kept by the fixture; the bots in the same order.
  std::vector<MatchBot*> Members(std::initializer_list<const char*> names, std::int32_t balance) {
    std::vector<MatchBot*> bots;
    for (const char* name : names) {
      members_.push_back(Member(name, balance));
      bots.push_back(members_.back().get());
    }
    return bots;
  }
  void Credit(const std::string& name, std::int32_t delta) { CreditWithLedgerRow(db_, MemberId(name), delta); }
  std::int64_t MemberId(const std::string& name) {
    return db_.Number("SELECT id FROM members WHERE username = '" + name + "'");
  }
  std::int64_t Column(const std::string& name, const std::string& column) {
    return db_.Number("SELECT " + column + " FROM members WHERE username = '" + name + "'");
  }
  std::int64_t Balance(const std::string& name) { return Column(name, "amount"); }
  server::store::LedgerCheck Ledger() { return server::store::CheckLedger(server_.dir() + "/ludo.db"); }
  // Balances and open escrow together: what only rewards, credits and commission may change.
  std::int64_t MoneyHeld() {
    const auto figures = Ledger().figures;
    return figures.balances + figures.open_escrow;
  }

  std::string SeatAll(const std::vector<MatchBot*>& bots, int players, double fee) {
    return SeatAtOneTable(bots, players, fee);
  }

  ServerProcess server_;
  DatabaseFile db_{server_.dir() + "/ludo.db"};
  std::vector<std::unique_ptr<MatchBot>> members_;  // those made by Members
};

}  // namespace ludo::testing
