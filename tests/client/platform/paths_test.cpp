// User folders: the override, LUDO_HOME, the XDG variables and the home folder, in that order.
#include "client/platform/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace ludo {
namespace {

// Saves the variables the folders depend on and puts them back afterwards.
class PathsTest : public ::testing::Test {
 protected:
  // Position links a name to its saved value: TearDown restores saved_[i] into kVariables[i]. A
  // variable that is missing here would let the real environment leak into the tests.
  static constexpr const char* kVariables[] = {"HOME", "LUDO_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = getenv(name);
      // Copies the text before unsetenv can invalidate the pointer. An unset variable is stored as
      // nullopt, which keeps it apart from one set to an empty string.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    setenv("HOME", "/home/player", 1);
  }
  void TearDown() override {
    // The override outlives a single test, so it is cleared even if the test never set one.
    SetUserFoldersRoot({});
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) setenv(kVariables[i], saved_[i]->c_str(), 1);
      else unsetenv(kVariables[i]);
    }
  }
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(PathsTest, EachSourceOverridesTheOnesBelowIt) {
  EXPECT_EQ(ConfigFolder(), "/home/player/.config/ludo");
  EXPECT_EQ(DataFolder(), "/home/player/.local/share/ludo");

  // Each block adds a higher source and leaves the lower ones set. XDG folders gain "/ludo", while
  // LUDO_HOME and the override gain "/config" and "/data".
  setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  EXPECT_EQ(ConfigFolder(), "/xdg/config/ludo");
  EXPECT_EQ(DataFolder(), "/xdg/data/ludo");

  setenv("LUDO_HOME", "/isolated", 1);
  EXPECT_EQ(ConfigFolder(), "/isolated/config");
  EXPECT_EQ(DataFolder(), "/isolated/data");

  SetUserFoldersRoot("/test/root");
  EXPECT_EQ(ConfigFolder(), "/test/root/config");
  EXPECT_EQ(DataFolder(), "/test/root/data");

  // An empty path removes the override, and LUDO_HOME, still set, takes effect again.
  SetUserFoldersRoot({});
  EXPECT_EQ(ConfigFolder(), "/isolated/config");
}

TEST_F(PathsTest, RelativeOrEmptyVariablesAreIgnored) {
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  setenv("XDG_DATA_HOME", "", 1);
  setenv("LUDO_HOME", "also/relative", 1);
  // With all three variables rejected, the lookup falls through to HOME.
  EXPECT_EQ(ConfigFolder(), "/home/player/.config/ludo");
  EXPECT_EQ(DataFolder(), "/home/player/.local/share/ludo");
}

}  // namespace
}  // namespace ludo
