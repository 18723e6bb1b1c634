// The password change through the real service: the old password checked, the new one logs in, every other
// session ends and the asking one stays; passwords with & = # and spaces arrive whole, in the body or the query;
// a client gone before its answer leaves the change whole.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/integration/account_service/account_http.h"
#include "tests/integration/server/support/raw_connection.h"

namespace ludo::testing {
namespace {

constexpr char kWallet[] = "/api/BankTransferDetails/getwalletbalance?userid=ada";
constexpr char kChange[] = "/api/AccountAPI/Update_Password";

class PasswordTest : public AccountServiceTest {
 protected:
  // A password login on a new connection: its session token, or empty when refused.
  std::string LoginToken(const std::string& password) {
    auto guest = ConnectedGuest(server_.port());
    const auto answer = guest->Call("Login", LoginParams("ada", password));
    return answer ? answer->params.GetUtfString("sessionToken") : "";
  }
};

TEST_F(PasswordTest, TheChangeChecksTheOldPasswordAndEndsEveryOtherSession) {
  const Credentials phone{kTestApiKey, Member("ada")};
  const Credentials tablet{kTestApiKey, LoginToken("ada-password")};
  ASSERT_FALSE(tablet.token.empty());
  const std::string fresh = "n3w & = # pass word";

  const auto wrong = http_.PostForm(kChange, {{"userid", "ada"}, {"oldpassword", "not-it"}, {"password", fresh}}, phone);
  EXPECT_EQ(Status(wrong), 400) << Body(wrong);
  const auto too_short = http_.PostForm(kChange, {{"userid", "ada"}, {"oldpassword", "ada-password"}, {"password", "five5"}}, phone);
  EXPECT_EQ(Status(too_short), 400) << Body(too_short);
  EXPECT_EQ(Status(http_.Get(kWallet, tablet)), 200) << "a refused change ends nothing";

  const auto changed =
      http_.PostForm(kChange, {{"userid", "ada"}, {"oldpassword", "ada-password"}, {"password", fresh}}, phone);
  EXPECT_EQ(Status(changed), 200) << Body(changed);
  EXPECT_EQ(Body(changed), "Password changed.");
  EXPECT_EQ(Status(http_.Get(kWallet, phone)), 200) << "the asking session stays";
  EXPECT_EQ(Status(http_.Get(kWallet, tablet)), 401) << "every other session ends";
  EXPECT_FALSE(ZoneLogin(server_.port(), "ada", tablet.token).accepted);
  EXPECT_TRUE(LoginToken("ada-password").empty()) << "the old password no longer logs in";
  EXPECT_FALSE(LoginToken(fresh).empty()) << "the new one does, with its & = # and spaces";
}

TEST_F(PasswordTest, TheQueryFormOfTheChangeWorksAsTheBodyDoes) {
  const Credentials phone{kTestApiKey, Member("ada")};
  const std::string query = std::string(kChange) + "?userid=ada&oldpassword=ada-password&password=" +
                            httplib::detail::encode_query_param("q&u=e#ry 1");
  const auto changed = http_.PostForm(query, {}, phone);
  EXPECT_EQ(Status(changed), 200) << Body(changed);
  EXPECT_FALSE(LoginToken("q&u=e#ry 1").empty());
  EXPECT_EQ(server_.ReadLog().find("oldpassword"), std::string::npos) << "the log never carries the query";
}

// Sends the whole text to the loopback port and closes at once, before any answer can arrive.
bool SendAndVanish(int port, const std::string& text) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  const bool sent = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 &&
                    ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return sent;
}

TEST_F(PasswordTest, AClientThatVanishesWhileItsChangeIsHashedLeavesTheChangeWholeAndTheServiceServing) {
  const std::string token = Member("ada");
  const Credentials tablet{kTestApiKey, LoginToken("ada-password")};
  ASSERT_FALSE(tablet.token.empty());
  const std::string body = "userid=ada&oldpassword=ada-password&password=vanished-pass";
  ASSERT_TRUE(SendAndVanish(server_.HttpPort(),
                            "POST " + std::string(kChange) + " HTTP/1.1\r\nHost: ludo\r\nSecretKey: " + kTestApiKey +
                                "\r\nAuthorization: Bearer " + token +
                                "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body));
  // The change was asked whole: it completes though nobody reads its answer, ending the tablet's session.
  // Waited for with a bound far above any hashing time (and without password logins, which the throttle
  // would count), so a slow machine only makes the test slower.
  int status = 200;
  for (int i = 0; i < 300 && status == 200; ++i) {
    status = Status(http_.Get(kWallet, tablet));
    if (status == 200) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(status, 401);
  const std::string fresh = LoginToken("vanished-pass");
  EXPECT_FALSE(fresh.empty()) << "the new password logs in";
  EXPECT_TRUE(LoginToken("ada-password").empty());
  EXPECT_EQ(Status(http_.Get(kWallet, {kTestApiKey, token})), 200) << "the asking session stays and the service serves";
  EXPECT_TRUE(server_.Running());
}

}  // namespace
}  // namespace ludo::testing
