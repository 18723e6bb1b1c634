// ApiCheck against a scripted service: the checks in the shape of the login and sign-up paths, no built-in test
// member, secrets of answers kept out of the log, and the result report refused by design.
#include <gtest/gtest.h>

#include "client/account/dev/api_check.h"
#include "client/platform/log.h"
#include "menus_fixture.h"

namespace ludo::testing {
namespace {

// Runs the login check, the sign-up check and the static result report of ApiCheck, then looks at
// two records: the requests the stub saw and the lines log_ captured. The test member lives in
// static fields of ApiCheck, so a test sets them before the calls and empties them afterwards.
// MakeCheck opens the member area first and then adds the component to a new node.
class ApiCheckTest : public TeamMenusFixture {
 protected:
  ApiCheck* MakeCheck() {
    OpenMenus();
    return engine().CreateNode("ApiCheck")->AddComponent<ApiCheck>();
  }
  LogCapture log_;
};

TEST_F(ApiCheckTest, WithoutATestMemberNothingIsSent) {
  ApiCheck* check = MakeCheck();
  check->OnLogin();
  check->Signup();
  // Lets anything in flight reach the stub, so that the empty lists below mean something.
  Settle();
  EXPECT_TRUE(stub.SeenAt("/api/AccountAPI").empty());
  EXPECT_TRUE(stub.SeenAt("/api/AccountAPI/User_Register").empty());
  EXPECT_TRUE(log_.Contains("no test member"));
}

TEST_F(ApiCheckTest, LoginAndSignUpChecksLogTheAnswerWithoutItsSecrets) {
  ApiCheck::testUserName = "dev tester&1";
  ApiCheck::testPassword = "p=ss word";
  stub.On("/api/AccountAPI", R"({"status":"ok","sessionToken":"abc123","user":{"password":"x"}})");
  // A refusal with status 409 must still have its body logged, as checked below.
  stub.On("/api/AccountAPI/User_Register", R"({"message":"name taken"})", 409);
  ApiCheck* check = MakeCheck();
  check->OnLogin();
  check->Signup();
  Settle();

  const auto login = stub.SeenAt("/api/AccountAPI");
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(login[0].method, "POST");
  EXPECT_EQ(login[0].Param("userid"), "dev tester&1");
  EXPECT_EQ(login[0].Param("password"), "p=ss word");
  EXPECT_EQ(login[0].Header("SecretKey"), kKey);
  const auto signUp = stub.SeenAt("/api/AccountAPI/User_Register");
  ASSERT_EQ(signUp.size(), 1u);
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"username", "dev tester&1"}, {"sponser_id", ""}, {"firstname", "test"}, {"lastname", "player"},
           {"password", "p=ss word"}, {"email", "dev tester&1@example.org"}})
    EXPECT_EQ(signUp[0].Param(key), value) << key;

  // The logged answer is not the raw text: its keys come out in alphabetical order, with
  // sessionToken ahead of status, and the password nested under user is masked too.
  EXPECT_TRUE(log_.Contains(R"(loginRequest : {"sessionToken":"***","status":"ok","user":{"password":"***"}})"));
  EXPECT_TRUE(log_.Contains(R"(loginRequest : {"message":"name taken"})"));
  EXPECT_FALSE(log_.Contains("abc123"));
  // Static fields outlive the test; left set, they would give the test without a member one to
  // send.
  ApiCheck::testUserName.clear();
  ApiCheck::testPassword.clear();
}

TEST_F(ApiCheckTest, ResultReportsAreRefusedAndNeverSent) {
  // A static call, so it can arrive with no component in existence; it must log that and not fail.
  ApiCheck::OnWin("Asha", true);  // before any check component was shown
  EXPECT_TRUE(log_.Contains("no check component"));
  MakeCheck();
  Frame();
  ApiCheck::OnWin("Asha", false);
  Settle();
  EXPECT_TRUE(log_.Contains("the loss of Asha is not sent"));
  EXPECT_TRUE(stub.SeenAt("/api/AccountAPI/Game_Result").empty());
}

}  // namespace
}  // namespace ludo::testing
