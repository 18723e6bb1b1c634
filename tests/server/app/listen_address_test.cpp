// Which bind addresses count as loopback (and so need no warning about unencrypted traffic).
#include "server/app/listen_address.h"

#include <gtest/gtest.h>

namespace ludo::server::app {
namespace {

TEST(ListenAddressTest, OnlyAddressesOfThisMachineAreLoopback) {
  const struct {
    const char* host;
    bool loopback;
  } cases[] = {
      {"127.0.0.1", true},    {"127.3.2.1", true},
      {"::1", true},          {"::ffff:127.0.0.1", true},
      {"localhost", true},    {"0.0.0.0", false},
      {"::", false},          {"192.168.1.20", false},
      {"10.0.0.1", false},    {"::ffff:10.0.0.1", false},
      {"example.org", false}, {"", false},
      {"128.0.0.1", false},   {"localhost.example.org", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLoopbackHost(c.host), c.loopback) << c.host;
}

}  // namespace
}  // namespace ludo::server::app
