// Withdrawals and e-pins through the real service and the real admin command: the money conserved at each step,
// every refusal, a double press that buys once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <chrono>
#include <csignal>
#include <thread>

#include "server/store/sqlite_store.h"
#include "tests/integration/account_service/account_http.h"
#include "tests/integration/server/database_file.h"
#include "tests/integration/server/server_command.h"

namespace ludo::testing {
namespace {

// Sends withdrawals and pin purchases to the service over HTTP, runs the operator's commands
// against the same database, and checks the result both in the answers and in the SQLite file.
// Each test begins with ada holding 5000, bob holding nothing, and a session token for both. The
// service, the commands and the test's own connections meet only in that file, so a figure read by
// SQL is what has been committed. MoneyHeld and LedgerHolds check conservation from two sides: a
// sum taken here and the server's own ledger check.
constexpr char kWithdraw[] = "/api/BankTransferDetails/Withdral_click";
constexpr char kBuyPins[] = "/api/Funds/CalculateAmountByPin";

// The false turns off parse exceptions, so a body that is not JSON comes back as a discarded
// value. Looking up a key in such a value still throws, which gtest reports as a failure of that
// test.
nlohmann::json Json(const httplib::Result& answer) { return nlohmann::json::parse(Body(answer), nullptr, false); }

class MoneyTest : public AccountServiceTest {
 protected:
  void SetUp() override {
    // The base goes first: Member and Credit below need the server and its database file.
    AccountServiceTest::SetUp();
    ada_ = Member("ada");
    bob_ = Member("bob");
    Credit("ada", 5000);
  }
  std::string db() const { return server_.dir() + "/ludo.db"; }
  // Money the member holds, credited through the ledger as any credit is.
  void Credit(const std::string& name, std::int32_t amount) {
    // The name must already belong to a member, as the result of FindMember is dereferenced at
    // once. Going through ApplyLedger writes a ledger row with the balance; a bare UPDATE of the
    // amount would leave check-ledger with a balance no row explains.
    server::store::SqliteStore store(db());
    ASSERT_TRUE(store.ApplyLedger(store.FindMember(name)->id, amount, "test_credit", ""));
  }
  // Opens a fresh connection for each query and drops it afterwards, so no read transaction
  // lingers between two checks.
  std::int64_t Number(const std::string& sql) { return DatabaseFile(db()).Number(sql); }
  // Balances, reserved and paid-out withdrawals together: what check-ledger holds constant.
  std::int64_t MoneyHeld() {
    // A withdrawal of 1200 turns 5000 into 3800 + 1200, and a rejected one leaves the second sum
    // as its amount returns to the first. COALESCE is needed because sum over no rows is NULL,
    // which would make the whole result NULL. Money spent on pins is not counted, so this fits
    // withdrawals alone.
    return Number(
        "SELECT (SELECT sum(amount) FROM members) + "
        "(SELECT COALESCE(sum(amount), 0) FROM withdrawals WHERE state IN ('pending', 'paid'))");
  }
  void LedgerHolds(const char* figure) {
    // Exit status 0 is the verdict; the figure is a piece of text the report must also contain,
    // such as the split between reserved and paid out.
    const CommandResult check = RunServerCommand("check-ledger --db " + db());
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find(figure), std::string::npos) << check.output;
  }
  // The amount is text so that a test can send what is not a number, and the member in the form is
  // separate from the token so that the two can disagree.
  httplib::Result Withdraw(const std::string& amount, const Credentials& credentials,
                           const std::string& member = "ada") {
    return http_.PostForm(kWithdraw, {{"userid", member}, {"requestAmt", amount}}, credentials);
  }
  httplib::Result BuyPins(const std::string& count, const std::string& plan, const Credentials& credentials) {
    return http_.PostForm(kBuyPins, {{"noofpin", count}, {"planid", plan}}, credentials);
  }
  std::string ada_, bob_;
};

TEST_F(MoneyTest, AWithdrawalIsReservedThenPaidOrReturnedOnceByTheOperator) {
  const std::int64_t before = MoneyHeld();
  const auto first = Withdraw("1200", {kTestApiKey, ada_});
  ASSERT_EQ(Status(first), 200) << Body(first);
  const auto balance = Json(first)["balance"];
  // 5000 - 1200 = 3800. The service sends its figures as strings, so a comparison with a number
  // would fail.
  EXPECT_EQ(balance["netIncome"], "3800");
  EXPECT_EQ(balance["totalWithdraw"], "1200");
  EXPECT_EQ(balance["requestAmt"], "1200");
  EXPECT_EQ(balance["otp"], "");
  ASSERT_EQ(Status(Withdraw("500", {kTestApiKey, ada_})), 200);
  EXPECT_EQ(MoneyHeld(), before);
  // 1200 + 500 = 1700 are set aside, and nothing is paid before the operator decides.
  LedgerHolds("reserved 1700 + paid out 0");

  const auto history = Json(http_.Get("/api/BankTransferDetails/WithdrawlHistoryList?userid=ada", {kTestApiKey, ada_}));
  ASSERT_EQ(history["w"].size(), 2u) << history;
  EXPECT_EQ(history["w"][0]["requestAmt"], "500");  // newest first
  EXPECT_EQ(history["w"][0]["status"], "Pending");
  EXPECT_EQ(history["w"][1]["userID"], "ada");

  const std::string pending = RunServerCommand("admin withdrawals --db " + db()).output;
  EXPECT_NE(pending.find("2 pending withdrawals"), std::string::npos) << pending;
  // The rows are told apart by amount, which is why the two withdrawals must differ.
  const std::int64_t paid = Number("SELECT id FROM withdrawals WHERE amount = 1200");
  const std::int64_t returned = Number("SELECT id FROM withdrawals WHERE amount = 500");
  // The order matters: the first two commands settle both rows, so the next three meet withdrawals
  // already decided and must exit with 1, as must an id no row has. A command without its id exits
  // with 2.
  const struct {
    std::string command;
    int status;
  } decisions[] = {
      {"approve " + std::to_string(paid), 0},
      {"reject " + std::to_string(returned), 0},
      {"approve " + std::to_string(paid), 1},
      {"approve " + std::to_string(returned), 1},
      {"reject " + std::to_string(paid), 1},
      {"approve 999", 1},
      {"approve", 2},
  };
  for (const auto& d : decisions) {
    const CommandResult run = RunServerCommand("admin " + d.command + " --db " + db());
    EXPECT_EQ(run.status, d.status) << d.command << ": " << run.output;
  }
  // The balance was 3300 after both requests; the rejected 500 comes back to make 3800, and the
  // 1200 paid out still counts, so the sum is 5000 again.
  EXPECT_EQ(MoneyHeld(), before);
  LedgerHolds("reserved 0 + paid out 1200");
  const auto wallet = Json(http_.Get("/api/BankTransferDetails/getwalletbalance?userid=ada", {kTestApiKey, ada_}));
  EXPECT_EQ(wallet["balance"]["netIncome"], "3800");
  EXPECT_EQ(wallet["balance"]["totalWithdraw"], "1200");
  const auto decided = Json(http_.Get("/api/BankTransferDetails/WithdrawlHistoryList?userid=ada", {kTestApiKey, ada_}));
  // Still newest first: row 0 is the rejected 500, row 1 the paid 1200.
  EXPECT_EQ(decided["w"][0]["status"], "Rejected");
  EXPECT_EQ(decided["w"][1]["status"], "Paid");
}

TEST_F(MoneyTest, RefusedWithdrawalsMoveNothing) {
  // Text that is not a positive whole number within 32 bits gets 400, while a readable amount that
  // breaks a rule gets 409: 99 is just under the 100 accepted elsewhere in these tests, and 5001
  // is one more than the balance. The cases share one balance, so the checks after the loop cover
  // them all.
  const struct {
    const char* what;
    std::string amount;
    Credentials credentials;
    std::string member;
    int status;
    bool sorry;  // the body is a text the member's screen shows
  } cases[] = {
      {"zero", "0", {kTestApiKey, ada_}, "ada", 400, true},
      {"negative", "-5", {kTestApiKey, ada_}, "ada", 400, true},
      {"fractional", "1.5", {kTestApiKey, ada_}, "ada", 400, true},
      {"letters", "abc", {kTestApiKey, ada_}, "ada", 400, true},
      {"empty", "", {kTestApiKey, ada_}, "ada", 400, true},
      {"past 32 bits", "4294967296", {kTestApiKey, ada_}, "ada", 400, true},
      {"below the minimum", "99", {kTestApiKey, ada_}, "ada", 409, true},
      {"over the balance", "5001", {kTestApiKey, ada_}, "ada", 409, true},
      {"a wrong key", "100", {"K3Y0F7HE4CC0UN7SERV1CE000029", ada_}, "ada", 401, false},
      {"no token", "100", {kTestApiKey, ""}, "ada", 401, false},
      {"another member's token", "100", {kTestApiKey, bob_}, "ada", 403, false},
  };
  for (const auto& c : cases) {
    const auto answer = Withdraw(c.amount, c.credentials, c.member);
    EXPECT_EQ(Status(answer), c.status) << c.what << ": " << Body(answer);
    // Checked in both directions: the key and token refusals must not carry the member's text
    // either.
    EXPECT_EQ(Body(answer).find("Sorry") != std::string::npos, c.sorry) << c.what << ": " << Body(answer);
  }
  EXPECT_EQ(Number("SELECT amount FROM members WHERE username = 'ada'"), 5000);
  EXPECT_EQ(Number("SELECT count(*) FROM withdrawals"), 0);
  LedgerHolds("ledger holds");
}

TEST_F(MoneyTest, AWithdrawalWhileAnotherProcessHoldsTheWriteLockIsAnswered503AndMovesNothing) {
  const std::int64_t before = MoneyHeld();
  // One connection has to live across the request, since closing it would release the lock.
  DatabaseFile outside(db());
  // IMMEDIATE takes SQLite's write lock at once; a plain BEGIN would wait for the first write and
  // block nobody.
  outside.Exec("BEGIN IMMEDIATE");
  const auto refused = Withdraw("700", {kTestApiKey, ada_});
  EXPECT_EQ(Status(refused), 503) << Body(refused);
  outside.Exec("ROLLBACK");
  EXPECT_EQ(Number("SELECT count(*) FROM withdrawals"), 0);
  ASSERT_EQ(Status(Withdraw("700", {kTestApiKey, ada_})), 200);
  // 5000 - 700 = 4300, so the refused request took nothing and did not go through late.
  EXPECT_EQ(Number("SELECT amount FROM members WHERE username = 'ada'"), 4300);
  EXPECT_EQ(MoneyHeld(), before);
  EXPECT_TRUE(server_.Running());
}

TEST_F(MoneyTest, WithdrawalsOfClientsThatLeaveBeforeTheirAnswerAreStoredWholeOrNotAtAll) {
  const std::int64_t before = MoneyHeld();
  // A client that gave up may next write on a connection the server has closed: an error, not the end of the test.
  std::signal(SIGPIPE, SIG_IGN);
  {
    // Each gives up a millisecond after sending, while its write waits for its batch's sync.
    // Fewer than the connections one address may hold, with the one that asks next.
    std::vector<std::thread> leaving;
    // Four threads of ten requests ask for at most 4000 of the 5000, so the balance cannot run out
    // and the request that follows can still succeed.
    for (int i = 0; i < 4; ++i)
      leaving.emplace_back([&] {
        AccountHttp impatient(server_.HttpPort(), std::chrono::milliseconds(1));
        for (int n = 0; n < 10; ++n)
          impatient.PostForm(kWithdraw, {{"userid", "ada"}, {"requestAmt", "100"}}, {kTestApiKey, ada_});
      });
    // Joined inside the block, because destroying a thread that is still joinable ends the
    // process.
    for (auto& t : leaving) t.join();
  }
  // The connections of the clients that left close once their writes are answered; until then they may
  // fill this address's share, and a new connection is refused at once.
  int status = 0, attempts = 0;
  // Retries while there is no answer or a 503, with pauses adding up to about ten seconds; another
  // status ends the loop and fails the assertion below. The counter also includes the last try, so
  // it equals the requests sent here.
  for (; attempts < 200 && (status == 0 || status == 503); ++attempts) {
    if (attempts > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    status = Status(Withdraw("100", {kTestApiKey, ada_}));
  }
  ASSERT_EQ(status, 200);
  // Each figure in one statement: a write of a client that left may still be committing.
  EXPECT_EQ(Number("SELECT (SELECT amount FROM members WHERE username = 'ada') + "
                   "100 * (SELECT count(*) FROM withdrawals)"),
            5000);
  // With k rows stored, the sum above is (5000 - 100k) + 100k, whatever k is. This bound limits k
  // itself: success on the third try allows 43 rows at most, and one request stored twice could
  // exceed it.
  EXPECT_LE(Number("SELECT count(*) FROM withdrawals"), 40 + attempts);
  EXPECT_EQ(MoneyHeld(), before);
  LedgerHolds("ledger holds");
  EXPECT_TRUE(server_.Running());
}

TEST_F(MoneyTest, ADoublePressBuysPinsOnceAndTheAnswersAgree) {
  // Two connections, as a second press of the button sends its request while the first is on its way.
  std::pair<int, std::string> answers[2];
  std::thread presses[2];
  for (int i = 0; i < 2; ++i)
    presses[i] = std::thread([&, i] {
      const auto answer =
          AccountHttp(server_.HttpPort()).PostForm(kBuyPins, {{"noofpin", "2"}, {"planid", "2"}}, {kTestApiKey, ada_});
      // Each thread fills its own slot and both are joined before the slots are read, so no lock
      // is needed.
      answers[i] = {Status(answer), Body(answer)};
    });
  for (auto& press : presses) press.join();
  for (const auto& [status, body] : answers) {
    ASSERT_EQ(status, 200) << body;
    const auto json = nlohmann::json::parse(body, nullptr, false);
    EXPECT_EQ(json["netbalance"], "4000");
    EXPECT_EQ(json["msg"], "2 Silver pins bought for 1000.");
  }
  // Two pins at 500 take 5000 to 4000. A second purchase would have left 3000, so both answers
  // saying 4000 and this single row show that the later press got the first one's result.
  EXPECT_EQ(Number("SELECT count(*) FROM pin_purchases"), 1);
  EXPECT_EQ(Number("SELECT count(*) FROM epins"), 2);
  EXPECT_EQ(Json(http_.Get("/api/Funds/BindEwelate?userid=ada", {kTestApiKey, ada_}))["netbalance"], "4000");
  LedgerHolds("ledger holds");
}

TEST_F(MoneyTest, RefusedPurchasesSayWhyAndMoveNothing) {
  const struct {
    const char* what;
    std::string count, plan;
    Credentials credentials;
    int status;
  } cases[] = {
      {"no pins", "0", "1", {kTestApiKey, ada_}, 400},
      {"letters", "two", "1", {kTestApiKey, ada_}, 400},
      {"past the most a purchase buys", "101", "1", {kTestApiKey, ada_}, 400},
      {"no such plan", "1", "9", {kTestApiKey, ada_}, 400},
      {"over the balance", "6", "3", {kTestApiKey, ada_}, 409},
      {"a wrong key", "1", "1", {"", ada_}, 401},
      {"no token", "1", "1", {kTestApiKey, ""}, 401},
  };
  for (const auto& c : cases) {
    const auto answer = BuyPins(c.count, c.plan, c.credentials);
    EXPECT_EQ(Status(answer), c.status) << c.what << ": " << Body(answer);
    // The 401 answers are not parsed, as no message is required of them. A missing msg falls back
    // to the empty string and fails like an empty one.
    if (c.status == 400 || c.status == 409) {
      EXPECT_FALSE(Json(answer).value("msg", "").empty()) << c.what;
    }
  }
  // Bob's token buys for bob, whom the form cannot name otherwise: with no balance, he is refused.
  EXPECT_EQ(Status(BuyPins("1", "1", {kTestApiKey, bob_})), 409);
  EXPECT_EQ(Number("SELECT amount FROM members WHERE username = 'ada'"), 5000);
  EXPECT_EQ(Number("SELECT count(*) FROM epins"), 0);
  LedgerHolds("ledger holds");
}

TEST_F(MoneyTest, TheOperatorsTransfersAndActivationsReachTheMembersLists) {
  const auto empty = Json(http_.Get("/api/Funds/DisplayFundsTransferByAdmin?userid=ada", {kTestApiKey, ada_}));
  EXPECT_EQ(empty["f"].size(), 0u) << empty;
  EXPECT_EQ(Json(http_.Get("/api/Activation/Activation_History?userid=ada", {kTestApiKey, ada_})),
            nlohmann::json::array());
  // The 3 here is a number of pins, while in the next command it is the plan.
  ASSERT_EQ(RunServerCommand("admin transfer-pins ada 3 --plan 2 --remark welcome --db " + db()).status, 0);
  ASSERT_EQ(RunServerCommand("admin activate ada 3 --db " + db()).status, 0);

  const auto transfers = Json(http_.Get("/api/Funds/DisplayFundsTransferByAdmin?userid=ada", {kTestApiKey, ada_}));
  ASSERT_EQ(transfers["f"].size(), 1u) << transfers;
  const auto& row = transfers["f"][0];
  EXPECT_EQ(row["noofpin"], "3");
  EXPECT_EQ(row["planid"], "2");
  // Three Silver pins at 500 each.
  EXPECT_EQ(row["amount"], "1500");
  EXPECT_EQ(row["userid"], "ada");
  EXPECT_EQ(row["plan_name"], "Silver");
  EXPECT_EQ(row["remark"], "welcome");
  const auto activations = Json(http_.Get("/api/Activation/Activation_History?userid=ada", {kTestApiKey, ada_}));
  // Asserted before indexing, since this list is a bare array, unlike the transfers under "f".
  ASSERT_TRUE(activations.is_array() && activations.size() == 1u) << activations;
  EXPECT_EQ(activations[0]["plan_name"], "Gold");
  EXPECT_FALSE(activations[0]["date"].get<std::string>().empty());
  // Bob sees none of ada's.
  EXPECT_EQ(Json(http_.Get("/api/Funds/DisplayFundsTransferByAdmin?userid=bob", {kTestApiKey, bob_}))["f"].size(), 0u);
  // The transfer is listed with an amount of 1500, yet the member is not charged for it.
  EXPECT_EQ(Json(http_.Get("/api/Funds/BindEwelate?userid=ada", {kTestApiKey, ada_}))["netbalance"], "5000");
}

}  // namespace
}  // namespace ludo::testing
