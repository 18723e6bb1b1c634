// The connection settings: the app's host, port and account address and the diagnostics switch reach SFS.
#include "client/net/net_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "client/net/sfs.h"
#include "support/engine_fixture.h"

namespace ludo {
namespace {

// Runs argument lists through declaration, loading and ApplyNetSettings, then reads the result
// back from SFS's static accessors. Apply returns an empty string on success and otherwise the
// error text of whichever step failed, so the tests compare it with "". SFS's settings outlive
// each Apply call, which lets a test check that a refused value left the earlier one in place.
class NetSettingsTest : public testing::EngineFixture {
 protected:
  // The settings as the app declares them, loaded from `args` alone.
  std::string Apply(std::vector<std::string> args) {
    Settings settings;
    settings.DeclareText("server-host", "127.0.0.1", "game server host");
    settings.DeclareInt("server-port", 9933, "game server TCP port");
    settings.DeclareText("account-base-address", "http://127.0.0.1:8080", "account web service");
    DeclareNetSettings(settings);
    args.push_back("--settings-file=" + emptyFile_);  // keeps a developer's own settings file out of the test
    // The callback yields no value for any query, so only the arguments, the settings file and the
    // declared defaults can supply one.
    const auto loaded = settings.Load(args, [](const std::string&) { return std::optional<std::string>(); });
    if (!loaded.ok()) return "load: " + loaded.error;
    return ApplyNetSettings(settings);
  }

  NetSettingsTest() {
    // mkstemp replaces the X's in place, so this must be a writable array; afterwards it holds the
    // real path.
    char name[] = "/tmp/ludo-net-settings-XXXXXX";
    const int fd = mkstemp(name);
    // An empty object makes the file loadable while it sets nothing.
    EXPECT_EQ(write(fd, "{}", 2), 2);
    close(fd);
    emptyFile_ = name;
  }
  ~NetSettingsTest() override { std::remove(emptyFile_.c_str()); }

  std::string emptyFile_;
};

TEST_F(NetSettingsTest, TheBuiltInConfigurationIsTheLoopbackDeployment) {
  const SFSConfig& c = SFS::configuration();
  EXPECT_EQ(c.name, "Config 9");
  EXPECT_EQ(c.serverAddress, "127.0.0.1");
  EXPECT_EQ(c.serverPort, 9933);
  EXPECT_EQ(c.databaseAddress, "");
  const SFSConfig empty;
  EXPECT_EQ(empty.serverPort, 0);
  EXPECT_TRUE(empty.name.empty() && empty.serverAddress.empty() && empty.databaseAddress.empty());
}

TEST_F(NetSettingsTest, FlagsReachTheConfigurationAndTheDiagnosticsSwitch) {
  ASSERT_EQ(Apply({"--server-host", "game.example", "--server-port", "7000", "--account-base-address",
                   "https://accounts.example", "--net-diagnostics", "false"}),
            "");
  const SFSConfig& c = SFS::configuration();
  EXPECT_EQ(c.name, "Config 9");
  EXPECT_EQ(c.serverAddress, "game.example");
  EXPECT_EQ(c.serverPort, 7000);
  EXPECT_EQ(SFS::databaseAddress(), "https://accounts.example");
  EXPECT_FALSE(SFS::diagnostics());
  // A bare switch with no value after it means true.
  ASSERT_EQ(Apply({"--net-diagnostics"}), "");
  EXPECT_TRUE(SFS::diagnostics());
}

TEST_F(NetSettingsTest, APortOutsideTheTcpRangeIsRefused) {
  // Just below and just above the valid range 1 to 65535, plus a negative number.
  for (const char* port : {"0", "65536", "-1"}) {
    EXPECT_NE(Apply({"--server-port", port}), "") << port;
    EXPECT_EQ(SFS::configuration().serverPort, 9933) << port;  // unchanged
  }
}

TEST_F(NetSettingsTest, TheConnectionTimeOutsAreTenSecondsUnlessSetAndNeverNegative) {
  ASSERT_EQ(Apply({}), "");
  EXPECT_EQ(SFS::connectTimeouts().connectSeconds, 10);
  EXPECT_EQ(SFS::connectTimeouts().handshakeSeconds, 10);
  // Zero is accepted; only negative values are refused.
  ASSERT_EQ(Apply({"--connect-timeout-seconds", "3.5", "--handshake-timeout-seconds", "0"}), "");
  EXPECT_EQ(SFS::connectTimeouts().connectSeconds, 3.5);
  EXPECT_EQ(SFS::connectTimeouts().handshakeSeconds, 0);
  EXPECT_NE(Apply({"--connect-timeout-seconds", "-1"}), "");
  EXPECT_EQ(SFS::connectTimeouts().connectSeconds, 3.5);  // unchanged
}

}  // namespace
}  // namespace ludo
