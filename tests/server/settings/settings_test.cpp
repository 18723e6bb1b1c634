// Settings precedence: defaults < JSON file < LUDO_* environment < flags, and refusal of bad values.
#include "server/app/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace ludo::server::app {
namespace {

// Holds strings and presents them as the null-terminated char* array that main receives, used here
// for both arguments and environment. The pointers lead into items, so items must not change after
// get(), and the Args object must outlive any use of the array.
struct Args {
  std::vector<std::string> items;
  std::vector<char*> argv;
  char** get() {
    // Without the clear, a second call would append its pointers after the first call's null.
    argv.clear();
    for (auto& s : items) argv.push_back(s.data());
    argv.push_back(nullptr);
    return argv.data();
  }
};

ParseResult Load(std::vector<std::string> flags, std::vector<std::string> env, Settings& out) {
  Args a;
  // Entry 0 is the program's name, so the flags start at index 1. The environment below has no
  // such entry.
  a.items = {"ludo-server"};
  a.items.insert(a.items.end(), flags.begin(), flags.end());
  Args e;
  e.items = std::move(env);
  // argc leaves out the closing null. No count is passed for the environment, so the null is what
  // marks its end.
  const int argc = static_cast<int>(a.items.size());
  return LoadSettings(argc, a.get(), e.get(), out);
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time from overwriting or removing
    // one another's file.
    file_ = std::filesystem::temp_directory_path() / ("ludo-settings-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test body loads the file.
    std::ofstream(file_)
        << R"({"port": 7000, "db": "from-file.db", "idle_timeout_seconds": 30, "bench_commands": true})";
  }
  void TearDown() override { std::filesystem::remove(file_); }
  std::filesystem::path file_;
};

TEST_F(SettingsTest, DefaultsAreForALoopbackDeployment) {
  Settings s;
  ASSERT_TRUE(Load({}, {}, s).ok);
  EXPECT_EQ(s.core.host, "127.0.0.1");
  EXPECT_EQ(s.core.port, 9933);
  EXPECT_EQ(s.core.max_frame_bytes, 1048576u);
  EXPECT_FALSE(s.http_port.has_value());
  EXPECT_FALSE(s.bench_commands);
  EXPECT_EQ(s.otp_notifier, "outbox");
}

TEST_F(SettingsTest, FileThenEnvironmentThenFlagsEachOverrideTheOneBefore) {
  Settings s;
  // The port is set in three places, the database in two and the idle timeout in the file alone,
  // so each value shows a different step of the precedence.
  ASSERT_TRUE(Load({"--settings", file_.string(), "--port", "7002"}, {"LUDO_PORT=7001", "LUDO_DB=from-env.db"}, s).ok);
  EXPECT_EQ(s.core.port, 7002);                 // flag over environment over file
  EXPECT_EQ(s.db, "from-env.db");               // environment over file
  EXPECT_EQ(s.core.idle_timeout_seconds, 30u);  // file over default
  EXPECT_TRUE(s.bench_commands);
  // A fresh object, so that nothing from the first load can pass for a value read through
  // LUDO_SETTINGS.
  Settings from_env_file;
  ASSERT_TRUE(Load({}, {"LUDO_SETTINGS=" + file_.string()}, from_env_file).ok);
  EXPECT_EQ(from_env_file.core.port, 7000);
}

TEST_F(SettingsTest, BadValuesAndUnknownNamesAreRefusedWithTheirSource) {
  struct Case {
    std::vector<std::string> flags, env;
    const char* mentions;
  };
  // In order: a port above 65535, text where a number belongs, an unknown flag, a notifier that is
  // not accepted, two limits that are equal (8 and 8) where one must be lower, and a flag whose
  // value is missing.
  for (const Case& c : std::vector<Case>{{{"--port", "70000"}, {}, "--port"},
                                         {{}, {"LUDO_MAX_CONNECTIONS=many"}, "LUDO_MAX_CONNECTIONS"},
                                         {{"--no-such-flag"}, {}, "--no-such-flag"},
                                         {{"--otp-notifier", "email"}, {}, "otp_notifier"},
                                         {{"--http-max-connections", "8", "--http-max-connections-per-address", "8"},
                                          {},
                                          "http_max_connections_per_address must be below http_max_connections"},
                                         {{"--port"}, {}, "--port"}}) {
    // Built anew for each case, so a refused load cannot influence the next one.
    Settings s;
    const auto r = Load(c.flags, c.env, s);
    EXPECT_FALSE(r.ok) << c.mentions;
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
}

TEST_F(SettingsTest, HelpListsEverySettingWithItsVariable) {
  const std::string help = HelpText();
  for (const char* name :
       {"--host", "--port", "--http-port", "--db", "--bench-commands", "--max-frame-bytes", "--otp-outbox",
        "LUDO_MIN_CLIENT_VERSION", "--parent-watchdog", "--max-frame-bytes-before-login",
        "--max-connections-per-address", "--max-object-entries", "--max-array-elements", "--http-threads",
        "--http-workers", "--http-max-connections", "--http-max-connections-per-address", "--http-request-timeout-seconds"})
    EXPECT_NE(help.find(name), std::string::npos) << name;
  Settings s;
  EXPECT_TRUE(Load({"--help"}, {}, s).help);
}

TEST_F(SettingsTest, TheApiKeyIsCheckedWithoutEverShowingIt) {
  Settings s;
  const std::string key = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01";
  ASSERT_TRUE(Load({}, {"LUDO_API_KEY=" + key}, s).ok);
  EXPECT_EQ(s.account_service.api_key, key);
  EXPECT_EQ(HelpText().find(key), std::string::npos);
  // The accepted key has 28 characters. These break one rule each: lower-case letters at the right
  // length, 27 characters, and a hyphen at the right length.
  for (const std::string bad : {"abcdefghijklmnopqrstuvwxyz01", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0", "ABCDEFGHIJKLMNOPQRSTUVWXYZ-1"}) {
    Settings t;
    const ParseResult r = Load({"--api-key", bad}, {}, t);
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_EQ(r.error.find(bad), std::string::npos) << "the refusal names the setting, never the value: " << r.error;
  }
  Settings off;
  // Both sources set the key, so this also exercises flag over environment, with flag and value
  // joined by an equals sign in one item.
  ASSERT_TRUE(Load({"--api-key="}, {"LUDO_API_KEY=" + key}, off).ok);
  EXPECT_EQ(off.account_service.api_key, "") << "an empty key turns the service off";
}

}  // namespace
}  // namespace ludo::server::app
