// Preference store: persistence, atomic writes, and surviving corrupt, unreadable or unwritable files.
#include "client/platform/prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "client/platform/log.h"
#include "client/platform/paths.h"
#include "client/platform/temp_folder.h"

namespace ludo {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Runs the preference store against real temporary folders and checks both the values in memory
// and the files left on disk. Persistence is shown by opening another store on the same folder and
// reading the values back. In the failure tests the LogCapture comes before the store, because the
// constructor already reads the file and may log. Counting the lines then shows that a lasting
// problem is reported once and not again for each change. The last test works on the shared
// default store and has to undo its changes.
int CountLinesWith(const LogCapture& log, std::string_view fragment) {
  return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(),
                                        [&](auto& line) { return line.find(fragment) != std::string::npos; }));
}

TEST(PreferenceStoreTest, ValuesSurviveReopeningAndLeaveOnlyTheFile) {
  TempFolder folder;
  {
    // The inner scope destroys this store first, so the reopened one can only get its values from
    // the file.
    PreferenceStore store(folder.path());
    store.SetInt("musicOff", 1);
    store.SetString("id", "ravi ünïcode");
    store.SetInt("gone", 5);
    store.DeleteKey("gone");
    EXPECT_TRUE(store.persistent());
  }
  PreferenceStore reopened(folder.path());
  EXPECT_EQ(reopened.GetInt("musicOff"), 1);
  EXPECT_EQ(reopened.GetString("id"), "ravi ünïcode");
  EXPECT_FALSE(reopened.HasKey("gone"));
  EXPECT_EQ(reopened.GetInt("gone", -4), -4);
  // A key read as the other kind gives the fallback.
  EXPECT_EQ(reopened.GetInt("id", 9), 9);
  EXPECT_EQ(reopened.GetString("musicOff", "none"), "none");

  auto on_disk = nlohmann::json::parse(ReadFile(folder / "prefs.json"));
  // Compares the whole object, so a deleted key that lingered, even as null, would fail.
  EXPECT_EQ(on_disk, nlohmann::json({{"musicOff", 1}, {"id", "ravi ünïcode"}}));
  // The temporary file of the atomic write is gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(PreferenceStoreTest, CorruptFileIsMovedAsideAndStoreStartsEmpty) {
  // A cut-off object, an array, an empty file, a bare string and binary bytes: an empty file
  // counts as corrupt too, not as a fresh start.
  const char* corrupt_contents[] = {"{\"tick\": 1,", "[1, 2]", "", "\"text\"", "\x01\x02garbage"};
  for (const char* contents : corrupt_contents) {
    SCOPED_TRACE(contents);
    TempFolder folder;
    // Occupies the first backup name, so the store has to move on to corrupt-2 and leave the older
    // backup untouched.
    WriteFile(folder / "prefs.json.corrupt-1", "an older corrupt file");
    WriteFile(folder / "prefs.json", contents);
    LogCapture log;
    PreferenceStore store(folder.path());
    EXPECT_FALSE(store.HasKey("tick"));
    EXPECT_EQ(CountLinesWith(log, "corrupt"), 1);
    EXPECT_EQ(ReadFile(folder / "prefs.json.corrupt-2"), contents);
    EXPECT_EQ(ReadFile(folder / "prefs.json.corrupt-1"), "an older corrupt file");
    // The bad file is moved rather than copied, and no new one appears until a value is set.
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json"));

    store.SetInt("tick", 1);
    // The first store is still open here, so the value must have reached the disk by the time
    // SetInt returned.
    EXPECT_EQ(PreferenceStore(folder.path()).GetInt("tick"), 1);
  }
}

TEST(PreferenceStoreTest, UnreadableFileWarnsOnceAndIsNeverOverwritten) {
  TempFolder folder;
  // A folder where the file should be cannot be read, even by root.
  std::filesystem::create_directories(folder / "prefs.json" / "keep");
  LogCapture log;
  PreferenceStore store(folder.path());
  store.SetInt("soundEffectOff", 1);
  store.SetString("id", "meera");
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.GetInt("soundEffectOff"), 1);
  EXPECT_EQ(store.GetString("id"), "meera");
  EXPECT_FALSE(store.persistent());
  // Opening, two changes and an explicit Save share this one line.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("cannot read"));
  // The nested folder would be lost if the store cleared the path to make room for its file.
  EXPECT_TRUE(std::filesystem::is_directory(folder / "prefs.json" / "keep"));
}

TEST(PreferenceStoreTest, UnwritableFolderWarnsOnceAndKeepsValuesInMemory) {
  TempFolder folder;
  // The configuration folder would have to live below a regular file.
  WriteFile(folder / "blocker", "a file, not a folder");
  LogCapture log;
  // The parent of this path is a regular file, so the folder can be neither found nor created.
  PreferenceStore store(folder / "blocker" / "config");
  store.SetInt("tick", 1);
  store.SetInt("tick", 2);
  store.SetString("id", "arjun");
  // Deleting works in memory as well, even though nothing can be written.
  store.DeleteKey("tick");
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(store.GetString("id"), "arjun");
  EXPECT_FALSE(store.HasKey("tick"));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("cannot write"));
}

TEST(PreferenceStoreTest, EntriesOfOtherKindsAreDroppedWithOneLine) {
  TempFolder folder;
  // Of the five entries, 0.5 is not an integer, the list is neither number nor text, and
  // 99999999999 exceeds an int. That gives the 3 in the message, while "tick" and "id" stay
  // usable.
  WriteFile(folder / "prefs.json", R"({"tick": 1, "volume": 0.5, "list": [1], "huge": 99999999999, "id": "x"})");
  LogCapture log;
  PreferenceStore store(folder.path());
  EXPECT_EQ(store.GetInt("tick"), 1);
  EXPECT_EQ(store.GetString("id"), "x");
  EXPECT_FALSE(store.HasKey("volume"));
  EXPECT_FALSE(store.HasKey("huge"));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("ignored 3 entries"));
}

TEST(PreferenceStoreTest, DefaultStoreLivesInTheConfigurationFolder) {
  TempFolder folder;
  SetUserFoldersRoot(folder.path());
  // Comes after the root is set, so that the next Default() call opens its store in the temporary
  // folder.
  PreferenceStore::ResetDefault();
  PreferenceStore::Default().SetInt("tick", 1);
  EXPECT_EQ(PreferenceStore::Default().file(), folder / "config" / "prefs.json");
  EXPECT_TRUE(std::filesystem::exists(folder / "config" / "prefs.json"));
  // Drops the store object, so the value read next has to come from the file.
  PreferenceStore::ResetDefault();
  EXPECT_EQ(PreferenceStore::Default().GetInt("tick"), 1);
  // Without this, a later test could be handed a default store that still points into the
  // temporary folder.
  PreferenceStore::ResetDefault();
  SetUserFoldersRoot({});
}

}  // namespace
}  // namespace ludo
