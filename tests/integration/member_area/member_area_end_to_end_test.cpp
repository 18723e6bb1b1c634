// The member area end to end: a member signed up on the entry screens opens every panel of "Menus" from the
// lobby against a real ludo-server, sees the store's data, changes details and password; refusals show the notice.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/integration/member_area/member_area_fixture.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

// Drives the client's screens the way a member does and checks what they show against the server's
// answers and the database rows. Each test signs up a fresh member whose balance starts at
// kReward, then opens panels, fills fields and clicks. Requests are asynchronous, so a step is
// followed by a wait, through RunUntil or Settled, before its result is read. A saved change is
// read back after Reopen, because the field would otherwise show just what was typed. The money
// tests take MoneyHeld before acting and compare it afterwards. The session token and the API key
// are static client state that the tests share with the code they drive.
TEST_F(MemberAreaEndToEnd, DashboardAndWalletShowTheStoresFigures) {
  EnterMenus("menumara");
  ASSERT_TRUE(RunUntil([&] { return TextOf("UserIdText") == "menumara"; })) << server_->ReadLog();
  EXPECT_EQ(TextOf("EmailText"), "menumara@example.org");
  EXPECT_EQ(TextOf("NetIncomeText"), std::to_string(kReward));
  EXPECT_EQ(TextOf("TotalIncomeText"), std::to_string(kReward));
  EXPECT_EQ(TextOf("WithdrawIncomeText"), "0");
  EXPECT_FALSE(NoRecordShown());

  OpenPanel("WalletPanel");
  // The text is compared first; Settled runs frames of its own until no request is in flight, so
  // the reads below see the finished answer.
  ASSERT_TRUE(RunUntil([&] { return TextOf("NetIncomeText") == std::to_string(kReward) && Settled(); }));
  EXPECT_EQ(TextOf("TotalWithdrawText"), "0");
  // The figure on screen and the member's row must agree: both are kReward, since the collected
  // reward is the only money so far.
  EXPECT_EQ(db().Number("SELECT amount FROM members WHERE id = " + std::to_string(MemberId("menumara"))), kReward);
  EXPECT_FALSE(NoRecordShown());

  Click("BackButton");
  ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Lobby"; }));
}

TEST_F(MemberAreaEndToEnd, ProfileChangesAreStoredAndBadValuesAreRefused) {
  EnterMenus("menuprofile");
  OpenPanel("ProfilePanel");
  ASSERT_TRUE(RunUntil([&] { return FieldText("EmailField") == "menuprofile@example.org"; })) << server_->ReadLog();
  EXPECT_EQ(FieldText("UserIdField"), "menuprofile");
  EXPECT_EQ(FieldText("MobileField"), "") << "an empty value leaves its prompt as a placeholder, not as text";

  Click("NameField");
  // The stored name equals the user name, so the field becomes "menuprofile Mara", which is what
  // the reopened panel must show.
  Type(" Mara");  // typed at the end of the stored name
  SetField("MobileField", "9876543210");
  // Typed in lower case on purpose: the value comes back as "ABCDE1234F", so the stored form is
  // upper case.
  SetField("PannoField", "abcde1234f");
  SetField("PinCodeField", "560001");
  // Entered day first and read back year first: 24/12/1990 returns as 1990-12-24.
  SetField("DobField", "24/12/1990");
  Click("Avatar3Button");
  Click("UpdateDetailsButton");
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(NoRecordShown()) << server_->ReadLog();

  // Without the fresh fetch the checks below would pass on the text just typed, even if the server
  // had stored nothing.
  Reopen("ProfilePanel");
  ASSERT_TRUE(RunUntil([&] { return FieldText("MobileField") == "9876543210" && Settled(); }));
  EXPECT_EQ(FieldText("NameField"), "menuprofile Mara");
  EXPECT_EQ(FieldText("PannoField"), "ABCDE1234F");
  EXPECT_EQ(FieldText("PinCodeField"), "560001");
  EXPECT_EQ(FieldText("DobField"), "1990-12-24");
  // Looks for the mark under Avatar3 itself, since a mark shown on another avatar would satisfy
  // Shown alone.
  EXPECT_TRUE(Shown("ChosenMark") && Find("Avatar3")->FindChild("ChosenMark")->activeSelf())
      << "the stored avatar is marked";

  SetField("MobileField", "12");
  Click("UpdateDetailsButton");
  // Dismissing the notice matters for later steps: one left open would be taken for the result of
  // the next action.
  ASSERT_TRUE(NoRecordShownAndDismissed()) << "a refused update shows the notice";
  Reopen("ProfilePanel");
  ASSERT_TRUE(RunUntil([&] { return FieldText("MobileField") == "9876543210" && Settled(); }))
      << "nothing of the refused update was stored";
}

TEST_F(MemberAreaEndToEnd, BankDetailsAreShownWhenStoredAndBadOnesAreRefused) {
  EnterMenus("menubank");
  OpenPanel("BankPanel");
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(NoRecordShown());
  EXPECT_EQ(FieldText("AccountNumberField"), "");

  SetField("AccountNumberField", "123456789012");
  SetField("HolderNameField", "Mara Bank");
  // Lower case again, to see it come back as "SBIN0001234".
  SetField("IFSCField", "sbin0001234");
  SetField("BankNameField", "State Bank");
  Click("BankUpdateButton");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(FieldText("BranchNameField"), "") << "four of five fields: nothing is sent";
  SetField("BranchNameField", "MG Road");
  Click("BankUpdateButton");
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(NoRecordShown()) << server_->ReadLog();

  Reopen("BankPanel");
  ASSERT_TRUE(RunUntil([&] { return FieldText("IFSCField") == "SBIN0001234" && Settled(); }));
  EXPECT_EQ(FieldText("AccountNumberField"), "123456789012");
  EXPECT_EQ(FieldText("BranchNameField"), "MG Road");

  // A malformed code in an otherwise complete form, so the refusal can only be about this field;
  // the reopened panel must still show the earlier code.
  SetField("IFSCField", "NOT-AN-IFSC");
  Click("BankUpdateButton");
  ASSERT_TRUE(NoRecordShownAndDismissed());
  Reopen("BankPanel");
  ASSERT_TRUE(RunUntil([&] { return FieldText("IFSCField") == "SBIN0001234" && Settled(); }));
}

TEST_F(MemberAreaEndToEnd, PasswordChangesOnlyWithTheRightOldPassword) {
  EnterMenus("menupass");
  OpenPanel("PasswordPanel");
  EXPECT_EQ(FieldText("UsernameField"), "menupass");
  // The characters &, = and # separate or end values in URL encoding, so this password also
  // exercises how the panel's fields are sent.
  const std::string newPassword = "N3w&pass=#1";
  SetField("OldPasswordField", "wrong-old");
  SetField("NewPasswordField", newPassword);
  SetField("ConfirmPasswordField", newPassword);
  Click("PasswordButton");
  ASSERT_TRUE(Settled());
  // The wording of the refusal is left open: it is enough that there is a notice and that it is
  // not the one for success.
  const std::string refusal = LastNotice();
  EXPECT_NE(refusal, "<no notice>");
  EXPECT_NE(refusal, "Password changed.");

  // Only the old password is typed again; the press relies on the other two fields still holding
  // newPassword.
  SetField("OldPasswordField", kPassword);
  Click("PasswordButton");
  ASSERT_TRUE(Settled());
  ASSERT_EQ(LastNotice(), "Password changed.") << server_->ReadLog();

  // The bank screen's change, back to the first password: the old one must now be the new one.
  OpenPanel("BankPanel");
  SetField("BankOldPasswordField", newPassword);
  SetField("BankNewPasswordField", kPassword);
  // One extra character makes the two entries differ. The notice is read without waiting for a
  // request, so it has to come from the click itself.
  SetField("BankConfirmPasswordField", kPassword + std::string("x"));
  Click("BankPasswordButton");
  EXPECT_EQ(LastNotice(), "Password Should be same");
  SetField("BankConfirmPasswordField", kPassword);
  Click("BankPasswordButton");
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(NoRecordShown()) << "the new password was the old one";
  SetField("BankOldPasswordField", newPassword);
  Click("BankPasswordButton");
  ASSERT_TRUE(NoRecordShownAndDismissed()) << "the changed-back password no longer takes the new one as old";
}

TEST_F(MemberAreaEndToEnd, WithdrawalsAreReservedOnceThenPaidOrReturnedWithTheMoneyConserved) {
  EnterMenus("menupay");
  const std::string member = std::to_string(MemberId("menupay"));
  // Taken before the first request as the reference for the whole test; it sums over all members,
  // not just this one.
  const std::int64_t held = MoneyHeld();
  OpenPanel("WalletPanel");
  ASSERT_TRUE(RunUntil([&] { return TextOf("NetIncomeText") == std::to_string(kReward) && Settled(); }));

  SetField("WithdrawalAmountField", "100");
  Click("WithdrawButton");
  // Has to be read before Settled, because the answer is what turns the button on again.
  EXPECT_FALSE(Find("WithdrawButton")->GetComponent<Button>()->interactable()) << "off until the answer";
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(NoRecordShown()) << server_->ReadLog();
  EXPECT_EQ(TextOf("NetIncomeText"), std::to_string(kReward - 100)) << "the answer's figures show at once";
  EXPECT_EQ(TextOf("TotalWithdrawText"), "100");
  // The amount moves from the balance to a pending withdrawal: (kReward - 100) + 100 is kReward
  // again, so MoneyHeld stays the same.
  EXPECT_EQ(db().Number("SELECT amount FROM members WHERE id = " + member), kReward - 100);
  EXPECT_EQ(MoneyHeld(), held) << "reserved, not gone";

  SetField("WithdrawalAmountField", "1000");
  Click("WithdrawButton");
  ASSERT_TRUE(Settled());
  EXPECT_NE(LastNotice().find("Sorry"), std::string::npos) << LastNotice();
  EXPECT_EQ(TextOf("NetIncomeText"), std::to_string(kReward - 100)) << "a refused request changes nothing";
  // A different amount from the first, because WithdrawalOf finds a request by member and amount.
  // The two together take 100 + 120 = 220 off the balance.
  SetField("WithdrawalAmountField", "120");
  Click("WithdrawButton");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(TextOf("NetIncomeText"), std::to_string(kReward - 220));
  EXPECT_EQ(MoneyHeld(), held);

  OpenPanel("WithdrawalHistoryPanel");
  // Two rows for three presses: the refused 1000 must not leave a row behind.
  ASSERT_TRUE(RunUntil([&] { return HistoryRows().size() == 2 && Settled(); }));
  EXPECT_EQ(db().Number("SELECT count(*) FROM withdrawals WHERE member_id = " + member), 2) << "each press once";

  // The operator pays the first out and returns the second.
  Operator("approve " + std::to_string(WithdrawalOf(member, 100)));
  // Rejecting puts 120 back: kReward - 220 + 120 is kReward - 100, and the paid 100 still counts
  // in MoneyHeld, so the sum is unchanged.
  Operator("reject " + std::to_string(WithdrawalOf(member, 120)));
  EXPECT_EQ(MoneyHeld(), held) << "paid out counts as held until it leaves the books; returned is balance again";
  const CommandResult check = RunServerCommand("check-ledger --db " + DbPath());
  EXPECT_EQ(check.status, 0) << check.output;

  Reopen("WithdrawalHistoryPanel");
  // Compares only the end of "index amount status", so the order of the rows does not matter. The
  // leading space in the argument keeps " 100 Paid" from matching an amount such as 1100.
  auto listed = [&](const std::string& row) {
    const auto rows = HistoryRows();
    return std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return r.ends_with(row); });
  };
  ASSERT_TRUE(RunUntil([&] { return listed(" 100 Paid") && Settled(); })) << HistoryRows().size();
  EXPECT_TRUE(listed(" 120 Rejected"));
  EXPECT_EQ(HistoryRows().size(), 2u);
  Reopen("WalletPanel");
  ASSERT_TRUE(RunUntil([&] { return TextOf("NetIncomeText") == std::to_string(kReward - 100) && Settled(); }));
  // Only the paid 100 counts as withdrawn; the rejected 120 has dropped out.
  EXPECT_EQ(TextOf("TotalWithdrawText"), "100");
}

TEST_F(MemberAreaEndToEnd, WrongKeyMissingOrForeignTokenShowTheNotice) {
  EnterMenus("menuguard");
  ASSERT_TRUE(RunUntil([&] { return TextOf("UserIdText") == "menuguard" && Settled(); }));
  std::string otherToken;
  auto other = ConnectedMember(*server_, "menuother", {}, &otherToken);
  // Kept because the loop overwrites the static token, and the last part of the test needs it
  // back.
  const std::string ownToken = SFS::sessionToken();

  // Each case spoils one thing and leaves the other valid, so a refusal can be put down to that
  // one thing.
  const struct {
    const char* what;
    std::string key, token;
  } cases[] = {{"a wrong key", "WR0NGKEY00000000000000000028", ownToken},
               {"no token", kApiKey, ""},
               {"another member's token", kApiKey, otherToken}};
  for (const auto& c : cases) {
    UserData::secretKey(c.key);
    SFS::sessionToken(c.token);
    // Opened again, so that the dashboard takes its own copy of the key now.
    engine().LoadScene("Menus");
    // Loading the scene opens the dashboard, whose notice is dismissed here so that the one after
    // the wallet is the wallet's own.
    EXPECT_TRUE(NoRecordShownAndDismissed()) << c.what;
    OpenPanel("WalletPanel");
    EXPECT_TRUE(NoRecordShownAndDismissed()) << c.what;
    OpenPanel("ProfilePanel");
    EXPECT_TRUE(NoRecordShownAndDismissed()) << c.what;
    // Matters most for the foreign token, which is valid in itself but must not bring up its
    // owner's details.
    EXPECT_NE(FieldText("EmailField"), "menuother@example.org") << c.what;
  }
  // With both values restored the wallet loads without a notice, which shows that the refusals
  // came from the swapped values and not from a broken session.
  UserData::secretKey(kApiKey);
  SFS::sessionToken(ownToken);
  OpenPanel("WalletPanel");
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(NoRecordShown());
}

TEST_F(MemberAreaEndToEnd, PinsAreBoughtOnceUnderADoublePressAndTheMoneyIsConserved) {
  EnterMenus("menupins");
  const std::string member = std::to_string(MemberId("menupins"));
  OpenPanel("GeneratePinPanel");
  ASSERT_TRUE(RunUntil([&] { return TextOf("NetIncomeText") == std::to_string(kReward) && Settled(); }))
      << server_->ReadLog();
  const std::int64_t before = MoneyHeld();

  SetField("NoOfPinField", "2");
  Click("GeneratePinButton");
  // The second press of a double press, in the same moment, lands on the button disabled until the answer.
  const Rect r = Find("GeneratePinButton")->worldRect();
  // Presses at the button's centre without waiting for the first request: with x = 100 and w = 40
  // the pointer lands at 120.
  engine().input().PointerDown({r.x + r.w / 2, r.y + r.h / 2});
  engine().input().PointerUp({r.x + r.w / 2, r.y + r.h / 2});
  ASSERT_TRUE(Settled());
  EXPECT_EQ(db().Number("SELECT count(*) FROM pin_purchases WHERE member_id = " + member), 1);
  // One purchase holds two pins; a second press that got through would give 2 purchases and 4
  // pins.
  EXPECT_EQ(db().Number("SELECT count(*) FROM epins WHERE member_id = " + member), 2);
  // The price is read from the stored pins, so the test does not depend on what a pin costs.
  const std::int64_t paid = db().Number("SELECT sum(price) FROM epins WHERE member_id = " + member);
  // Unlike a withdrawal, a purchase lowers MoneyHeld, because pins are neither a balance nor a
  // withdrawal.
  EXPECT_EQ(MoneyHeld(), before - paid) << "the balance fell by the pins' price and by nothing else";
  EXPECT_NE(LastNotice(), "Error in API");

  SetField("NoOfPinField", "2.5");
  Click("GeneratePinButton");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(db().Number("SELECT count(*) FROM pin_purchases WHERE member_id = " + member), 1) << "not a count";

  Reopen("GeneratePinPanel");
  ASSERT_TRUE(RunUntil([&] { return TextOf("NetIncomeText") == std::to_string(kReward - paid) && Settled(); }));
  EXPECT_FALSE(NoRecordShown());
}

}  // namespace
}  // namespace ludo::testing
