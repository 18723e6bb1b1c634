// Device facts, the stored device identifier, opening addresses without a shell, and the share sheet.
#include "client/platform/device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "client/platform/log.h"
#include "client/platform/prefs.h"
#include "client/platform/temp_folder.h"

namespace ludo {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;
using Argv = std::vector<std::string>;

// Checks the Device object on the desktop: its fixed facts, its stored identifier, and how it
// hands addresses to an opener program. Each test gets a preference store in its own temporary
// folder, so identifiers do not carry over between tests. Address tests either replace the
// launcher with a function that records the arguments, or name a real program to be started.
// Refusals and failures are read from the return value and from the captured log.
class DeviceTest : public ::testing::Test {
 protected:
  // The order of these members matters: the store is built on the folder and the device on the
  // store, and they are destroyed in reverse.
  TempFolder folder_;
  PreferenceStore prefs_{folder_.path()};
  Device device_{&prefs_};
};

TEST_F(DeviceTest, FactsOfTheDesktopBuild) {
  EXPECT_EQ(device_.deviceClass(), "Desktop");
  EXPECT_EQ(device_.packageIdentifier(), "com.Tavlo.Ludo");
  EXPECT_EQ(device_.screenSize().width, 720);
  EXPECT_EQ(device_.screenSize().height, 1280);
  EXPECT_FALSE(device_.appVersion().empty());
  device_.screenSize({1080, 1920});
  EXPECT_EQ(device_.screenSize().height, 1920);
}

TEST_F(DeviceTest, IdentifierIsMadeOnceAndKeptInThePreferences) {
  std::string id = device_.deviceIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  EXPECT_EQ(device_.deviceIdentifier(), id);
  // A second store on the same folder, opened while the first still exists, so the identifier must
  // already have been written to disk.
  PreferenceStore reopened(folder_.path());
  EXPECT_EQ(Device(&reopened).deviceIdentifier(), id);

  TempFolder other_folder;
  PreferenceStore other(other_folder.path());
  EXPECT_NE(Device(&other).deviceIdentifier(), id);

  // A stored value of the wrong form is replaced by a new identifier, saved under the same key and
  // reported in the log.
  prefs_.SetString(Device::kIdentifierKey, "not-an-identifier");
  LogCapture log;
  std::string replaced = device_.deviceIdentifier();
  EXPECT_EQ(replaced.size(), 32u);
  EXPECT_EQ(prefs_.GetString(Device::kIdentifierKey), replaced);
  EXPECT_TRUE(log.Contains("malformed"));
}

TEST_F(DeviceTest, OpenableAddressesGoToTheOpenerAsOneArgument) {
  std::vector<Argv> launched;
  // An empty string from the launcher means success; other text is the reason for a failure.
  device_.SetLauncher([&launched](const Argv& argv) {
    launched.push_back(argv);
    return std::string();
  });
  // Quotes, spaces and shell characters must arrive unchanged in a single argument, and the scheme
  // is accepted in capitals too.
  const std::string accepted[] = {
      "https://pay.example.test/order?id=1&next=$(rm -rf ~);echo 'x' \"y\"",
      "http://127.0.0.1:8080/",
      "HTTPS://EXAMPLE.TEST",
      "market://details?id=com.Tavlo.Ludo",
      "mailto:help@example.test?subject=Ludo help",
  };
  for (const auto& address : accepted) {
    launched.clear();
    EXPECT_TRUE(device_.OpenURL(address)) << address;
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (Argv{"xdg-open", address}));
  }
}

TEST_F(DeviceTest, OtherAddressesAreRefusedWithALogLine) {
  int launches = 0;
  device_.SetLauncher([&launches](const Argv&) {
    ++launches;
    return std::string();
  });
  // Covers other schemes, option-like text, bare paths and control characters. The explicit length
  // 22 takes the 21 characters of the address plus the zero byte, which a plain literal would have
  // cut off.
  const std::string refused[] = {
      "file:///etc/passwd",
      "javascript:alert(1)",
      "",
      "--help",
      "ftp://example.test/",
      "https://example.test/\nsecond line",
      "http:no-slashes",
      "/usr/bin/xterm",
      std::string("https://example.test/\0x", 22),
  };
  for (const auto& address : refused) {
    // A new capture for each address, so the line found belongs to this refusal and not to an
    // earlier one.
    LogCapture log;
    EXPECT_FALSE(device_.OpenURL(address)) << address;
    EXPECT_TRUE(log.Contains("refused")) << address;
  }
  EXPECT_EQ(launches, 0);
}

TEST_F(DeviceTest, RealOpenerGetsTheAddressUntouchedByAnyShell) {
  // A stand-in opener that records its first argument in a file.
  std::filesystem::path opener = folder_ / "opener.sh";
  std::filesystem::path record = folder_ / "opened.txt";
  // The script writes to a ".part" file and then renames it, so the record appears only when
  // complete and the waiting loop cannot read half an address.
  WriteFile(opener, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + record.string() + ".part\"\nmv \"" + record.string() +
                        ".part\" \"" + record.string() + "\"\n");
  chmod(opener.c_str(), 0755);
  device_.SetOpenerProgram(opener.string());
  const std::string address = "https://example.test/a b?x=$(touch pwned)&y=`id`;z='q'";
  ASSERT_TRUE(device_.OpenURL(address));
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // OpenURL does not wait for the opener to finish, so the test waits for the file, for ten
  // seconds at most.
  while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(ReadFile(record), address);
  // Had a shell expanded the address, touch would have made this file, either beside the record or
  // in the working directory.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(DeviceTest, SpawningLeavesNoChildBehindAndReportsAMissingProgram) {
  device_.SetOpenerProgram("/bin/true");
  EXPECT_TRUE(device_.OpenURL("https://example.test/"));
  // The middle process was reaped; the program itself belongs to init.
  int reaped = waitpid(-1, nullptr, WNOHANG);
  // Copied at once, because the checks that follow may change errno.
  int error = errno;
  // With WNOHANG a child still running would give 0 and an ended one its number; -1 with ECHILD
  // means there is no child at all.
  EXPECT_EQ(reaped, -1);
  EXPECT_EQ(error, ECHILD);

  // The start fails in another process, yet the reason has to come back to the caller and into the
  // log.
  device_.SetOpenerProgram((folder_ / "no-such-opener").string());
  LogCapture log;
  EXPECT_FALSE(device_.OpenURL("https://example.test/"));
  EXPECT_TRUE(log.Contains("could not start"));
  EXPECT_TRUE(log.Contains("No such file"));
  // An empty argument list names no program, so an error text must come back.
  EXPECT_NE(SpawnDetached({}), "");
}

TEST_F(DeviceTest, ShareSheetIsNotAvailableOnTheDesktop) {
  std::string reason;
  EXPECT_FALSE(device_.Share("Join my table", "Code 1234", reason));
  EXPECT_EQ(reason, "not a phone");
}

}  // namespace
}  // namespace ludo
