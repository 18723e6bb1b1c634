// The profile, bank details and password panels against the stand-in service: what they show and what they send.
#include <gtest/gtest.h>

#include "account_fixture.h"
#include "client/platform/input_field.h"

namespace ludo::testing {
namespace {

// Checks the round trip of the member's own data: an answer fills the fields, the user changes
// them, and the press of a button sends them back. Request bodies are compared as whole texts
// where field order and encoding matter. The password change is tried from both the bank panel and
// the password panel, which send to the same path. Local checks come before any request, so
// several tests first prove that nothing was sent and then complete the input.
constexpr const char* kDetails = "/api/User/UserDetails";
constexpr const char* kUpdate = "/api/User/UpdateUserDetails";
constexpr const char* kBank = "/api/User/bank_details";
constexpr const char* kBankUpdate = "/api/User/UpdateBankDetails";
constexpr const char* kPassword = "/api/AccountAPI/Update_Password";

class ProfileBankPanelsTest : public AccountFixture {
 protected:
  // Reads the prompt's text even while it is hidden, so it says nothing about what the user sees;
  // PlaceholderShown answers that.
  std::string Placeholder(const std::string& field) {
    return Find(field)->FindChild("Placeholder")->GetComponent<Text>()->text();
  }
  bool PlaceholderShown(const std::string& field) { return Find(field)->FindChild("Placeholder")->activeSelf(); }
};

TEST_F(ProfileBankPanelsTest, DetailsFillFromTheFirstElementAndPromptsStayPlaceholders) {
  // The second element is there to be ignored: its e-mail address would show in the empty field if
  // the panel read past the first one.
  stub.On(kDetails, R"([{"user_id":"ann","name":"Ann","email":"","mobile":"9876543210","userimg":"avatar-4"},
                        {"user_id":"other","name":"Other","email":"o@x.org"}])");
  stub.On(kUpdate, R"({"message":"Details updated"})");
  OpenMenus();
  OpenPanel("ProfilePanel");
  ASSERT_TRUE(AwaitRequests(kDetails));
  EXPECT_EQ(FieldText("UserIdField"), "ann");
  EXPECT_EQ(FieldText("NameField"), "Ann");
  EXPECT_EQ(FieldText("EmailField"), "") << "an empty value is no prompt text";
  EXPECT_TRUE(PlaceholderShown("EmailField"));
  EXPECT_EQ(Placeholder("EmailField"), "Enter Email");
  EXPECT_EQ(Placeholder("NameField"), "Enter Name .. ");
  EXPECT_TRUE(Find("Avatar4")->FindChild("ChosenMark")->activeSelf());
  EXPECT_FALSE(Find("Avatar1")->FindChild("ChosenMark")->activeSelf());

  // The choice moves the mark at once but is sent only with the update, as avatar-1 at the end of
  // the body.
  Click("Avatar1Button");
  EXPECT_TRUE(Find("Avatar1")->FindChild("ChosenMark")->activeSelf());
  EXPECT_FALSE(Find("Avatar4")->FindChild("ChosenMark")->activeSelf()) << "one avatar carries the mark";
  // The click gives the field the focus that the typed text needs.
  Click("CityNameField");
  Type("Pune");
  Click("UpdateDetailsButton");
  ASSERT_TRUE(AwaitRequests(kUpdate));
  // Copies the request, because the returned list is a temporary that ends with this statement.
  const auto seen = stub.SeenAt(kUpdate)[0];
  // The body compared below has no userid, so the member travels in the address and not among the
  // form fields.
  EXPECT_EQ(seen.Param("userid"), kMember);
  // All twelve fields are sent in a fixed order, with empty ones as "name=". Untouched values go
  // back as they were received, such as the mobile number.
  EXPECT_EQ(seen.body,
            "email=&aadharno=&mobile=9876543210&name=Ann&dob=&panno=&address=&cityname=Pune&districtname=&"
            "statename=&pincode=&profileImg=avatar-1");
  EXPECT_FALSE(NoRecordShown());
}

TEST_F(ProfileBankPanelsTest, AnEmptyDetailsAnswerChangesNothingAndAFailedUpdateShowsTheNotice) {
  // The second showing gets an empty array, which is a valid answer without a record: the name
  // from the first showing stays and no notice appears.
  stub.On(kDetails, {{200, R"([{"name":"Ann"}])"}, {200, "[]"}});
  stub.On(kUpdate, R"({"message":"mobile: 10 digits"})", 400);
  OpenMenus();
  OpenPanel("ProfilePanel");
  ASSERT_TRUE(AwaitRequests(kDetails));
  OpenPanel("DashboardPanel");
  OpenPanel("ProfilePanel");
  ASSERT_TRUE(AwaitRequests(kDetails, 2));
  EXPECT_EQ(FieldText("NameField"), "Ann");
  EXPECT_FALSE(NoRecordShown());
  Click("UpdateDetailsButton");
  ASSERT_TRUE(AwaitRequests(kUpdate));
  // Only the notice is checked here, although the refusal carries a message of its own.
  EXPECT_TRUE(NoRecordShown());
}

TEST_F(ProfileBankPanelsTest, BankDetailsAreShownAndSentOnlyWhenAllFiveAreFilled) {
  // The empty branch name leaves one of the five fields open, which blocks the first press.
  stub.On(kBank, R"({"AccountNumber":"123456789","HolderName":"Ann","IFSC":"SBIN0001234","BankName":"SBI",
      "BranchName":""})");
  stub.On(kBankUpdate, R"({"message":"Bank details updated"})");
  OpenMenus();
  OpenPanel("BankPanel");
  ASSERT_TRUE(AwaitRequests(kBank));
  EXPECT_EQ(FieldText("IFSCField"), "SBIN0001234");
  Click("BankUpdateButton");
  Settle();
  EXPECT_TRUE(stub.SeenAt(kBankUpdate).empty()) << "four of five filled: nothing is sent";
  // The "&" has to arrive as %26, or the branch name would end after "Road" and the rest would
  // read as another field.
  SetField("BranchNameField", "MG Road & Co");
  Click("BankUpdateButton");
  ASSERT_TRUE(AwaitRequests(kBankUpdate));
  EXPECT_EQ(stub.SeenAt(kBankUpdate)[0].body,
            "AccountNumber=123456789&HolderName=Ann&IFSC=SBIN0001234&BankName=SBI&BranchName=MG%20Road%20%26%20Co");
  EXPECT_EQ(stub.SeenAt(kBankUpdate)[0].Param("userid"), kMember);
  EXPECT_FALSE(NoRecordShown());
}

TEST_F(ProfileBankPanelsTest, TheBankScreensPasswordChangeComparesAndSendsOnce) {
  stub.On(kPassword, R"({"message":"Password changed."})");
  OpenMenus();
  // Shows and leaves the panel three times before the press. If each showing added another handler
  // to the button, the one press below would send several requests.
  for (int i = 0; i < 3; ++i) {
    OpenPanel("BankPanel");
    OpenPanel("WalletPanel");
  }
  OpenPanel("BankPanel");
  SetField("BankOldPasswordField", "old");
  SetField("BankNewPasswordField", "Secret&=#1");
  // Differs from the new password only in the case of its first letter, so the comparison has to
  // be case-sensitive. The "&", "=" and "#" test the encoding of the form.
  SetField("BankConfirmPasswordField", "secret&=#1");
  Click("BankPasswordButton");
  EXPECT_EQ(Notice(), "Password Should be same");
  SetField("BankConfirmPasswordField", "Secret&=#1");
  Click("BankPasswordButton");
  ASSERT_TRUE(AwaitRequests(kPassword));
  const auto seen = stub.SeenAt(kPassword);
  ASSERT_EQ(seen.size(), 1u) << "one press after several showings sends one request";
  // The target is the bare path without a query, so both passwords travel in the body.
  EXPECT_EQ(seen[0].target, kPassword);
  EXPECT_EQ(seen[0].Param("password"), "Secret&=#1");
  EXPECT_EQ(seen[0].Param("oldpassword"), "old");
}

TEST_F(ProfileBankPanelsTest, ThePasswordScreenChecksInOrderAndShowsTheAnswer) {
  OpenMenus();
  OpenPanel("PasswordPanel");
  EXPECT_EQ(FieldText("UsernameField"), kMember);
  EXPECT_FALSE(Find("UsernameField")->GetComponent<InputField>()->interactable()) << "only the member's own password";
  // Each case fills one field more than the one before, so the message names the first gap in the
  // order old, new, confirm. The last case has all three and fails on letter case alone.
  const struct {
    const char* old;
    const char* fresh;
    const char* confirm;
    const char* message;
  } cases[] = {{"", "", "", "Enter oldPassword"},
               {"a", "", "", "Enter newPassword"},
               {"a", "b", "", "Enter confirmPassword"},
               {"a", "Pass", "pass", "Password Should be same"}};
  for (const auto& c : cases) {
    SetField("OldPasswordField", c.old);
    SetField("NewPasswordField", c.fresh);
    SetField("ConfirmPasswordField", c.confirm);
    Click("PasswordButton");
    EXPECT_EQ(Notice(), c.message);
  }
  EXPECT_TRUE(stub.SeenAt(kPassword).empty());

  stub.On(kPassword, "Password changed.");
  // The old and new password are still in their fields from the last case, so only the
  // confirmation has to be corrected.
  SetField("ConfirmPasswordField", "Pass");
  Click("PasswordButton");
  ASSERT_TRUE(AwaitRequests(kPassword));
  EXPECT_EQ(Notice(), "Password changed.");
  EXPECT_EQ(stub.SeenAt(kPassword)[0].Param("userid"), kMember);

  stub.On(kPassword, R"({"message":"the old password is wrong"})", 400);
  // The fields are not typed again, and the request still goes out, so they keep their texts after
  // a successful change.
  Click("PasswordButton");
  ASSERT_TRUE(AwaitRequests(kPassword, 2));
  EXPECT_EQ(Notice(), "the old password is wrong");
}

TEST_F(ProfileBankPanelsTest, WithoutAMemberThePasswordScreenAsksForTheName) {
  // Set before the menus open, because the password panel shows the member's name in a field that
  // cannot be edited.
  UserData::username = "";
  OpenMenus();
  OpenPanel("PasswordPanel");
  Click("PasswordButton");
  // The password fields are empty too, so this message shows that the name is checked before them.
  EXPECT_EQ(Notice(), "Enter Username");
}

}  // namespace
}  // namespace ludo::testing
