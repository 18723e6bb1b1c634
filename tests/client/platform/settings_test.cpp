// Settings registry: precedence of the four sources, type errors naming key and source, secrets.
#include "client/platform/settings.h"

#include <gtest/gtest.h>

#include <map>

#include "client/platform/paths.h"
#include "client/platform/temp_folder.h"

namespace ludo {
namespace {

using testing::TempFolder;
using testing::WriteFile;
using Args = std::vector<std::string>;

// Declares a fixed set of settings, loads them from made-up arguments, variables and files, and
// checks the values, their sources and the error texts. Load receives the environment as a
// function, and the fixture moves the user folders into a temporary one, so the settings of the
// machine running the tests play no part. Flags win over variables, variables over the settings
// file, and the file over the declared defaults. Bad input comes back as an error in Load's
// result, while misuse of the registry by code throws.
Environment FakeEnvironment(std::map<std::string, std::string> variables) {
  // Captures the map by value, so the lookup stays valid after the argument is gone. A name
  // missing from the map is reported as unset, not as empty text.
  return [variables](const std::string& name) -> std::optional<std::string> {
    auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserFoldersRoot(folder_.path());  // no settings.json there unless a test writes one
    settings_.DeclareText("server-host", "127.0.0.1", "Game server host.");
    settings_.DeclareInt("server-port", 9933, "Game server port.");
    settings_.DeclareBool("fullscreen", false, "Open the window full screen.");
    settings_.DeclareDouble("ui-scale", 1.0, "Size of the interface.");
    // The last argument marks the setting as secret. One secret is text and one is an integer, so
    // the type errors of both kinds can be checked for leaks.
    settings_.DeclareText("api-key", "built-in-key-value", "Account service API key.", true);
    settings_.DeclareInt("secret-pin", 1234, "A secret number.", true);
  }
  // Runs before folder_ is destroyed, so the root never refers to a deleted folder.
  void TearDown() override { SetUserFoldersRoot({}); }

  // Writes to the root of the temporary folder, not its "config" subfolder where the default file
  // is looked up. The file therefore counts only when a test names it by flag or variable. Each
  // call replaces the previous contents.
  std::string FileWith(const std::string& json) {
    WriteFile(folder_ / "settings.json", json);
    return (folder_ / "settings.json").string();
  }

  TempFolder folder_;
  Settings settings_;
};

TEST_F(SettingsTest, EachSourceOverridesTheOnesBelowIt) {
  std::string file = FileWith(R"({"server-port": 1000, "server-host": "file.host"})");
  struct Case {
    Args args;
    std::map<std::string, std::string> env;
    int port;
    std::string source;
  };
  // The cases climb through the sources. In the fifth the file says 1000, the variable 2000 and
  // the flag 3000, and the flag wins; the last one uses the "--key=value" form.
  const Case cases[] = {
      {{}, {}, 9933, "default"},
      {{"--settings-file", file}, {}, 1000, "settings file " + file},
      {{}, {{"LUDO_SETTINGS_FILE", file}}, 1000, "settings file " + file},
      {{"--settings-file", file}, {{"LUDO_SERVER_PORT", "2000"}}, 2000, "environment LUDO_SERVER_PORT"},
      {{"--settings-file", file, "--server-port", "3000"}, {{"LUDO_SERVER_PORT", "2000"}}, 3000, "flag --server-port"},
      {{"--server-port=4000"}, {{"LUDO_SERVER_PORT", "2000"}}, 4000, "flag --server-port"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto result = settings_.Load(c.args, FakeEnvironment(c.env));
    // Stops on a failed load, since the values read afterwards would say nothing about precedence.
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(settings_.Int("server-port"), c.port);
    EXPECT_EQ(settings_.SourceOf("server-port"), c.source);
  }
  // The file still gives the host where nothing higher names it.
  ASSERT_TRUE(settings_.Load(Args{"--settings-file", file}, FakeEnvironment({})).ok());
  EXPECT_EQ(settings_.Text("server-host"), "file.host");
}

TEST_F(SettingsTest, TheDefaultFileIsReadFromTheConfigurationFolder) {
  WriteFile(ConfigFolder() / "settings.json", R"({"fullscreen": true, "ui-scale": 1.5})");
  // Neither a flag nor a variable names a file, so the values can only come from the default
  // location.
  ASSERT_TRUE(settings_.Load(Args{}, FakeEnvironment({})).ok());
  EXPECT_TRUE(settings_.Bool("fullscreen"));
  EXPECT_EQ(settings_.Double("ui-scale"), 1.5);
}

TEST_F(SettingsTest, WrongTypeIsAnErrorNamingKeyAndSource) {
  struct Case {
    std::string file_json;  // empty: no file
    std::map<std::string, std::string> env;
    Args args;
    // Each of these must occur somewhere in the error, which leaves the rest of the wording free
    // to change.
    std::vector<std::string> fragments;
  };
  const Case cases[] = {
      {R"({"server-port": "12"})", {}, {}, {"\"server-port\"", "settings file", "string \"12\""}},
      {R"({"server-port": 12.5})", {}, {}, {"\"server-port\"", "settings file"}},
      {R"({"fullscreen": "yes"})", {}, {}, {"\"fullscreen\"", "expected boolean"}},
      {R"({"server-host": 5})", {}, {}, {"\"server-host\"", "expected text"}},
      {R"({"sever-port": 1})", {}, {}, {"unknown setting \"sever-port\""}},
      {R"([1])", {}, {}, {"not a JSON object"}},
      {R"({"server-port": )", {}, {}, {"not JSON"}},
      {"", {{"LUDO_SERVER_PORT", "abc"}}, {}, {"\"server-port\"", "environment LUDO_SERVER_PORT", "\"abc\""}},
      {"", {{"LUDO_SERVER_PORT", "99999999999"}}, {}, {"\"server-port\"", "expected integer"}},
      {"", {{"LUDO_FULLSCREEN", "maybe"}}, {}, {"\"fullscreen\"", "LUDO_FULLSCREEN"}},
      {"", {{"LUDO_UI_SCALE", "nan"}}, {}, {"\"ui-scale\""}},
      {"", {}, {"--server-port", "12x"}, {"\"server-port\"", "flag --server-port"}},
      {"", {}, {"--server-port"}, {"missing value after --server-port"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fragments.front());
    // A copy, because the case is const and the path of its file is known only at run time.
    Args args = c.args;
    if (!c.file_json.empty()) {
      args.push_back("--settings-file");
      args.push_back(FileWith(c.file_json));
    }
    auto result = settings_.Load(args, FakeEnvironment(c.env));
    ASSERT_FALSE(result.ok());
    for (const auto& fragment : c.fragments) EXPECT_NE(result.error.find(fragment), std::string::npos) << result.error;
  }
  // A file that was asked for by name must exist. An absent default file is fine, as the first
  // precedence case shows by loading with nothing at all.
  auto missing = settings_.Load(Args{"--settings-file", (folder_ / "none.json").string()}, FakeEnvironment({}));
  EXPECT_NE(missing.error.find("does not exist"), std::string::npos) << missing.error;
}

TEST_F(SettingsTest, SecretsAreNeverPrinted) {
  // One secret arrives by flag and the other by variable, so defaults and loaded values can both
  // be searched for below.
  auto result = settings_.Load(Args{"--api-key", "flag-secret"}, FakeEnvironment({{"LUDO_SECRET_PIN", "4321"}}));
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(settings_.Text("api-key"), "flag-secret");
  EXPECT_EQ(settings_.Int("secret-pin"), 4321);
  std::string help = settings_.HelpText();
  std::string summary = settings_.Summary();
  // The search is for bare digits, so a declared default or description containing 1234 or 4321
  // would fail this test without any leak.
  for (std::string_view secret : {"built-in-key-value", "flag-secret", "1234", "4321"}) {
    EXPECT_EQ(help.find(secret), std::string::npos) << secret;
    EXPECT_EQ(summary.find(secret), std::string::npos) << secret;
  }
  EXPECT_NE(help.find("--api-key <text>  default: (secret)"), std::string::npos) << help;
  // The value is masked, but its source is still named, so a user can see where the secret came
  // from.
  EXPECT_NE(summary.find("api-key = *** (flag --api-key)"), std::string::npos) << summary;

  // Errors for ordinary settings quote the bad value, as in string "12". For a secret the key is
  // named and the value is left out.
  auto wrong = settings_.Load(Args{}, FakeEnvironment({{"LUDO_SECRET_PIN", "pin-5678"}}));
  ASSERT_FALSE(wrong.ok());
  EXPECT_NE(wrong.error.find("\"secret-pin\""), std::string::npos);
  EXPECT_EQ(wrong.error.find("5678"), std::string::npos) << wrong.error;
  // Repeats the check for the file, where the wrong value is a JSON number instead of text from a
  // variable.
  auto wrong_in_file = settings_.Load(Args{"--settings-file", FileWith(R"({"api-key": 8765})")}, FakeEnvironment({}));
  ASSERT_FALSE(wrong_in_file.ok());
  EXPECT_EQ(wrong_in_file.error.find("8765"), std::string::npos) << wrong_in_file.error;
}

TEST_F(SettingsTest, HelpListsEveryKeyWithTypeDefaultVariableAndDescription) {
  // No Load has run, so the help depends on the declarations alone. Text defaults appear in quotes
  // and 1.0 prints as 1. The line for --settings-file is there although the fixture never declares
  // that key.
  std::string help = settings_.HelpText();
  for (const char* line :
       {"--server-host <text>  default: \"127.0.0.1\"  [LUDO_SERVER_HOST]",
        "--server-port <integer>  default: 9933  [LUDO_SERVER_PORT]",
        "--fullscreen <boolean>  default: false  [LUDO_FULLSCREEN]", "--ui-scale <number>  default: 1  [LUDO_UI_SCALE]",
        "--settings-file <text>", "Game server port."})
    EXPECT_NE(help.find(line), std::string::npos) << line << "\n" << help;
}

TEST_F(SettingsTest, OtherArgumentsPassThroughAndBoolFlagsStandAlone) {
  Args args = {"--scene", "Lobby", "--fullscreen", "--server-port", "5", "picture.png", "--ui-scale=2.5"};
  auto result = settings_.Load(args, FakeEnvironment({}));
  ASSERT_TRUE(result.ok()) << result.error;
  // The undeclared --scene and its value are handed back in order instead of being refused, unlike
  // an unknown key in the file. The 5 is absent because --server-port consumed it.
  EXPECT_EQ(result.unused, (Args{"--scene", "Lobby", "picture.png"}));
  // The next argument is another flag, so --fullscreen stands alone and means true.
  EXPECT_TRUE(settings_.Bool("fullscreen"));
  EXPECT_EQ(settings_.Int("server-port"), 5);
  EXPECT_EQ(settings_.Double("ui-scale"), 2.5);

  // A boolean flag can also take the word after it, here "off", as its value.
  ASSERT_TRUE(settings_.Load(Args{"--fullscreen", "off"}, FakeEnvironment({})).ok());
  EXPECT_FALSE(settings_.Bool("fullscreen"));
}

TEST_F(SettingsTest, ProgrammingMistakesAreLoud) {
  EXPECT_THROW(settings_.DeclareInt("server-port", 1, "again"), std::logic_error);
  EXPECT_THROW(settings_.DeclareInt("bad name", 1, "space"), std::logic_error);
  // The key exists but was declared as an integer, and reading it as text throws instead of
  // converting.
  EXPECT_THROW(settings_.Text("server-port"), std::logic_error);
  EXPECT_THROW(settings_.Int("no-such-key"), std::logic_error);
}

TEST(SettingsNamesTest, VariableNamesAreUpperSnakeCase) {
  EXPECT_EQ(Settings::EnvironmentName("server-host"), "LUDO_SERVER_HOST");
  // A capital letter starts a new word just as a dash does, so "serverHost" and "server-host"
  // share one variable.
  EXPECT_EQ(Settings::EnvironmentName("serverHost"), "LUDO_SERVER_HOST");
  // A digit stays with the word before it: "Key2" becomes KEY2, and the capital V then opens the
  // next word.
  EXPECT_EQ(Settings::EnvironmentName("apiKey2Value"), "LUDO_API_KEY2_VALUE");
  // The same name as the variable that sets the user folders, so a setting called "home" would be
  // read from it too.
  EXPECT_EQ(Settings::EnvironmentName("home"), "LUDO_HOME");
}

}  // namespace
}  // namespace ludo
