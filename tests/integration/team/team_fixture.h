// A money-match server with a level income table and the account service, and members signed up under sponsors.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/integration/account_service/account_http.h"
#include "tests/integration/match/match_fixture.h"

namespace ludo::testing {

class TeamTest : public MatchTest {
 protected:
  explicit TeamTest(std::vector<std::string> flags = {})
      : MatchTest(WithLevelIncome(std::move(flags))), http_(server_.HttpPort()) {}
  static std::vector<std::string> WithLevelIncome(std::vector<std::string> flags) {
    flags.insert(flags.begin(), {"--level-income-percents", "5,3,2", "--http-port", "0", "--api-key", kTestApiKey});
    return flags;
  }
  // A verified member signed up under `sponsor` (none when empty) on its own connection, its balance
  // credited to `balance`; its session token is kept in tokens_.
  std::unique_ptr<MatchBot> Sponsored(const std::string& name, const std::string& sponsor, std::int32_t balance = 0) {
    auto client = ConnectedGuest(server_.port());
    tokens_[name] = SignUpAndVerify(*client, server_, name, name + "-password", sponsor);
    if (balance > 0) Credit(name, balance);
    return std::make_unique<MatchBot>(std::move(client), name);
  }
  // A GET of the account service as `name`, its body read as JSON (null when it is not).
  nlohmann::json Read(const std::string& path_and_query, const std::string& name, int expected_status = 200) {
    const auto answer = http_.Get(path_and_query, {kTestApiKey, tokens_[name]});
    EXPECT_EQ(Status(answer), expected_status) << path_and_query << ": " << Body(answer);
    return nlohmann::json::parse(Body(answer), nullptr, false);
  }
  std::int64_t SponsorOf(const std::string& name) { return Column(name, "COALESCE(sponsor_id, 0)"); }

  AccountHttp http_;
  std::map<std::string, std::string> tokens_;
};

}  // namespace ludo::testing
