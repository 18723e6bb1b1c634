// RestAPI's callbacks and saved texts, and the constant addresses taken once from the base address.
#include "client/account/rest_api.h"

#include <gtest/gtest.h>

#include "account_fixture.h"
#include "client/account/service_addresses.h"

namespace ludo::testing {
namespace {

using RestApiTest = AccountFixture;

// Calls the request helpers directly, without opening a panel, and collects what their callbacks
// receive. Saved texts are read back by key before and after the answer arrives, since saving
// returns without waiting for it. The address test changes the configured base address after the
// first reads and expects the earlier addresses to stay. Answers arrive while frames run, so each
// result is read after a wait.
TEST_F(RestApiTest, GetAndPostHandTheBodyOrTheErrorToTheirCallbacks) {
  stub.On("/ok", "fine");
  stub.On("/broken", "down", 500);
  std::vector<std::string> got;
  auto success = [&](const std::string& body) { got.push_back("ok:" + body); };
  auto failure = [&](const std::string& error) { got.push_back("failed:" + error.substr(0, 3)); };
  RestAPI::Get(stub.base() + "/ok", success, failure);
  RestAPI::Post(stub.base() + "/broken", {{"a", "b"}}, success, failure);
  ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
  EXPECT_NE(std::find(got.begin(), got.end(), "ok:fine"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "failed:HTT"), got.end()) << got[0] << " " << got[1];
  EXPECT_EQ(stub.SeenAt("/broken")[0].body, "a=b");
  EXPECT_FALSE(stub.SeenAt("/ok")[0].headers.contains("SecretKey"));
}

TEST_F(RestApiTest, TypedPostReadsItsRecordAndSkipsAnUnreadableBody) {
  // Map names the JSON key and the member it fills; the typed post uses it to read the body into
  // the record.
  struct Answer {
    std::string msg;
    void Map(JsonFields& f) { f("msg", msg); }
  };
  stub.On("/typed", {{200, R"({"msg":"hi"})"}, {200, "not json"}});
  std::vector<std::string> got;
  RestAPI::TypedPost<Answer>(stub.base() + "/typed", {}, [&](const Answer& a) { got.push_back(a.msg); }, nullptr);
  ASSERT_TRUE(AwaitRequests("/typed"));
  RestAPI::TypedPost<Answer>(stub.base() + "/typed", {}, [&](const Answer& a) { got.push_back(a.msg); }, nullptr);
  ASSERT_TRUE(AwaitRequests("/typed", 2));
  // Two requests went out but only one record came back: the unreadable body does not reach the
  // success callback, not even as an empty record.
  EXPECT_EQ(got, std::vector<std::string>{"hi"});
}

TEST_F(RestApiTest, SaveStringValueSendsOncePerKeyAndKeepsTheValueWithoutQuotes) {
  stub.On("/save", {{200, R"({"code":"AB\"C","n":7})", /*held=*/true}});
  RestAPI::SaveStringValue(stub.base() + "/save", {{"k", "v"}}, "code", "code");
  // The first request is still unanswered, so a pending key already has to block a second one.
  RestAPI::SaveStringValue(stub.base() + "/save", {{"k", "v"}}, "code", "code");
  ASSERT_TRUE(RunUntil([&] { return stub.SeenAt("/save").size() == 1; }));
  // Leaves time for a wrongly sent second request to reach the service before the counts are
  // compared.
  Frames(3);
  EXPECT_EQ(RestAPI::GetSavedStringValue("code"), "");  // pending until the answer arrives
  stub.Release();
  ASSERT_TRUE(Settle());
  // The value is kept as its JSON text with the quotes taken out: "AB\"C" loses its outer quotes
  // and the escaped one, and the backslash stays.
  EXPECT_EQ(RestAPI::GetSavedStringValue("code"), "AB\\C");
  EXPECT_EQ(stub.SeenAt("/save").size(), 1u);
  EXPECT_EQ(RestAPI::GetSavedStringValue("never saved"), "");
}

TEST_F(RestApiTest, SaveStringValueOfAnUnreadableAnswerStaysEmpty) {
  stub.On("/save", "oops");
  RestAPI::SaveStringValue(stub.base() + "/save", {}, "key", "code");
  ASSERT_TRUE(AwaitRequests("/save"));
  // The key is kept even though nothing could be read, so an empty text alone does not tell a
  // failed save from a key that was never used.
  EXPECT_TRUE(RestAPI::savedStrings().contains("key"));
  EXPECT_EQ(RestAPI::GetSavedStringValue("key"), "");
}

TEST_F(RestApiTest, AddressesAreTakenOnceFromTheBaseAddressOfTheirFirstUse) {
  const std::string base = stub.base();
  EXPECT_EQ(GameURL::loginUrl(), base + "/api/AccountAPI");
  EXPECT_EQ(GameURL::signUpURL(), base + "/api/AccountAPI/User_Register");
  EXPECT_EQ(GameURL::gameBegin(), base + "/api/AccountAPI/Game_Begin");
  EXPECT_EQ(GameURL::secretKey(), kKey);
  EXPECT_EQ(ServiceUrl::wallet(), base + "v2/player/wallet");
  EXPECT_EQ(ServiceUrl::tables(), base + "ludo/player?id=");
  EXPECT_EQ(ServiceUrl::amount(), "13Suhfq6183-Ipgt");
  // Points the configuration elsewhere after the addresses were first read; the two checks below
  // expect the stub's base all the same.
  SFS::Configure(SFSConfig("test", "127.0.0.1", 9933, "http://elsewhere"));
  EXPECT_EQ(GameURL::loginUrl(), base + "/api/AccountAPI");
  EXPECT_EQ(ServiceUrl::baseUrl(), base);
}

}  // namespace
}  // namespace ludo::testing
