// A real ludo-server with the account web service on, and requests to it as the client's panels send them.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {

// The key the test servers are started with (28 digits and capital letters).
inline constexpr char kTestApiKey[] = "K3Y0F7HE4CC0UN7SERV1CE000028";

// Which credentials a request carries.
struct Credentials {
  std::string api_key = kTestApiKey;
  std::string token;  // the bearer session token; empty: no Authorization header
};

class AccountHttp {
 public:
  // read_timeout: how long a request waits for its answer before the client gives up and closes.
  explicit AccountHttp(int port, std::chrono::microseconds read_timeout = std::chrono::seconds(15))
      : client_("127.0.0.1", port) {
    client_.set_read_timeout(read_timeout);
  }

  httplib::Result Get(const std::string& path_and_query, const Credentials& credentials) {
    return client_.Get(path_and_query.c_str(), Headers(credentials));
  }
  // A POST of a URL-encoded form (the body may be empty, with the values in the query).
  httplib::Result PostForm(const std::string& path_and_query, const httplib::Params& form,
                           const Credentials& credentials) {
    auto headers = Headers(credentials);
    headers.emplace("Cache-Control", "no-cache");
    return client_.Post(path_and_query.c_str(), headers, httplib::detail::params_to_query_str(form),
                        "application/x-www-form-urlencoded");
  }

 private:
  static httplib::Headers Headers(const Credentials& credentials) {
    httplib::Headers headers;
    if (!credentials.api_key.empty()) headers.emplace("SecretKey", credentials.api_key);
    if (!credentials.token.empty()) headers.emplace("Authorization", "Bearer " + credentials.token);
    return headers;
  }
  httplib::Client client_;
};

// A server with the HTTP listener and the account service on, and verified members with their tokens.
class AccountServiceTest : public ::testing::Test {
 protected:
  explicit AccountServiceTest(std::vector<std::string> flags = {})
      : server_(WithService(std::move(flags))), http_(server_.HttpPort()) {}
  void SetUp() override {
    ASSERT_NE(server_.port(), 0);
    ASSERT_GT(server_.HttpPort(), 0);
  }
  // A new verified member; returns its session token (its connection stays open in members_).
  std::string Member(const std::string& name) {
    std::string token;
    members_.push_back(ConnectedMember(server_, name, {}, &token));
    return token;
  }

  ServerProcess server_;
  AccountHttp http_;
  std::vector<std::unique_ptr<TestClient>> members_;

 private:
  static std::vector<std::string> WithService(std::vector<std::string> flags) {
    flags.insert(flags.begin(), {"--http-port", "0", "--api-key", kTestApiKey});
    return flags;
  }
};

// The status of a result, or 0 when the request got no answer.
inline int Status(const httplib::Result& result) { return result ? result->status : 0; }
inline std::string Body(const httplib::Result& result) { return result ? result->body : "(no answer)"; }

}  // namespace ludo::testing
