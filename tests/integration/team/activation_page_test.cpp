// The hosted activation order page against the real server: the local test gateway's page with the order, every
// value escaped, the gateway's own page when one is set, and the page drawn by Debian's headless Chromium.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/integration/team/team_fixture.h"

namespace ludo::testing {
namespace {

class ActivationPageTest : public TeamTest {
 protected:
  ActivationPageTest() : TeamTest({"--activation-amount", "750"}) {}
  std::string Url(const std::string& query) const {
    return "http://127.0.0.1:" + std::to_string(server_.HttpPort()) + "/activation/order" + query;
  }
};

TEST_F(ActivationPageTest, TheLocalGatewayShowsTheOrderAndEscapesWhatItIsSent) {
  const auto page = http_.Get("/activation/order?userid=ann", {"", ""});  // a browser sends no key
  ASSERT_EQ(Status(page), 200) << Body(page);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
  for (const char* shown : {"LOCAL TEST GATEWAY", "Membership activation", ">ann<", ">750<", "no payment is taken"})
    EXPECT_NE(page->body.find(shown), std::string::npos) << shown;
  EXPECT_EQ(page->body.find("<script"), std::string::npos);
  EXPECT_EQ(page->body.find("http"), std::string::npos) << "nothing is loaded from elsewhere";

  const auto forged = http_.Get("/activation/order?userid=%3Cscript%3Ealert(1)%3C/script%3E", {"", ""});
  ASSERT_EQ(Status(forged), 200);
  EXPECT_EQ(forged->body.find("<script"), std::string::npos);
  EXPECT_EQ(forged->body.find("alert"), std::string::npos) << "a text no user name can be is not shown";
}

// Chromium is a test dependency only: without it the drawing is skipped, and said so.
TEST_F(ActivationPageTest, HeadlessChromiumDrawsThePage) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium is not installed (apt-get install chromium): the page is not drawn";
  const std::string out = server_.dir() + "/activation-order.png";
  const std::string command =
      "chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run "
      "--user-data-dir=" +
      server_.dir() + "/chromium --window-size=480,720 --screenshot=" + out + " '" + Url("?userid=ann") + "' >" +
      server_.dir() + "/chromium.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream png(out, std::ios::binary);
  std::string header(24, '\0');
  ASSERT_TRUE(png.read(header.data(), 24)) << "no screenshot at " << out;
  EXPECT_EQ(header.substr(1, 3), "PNG");
  // The picture's size, from its header, is the window's.
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(header[at]) << 24) | (static_cast<unsigned char>(header[at + 1]) << 16) |
           (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
  };
  EXPECT_EQ(be32(16), 480u);
  EXPECT_EQ(be32(20), 720u);
  EXPECT_GT(std::filesystem::file_size(out), 5000u) << "a page with text and colours, not a blank picture";
  if (const char* keep = std::getenv("LUDO_KEEP_SCREENSHOT"))
    std::filesystem::copy_file(out, keep, std::filesystem::copy_options::overwrite_existing);
}

class GatewayPageTest : public TeamTest {
 protected:
  GatewayPageTest() : TeamTest({"--payment-gateway-address", "https://pay.example.org/order/membership"}) {}
};

TEST_F(GatewayPageTest, ASetGatewayIsWhereThePageLeads) {
  const auto answer = http_.Get("/activation/order?userid=ann", {"", ""});
  EXPECT_EQ(Status(answer), 303);
  EXPECT_EQ(answer ? answer->get_header_value("Location") : "", "https://pay.example.org/order/membership");
}

}  // namespace
}  // namespace ludo::testing
