// The dashboard, wallet and withdrawal history panels against the stand-in service.
#include <gtest/gtest.h>

#include "account_fixture.h"
#include "client/account/income_wallet_summary.h"
#include "client/platform/log.h"

namespace ludo::testing {
namespace {

// Drives the dashboard, wallet and withdrawal history panels through clicks and typed text, then
// compares the shown texts with the scripted answers and the recorded requests. A test scripts the
// answer first, then opens the menus and the panel, and waits for the request before it reads a
// text. Held answers let a test act between a request and its answer, for a second press, a panel
// shown again or a screen that is left. Request counts add up within a test, so later waits name a
// running total.
constexpr const char* kDashboard = "/api/Dashboard/Details";
constexpr const char* kWallet = "/api/BankTransferDetails/getwalletbalance";
constexpr const char* kWithdraw = "/api/BankTransferDetails/Withdral_click";
constexpr const char* kHistory = "/api/BankTransferDetails/WithdrawlHistoryList";

// Builds a wallet answer with the figures as JSON strings: Balance("900", "600", "300") gives a
// total income of 900, a net income of 600 and 300 withdrawn. The two one-time passwords are
// included so that a test can check what becomes of them.
std::string Balance(const std::string& total, const std::string& net, const std::string& withdrawn) {
  return R"({"balance":{"totalIncome":")" + total + R"(","netIncome":")" + net + R"(","totalWithdraw":")" +
         withdrawn + R"(","otp":"123456","hdnotp":"654321"}})";
}

// Rows differ only in their amount, and a comma goes before each one but the first. An empty list
// would give {"w":[]}.
std::string History(std::initializer_list<const char*> amounts) {
  std::string rows;
  for (const char* amount : amounts) {
    if (!rows.empty()) rows += ',';
    rows += R"({"userID":"7","requestAmt":")" + std::string(amount) +
            R"(","fname":"Ann","status":"Pending","requestdate":"2026-12-24"})";
  }
  return R"({"w":[)" + rows + "]}";
}

class MoneyPanelsTest : public AccountFixture {
 protected:
  // The history list's rows below its column heads, as "index amount" each.
  std::vector<std::string> HistoryRows() {
    std::vector<std::string> rows;
    Node* list = Find("WithdrawalHistoryList");
    // The marker makes a missing list differ from an empty one: a comparison with expected rows
    // fails and prints it, and a check for no rows fails as well.
    if (list == nullptr) return {"<no list>"};
    EXPECT_EQ(list->child(0)->name(), "WithdrawalHistoryHeads") << "the first child always stays";
    for (std::size_t i = 1; i < list->childCount(); ++i) {
      Node* row = list->child(i);
      // Joins the shown number and amount, so a second row of 250 reads "2 250" and one comparison
      // covers order, numbering and content.
      rows.push_back(row->FindChild("IndexText")->GetComponent<Text>()->text() + " " +
                     row->FindChild("AmountText")->GetComponent<Text>()->text());
    }
    return rows;
  }
  // Starts from known figures, 900, 600 and 300, that the callers compare with later. A failed
  // assertion here ends only this helper, not the calling test.
  void OpenWallet() {
    stub.On(kWallet, Balance("900", "600", "300"));
    OpenMenus();
    OpenPanel("WalletPanel");
    ASSERT_TRUE(AwaitRequests(kWallet));
  }
};

TEST_F(MoneyPanelsTest, DashboardShowsEveryFigureAsReceived) {
  // Created before the menus open, so that lines logged while they load are captured too.
  LogCapture captured;
  // The referral link is empty and there is no mobile key; the checks on the mobile text and the
  // referral button depend on both.
  stub.On(kDashboard, R"({"income":{"LevelIncome":"12.50","WithdrawIncome":"40","NetIncome":"60","TotalIncome":"100",
      "TotalTeam":"9","TotalDirect":"3","hreferral":"","UserID":"LD7","Username":"ann","Email":"a@x.org",
      "DOJ":"2026-01-02","PackageName":"Gold","PackageAmount":"500","DateofActivate":"2026-01-03","IDType":"x"}})");
  OpenMenus();
  ASSERT_TRUE(AwaitRequests(kDashboard));
  EXPECT_EQ(stub.SeenAt(kDashboard)[0].Header("SecretKey"), kKey);
  EXPECT_EQ(TextOf("TotalIncomeText"), "100");
  EXPECT_EQ(TextOf("NetIncomeText"), "60");
  EXPECT_EQ(TextOf("WithdrawIncomeText"), "40");
  EXPECT_EQ(TextOf("LevelIncomeText"), "12.50");
  EXPECT_EQ(TextOf("TotalTeamText"), "9");
  EXPECT_EQ(TextOf("TotalDirectText"), "3");
  EXPECT_EQ(TextOf("UserIdText"), "LD7");
  EXPECT_EQ(TextOf("PackageNameText"), "Gold");
  EXPECT_EQ(TextOf("MobileText"), "") << "a missing key shows an empty text";
  EXPECT_FALSE(NoRecordShown());
  Click("ReferralButton");  // an empty link opens nothing
  EXPECT_FALSE(captured.Contains("device:"));
}

TEST_F(MoneyPanelsTest, DashboardWithoutItsRecordShowsTheNotice) {
  // One body is valid JSON without the income record, the other is no JSON at all. Here both lead
  // to the notice, while the wallet stays silent on an unreadable body.
  for (const char* body : {R"({"other":1})", "not json"}) {
    stub.On(kDashboard, body);
    OpenMenus();
    ASSERT_TRUE(AwaitRequests(kDashboard, stub.SeenAt(kDashboard).size() + 1));
    EXPECT_TRUE(NoRecordShown()) << body;
  }
}

TEST_F(MoneyPanelsTest, WalletShowsItsThreeFiguresAndNeverTheOneTimePasswords) {
  LogCapture captured;
  OpenWallet();
  EXPECT_EQ(TextOf("TotalIncomeText"), "900");
  EXPECT_EQ(TextOf("NetIncomeText"), "600");
  EXPECT_EQ(TextOf("TotalWithdrawText"), "300");
  auto* wallet = Find("WalletPanel")->GetComponent<IncomeWalletSummary>();
  // The record is turned back into text, so the password would be found under whatever key it was
  // kept.
  EXPECT_EQ(ToJsonText(wallet->data).find("123456"), std::string::npos) << "the answer's OTP is not kept";
  for (const std::string& line : captured.lines()) EXPECT_EQ(line.find("123456"), std::string::npos) << line;
}

TEST_F(MoneyPanelsTest, WalletFailuresFollowTheirOwnOrder) {
  // The body is readable JSON despite the 503, and the missing balance brings up the notice.
  stub.On(kWallet, R"({"message":"service down"})", 503);
  OpenMenus();
  OpenPanel("WalletPanel");
  ASSERT_TRUE(AwaitRequests(kWallet));
  EXPECT_TRUE(NoRecordShown()) << "a JSON answer without balance shows the notice";
  Click("NoRecordOk");
  stub.On(kWallet, "<html>", 500);
  // Going to another panel and back makes the wallet show again, which sends its second request.
  OpenPanel("DashboardPanel");  // the side menu is open after OK
  OpenPanel("WalletPanel");
  ASSERT_TRUE(AwaitRequests(kWallet, 2));
  EXPECT_FALSE(NoRecordShown()) << "an unreadable body shows nothing";
}

TEST_F(MoneyPanelsTest, AmountsMustBePositiveWholeNumbersAndAreSentPlain) {
  // Outer spaces and leading zeros are dropped, so " 0042 " gives 42. One plus sign is allowed, a
  // second sign is not. 2147483647 is the largest 32-bit int and passes, while 2147483648 no
  // longer fits and gives no amount.
  const struct {
    const char* typed;
    std::optional<int> amount;
  } cases[] = {{"250", 250},   {" 0042 ", 42},   {"+7", 7},    {"0", std::nullopt},     {"-5", std::nullopt},
               {"", std::nullopt}, {"12a", std::nullopt}, {"1.5", std::nullopt}, {"2147483648", std::nullopt},
               {"2147483647", 2147483647}, {"--1", std::nullopt}, {"+-1", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(IncomeWalletSummary::ParseAmount(c.typed), c.amount) << c.typed;

  OpenWallet();
  // The answer matches a withdrawal of 42: 600 - 42 = 558 and 300 + 42 = 342. Both differ from the
  // opening figures, so the new texts can only come from this answer.
  stub.On(kWithdraw, Balance("900", "558", "342"));
  for (const char* bad : {"0", "-5", "abc", "", "99999999999"}) {
    SetField("WithdrawalAmountField", bad);
    Click("WithdrawButton");
  }
  // Lets outstanding work finish, so that a request sent by mistake would be recorded before the
  // check for none.
  Settle();
  EXPECT_TRUE(stub.SeenAt(kWithdraw).empty());
  EXPECT_EQ(Notice(), "<no notice>");
  SetField("WithdrawalAmountField", " 0042 ");
  Click("WithdrawButton");
  ASSERT_TRUE(AwaitRequests(kWithdraw));
  const auto seen = stub.SeenAt(kWithdraw);
  // The amount is sent as the parsed number, not as typed. In the member's name the space, "&",
  // "=" and the two UTF-8 bytes of the accented letter are percent-encoded; a bare "&" would end
  // the field early.
  EXPECT_EQ(seen[0].body, "userid=ann%20%26%20bob%3D1%20%C3%A9&requestAmt=42");
  EXPECT_EQ(TextOf("NetIncomeText"), "558") << "the answer's balance shows at once";
  EXPECT_EQ(TextOf("TotalWithdrawText"), "342");
}

TEST_F(MoneyPanelsTest, TheWithdrawButtonIsOffFromThePressToTheAnswer) {
  OpenWallet();
  stub.On(kWithdraw, {{200, Balance("900", "500", "400"), /*held=*/true}});
  SetField("WithdrawalAmountField", "100");
  Click("WithdrawButton");
  // Waits only until the request has arrived, since its answer is held back until the release
  // below.
  ASSERT_TRUE(RunUntil([&] { return stub.SeenAt(kWithdraw).size() == 1; }));
  auto* button = Find("WithdrawButton")->GetComponent<Button>();
  EXPECT_FALSE(button->interactable());
  // Calls the handler directly, past the disabled button, so the component itself has to refuse a
  // second withdrawal while one is pending.
  Find("WalletPanel")->GetComponent<IncomeWalletSummary>()->OnWithdraw();  // a second press of any kind
  stub.Release();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(button->interactable());
  EXPECT_EQ(stub.SeenAt(kWithdraw).size(), 1u);
  EXPECT_EQ(TextOf("NetIncomeText"), "500");
}

TEST_F(MoneyPanelsTest, WithdrawalAnswersShowTheRefusalOrTheNotice) {
  // The second and the last case are both plain text with status 200, yet one is shown as a
  // refusal and the other brings the notice, so the wording decides. A JSON message is shown as
  // the refusal with status 409.
  const struct {
    int status;
    const char* body;
    const char* notice;
    bool noRecord;
  } cases[] = {{409, R"({"message":"Sorry, your net income is 600"})", "Sorry, your net income is 600", false},
               {200, "Sorry, not today", "Sorry, not today", false},
               {500, "broken", "<no notice>", true},
               {200, R"({"msg":"ok"})", "<no notice>", true},
               {200, "not json", "<no notice>", true}};
  for (const auto& c : cases) {
    OpenWallet();
    stub.On(kWithdraw, c.body, c.status);
    // Earlier rounds have left requests behind, so the wait is for one more than this: in the
    // third round the count is 2 and the wait is for 3.
    const std::size_t before = stub.SeenAt(kWithdraw).size();
    SetField("WithdrawalAmountField", "10");
    Click("WithdrawButton");
    ASSERT_TRUE(AwaitRequests(kWithdraw, before + 1));
    EXPECT_EQ(Notice(), c.notice) << c.body;
    EXPECT_EQ(NoRecordShown(), c.noRecord) << c.body;
    EXPECT_EQ(TextOf("NetIncomeText"), "600") << "the figures stay";
  }
}

TEST_F(MoneyPanelsTest, HistoryRowsAreNumberedAndARefillReplacesThem) {
  // One answer per showing of the panel, in this order: three rows, one row, none.
  stub.On(kHistory, {{200, History({"100", "250", "40"})}, {200, History({"75"})}, {200, R"({"w":[]})"}});
  OpenMenus();
  OpenPanel("WithdrawalHistoryPanel");
  ASSERT_TRUE(AwaitRequests(kHistory));
  EXPECT_EQ(HistoryRows(), (std::vector<std::string>{"1 100", "2 250", "3 40"}));
  EXPECT_FALSE(Shown("NoWithdrawalsText"));
  OpenPanel("WalletPanel");
  OpenPanel("WithdrawalHistoryPanel");
  ASSERT_TRUE(AwaitRequests(kHistory, 2));
  EXPECT_EQ(HistoryRows(), (std::vector<std::string>{"1 75"}));
  OpenPanel("WalletPanel");
  OpenPanel("WithdrawalHistoryPanel");
  ASSERT_TRUE(AwaitRequests(kHistory, 3));
  // A missing list would give the marker text, so this also proves that the list itself is still
  // there.
  EXPECT_TRUE(HistoryRows().empty());
  EXPECT_FALSE(NoRecordShown()) << "an empty history is no failure";
  EXPECT_TRUE(Shown("NoWithdrawalsText"));
}

TEST_F(MoneyPanelsTest, ShowingTheHistoryAgainReadsOnlyTheSecondAnswer) {
  // The first answer is held, so the older request is answered after the newer one.
  stub.On(kHistory, {{200, History({"1", "2"}), /*held=*/true}, {200, History({"3"})}});
  OpenMenus();
  OpenPanel("WithdrawalHistoryPanel");
  ASSERT_TRUE(RunUntil([&] { return stub.SeenAt(kHistory).size() == 1; }));
  OpenPanel("WalletPanel");
  OpenPanel("WithdrawalHistoryPanel");
  // The first answer is still held: the second is answered first.
  ASSERT_TRUE(RunUntil([&] { return HistoryRows() == std::vector<std::string>{"1 3"}; }));
  // The late answer carries the rows 1 and 2. If the panel still read it, they would replace or
  // join the newer row.
  stub.Release();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(HistoryRows(), (std::vector<std::string>{"1 3"}));
}

TEST_F(MoneyPanelsTest, HistoryFailuresShowTheNoticeAndKeepTheRows) {
  // The first case has a well-formed list but status 500, so for the history the status alone is
  // enough to fail. The last one is valid JSON with the list under a key the panel does not read.
  const struct {
    int status;
    std::string body;
  } cases[] = {{500, History({"9"})}, {200, "not json"}, {200, R"({"rows":[]})"}};
  for (const auto& c : cases) {
    stub.On(kHistory, {{200, History({"5", "6"})}, {c.status, c.body}});
    const std::size_t before = stub.SeenAt(kHistory).size();
    OpenMenus();
    OpenPanel("WithdrawalHistoryPanel");
    ASSERT_TRUE(AwaitRequests(kHistory, before + 1));
    // Without these two rows first, the later check that they were kept would prove nothing.
    ASSERT_EQ(HistoryRows().size(), 2u);
    OpenPanel("WalletPanel");
    OpenPanel("WithdrawalHistoryPanel");
    ASSERT_TRUE(AwaitRequests(kHistory, before + 2));
    EXPECT_TRUE(NoRecordShown()) << c.body;
    EXPECT_EQ(HistoryRows(), (std::vector<std::string>{"1 5", "2 6"})) << c.body;
  }
}

TEST_F(MoneyPanelsTest, LeavingWhileAWithdrawalIsPendingReadsNoAnswer) {
  OpenWallet();
  stub.On(kWithdraw, {{200, "Sorry, late", /*held=*/true}});
  SetField("WithdrawalAmountField", "100");
  Click("WithdrawButton");
  ASSERT_TRUE(RunUntil([&] { return stub.SeenAt(kWithdraw).size() == 1; }));
  Click("BackButton");
  // The scene change takes effect in a frame, so one has to run before the active scene is
  // checked.
  Frame();
  ASSERT_EQ(engine().activeScene(), "Lobby");
  stub.Release();
  ASSERT_TRUE(Settle());
  // Gives a late callback some frames in which to put up a notice, so that its absence means
  // something.
  Frames(3);
  EXPECT_EQ(Notice(), "<no notice>") << "the answer belongs to a screen that is gone";
}

TEST_F(MoneyPanelsTest, AnAnswerCutInsideAUtf8CharacterIsUnreadable) {
  // 0xC3 opens a two-byte UTF-8 character, but a quote follows instead of the second byte. The
  // literal is not a raw string because the \x escapes have to be processed.
  stub.On(kHistory, "{\"w\":[{\"fname\":\"Ann \xC3\"}]}");
  OpenMenus();
  OpenPanel("WithdrawalHistoryPanel");
  ASSERT_TRUE(AwaitRequests(kHistory));
  EXPECT_TRUE(NoRecordShown());
  EXPECT_TRUE(HistoryRows().empty());
}

}  // namespace
}  // namespace ludo::testing
