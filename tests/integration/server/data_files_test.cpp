// The server keeps its files private whatever umask started it: database, WAL and SHM 0600, data folder 0700.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

// A folder of the test's own, removed at the end.
struct ScratchFolder {
  ScratchFolder() {
    char tmpl[] = "/tmp/ludo-data-files-XXXXXX";
    path = ::mkdtemp(tmpl);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

// Started from a shell with umask 022, as an operator's login shell usually is.
struct OpenUmask {
  OpenUmask() : saved(::umask(022)) {}
  ~OpenUmask() { ::umask(saved); }
  mode_t saved;
};

TEST(DataFilesTest, AWideFolderAndDatabaseAreMadePrivate) {
  ScratchFolder scratch;
  const std::string folder = scratch.path + "/data";
  const std::string db = folder + "/ludo.db";
  OpenUmask umask;
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  ::close(::open(db.c_str(), O_CREAT | O_WRONLY, 0644));  // an empty file is an empty database
  ASSERT_EQ(ModeOf(db), 0644u);
  ServerProcess server({"--db", db});
  ASSERT_NE(server.port(), 0);
  auto c = ConnectedGuest(server.port());
  SignUpAndVerify(*c, server, "mina", "mina-password");  // writes, so the WAL is in use
  EXPECT_EQ(ModeOf(folder), 0700u);
  for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_EQ(ModeOf(db + suffix), 0600u) << "ludo.db" << suffix;
}

TEST(DataFilesTest, AMissingFolderIsCreatedPrivate) {
  ScratchFolder scratch;
  const std::string db = scratch.path + "/new/deeper/ludo.db";
  OpenUmask umask;
  ServerProcess server({"--db", db});
  ASSERT_NE(server.port(), 0);
  EXPECT_EQ(ModeOf(scratch.path + "/new/deeper"), 0700u);
  EXPECT_EQ(ModeOf(db), 0600u);
}

}  // namespace
}  // namespace ludo::testing
