// A fixture with a SqliteStore on a fresh temporary file and a second connection for reading what it stored.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/store/sqlite_statement.h"
#include "server/store/sqlite_store.h"

namespace ludo::server::store {

class TemporaryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ludo-store-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    store_ = std::make_unique<SqliteStore>(path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
    db_.reset(db);
  }
  void TearDown() override {
    db_.reset();
    store_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::string path() const { return dir_ + "/ludo.db"; }

  // A verified member with the balance (credited through the ledger), games won and sponsor (0: none).
  std::int64_t Seed(const std::string& name, std::int32_t amount, std::int32_t won = 0, std::int64_t sponsor = 0) {
    SeededMember s;
    s.member = NewMember{name, name, name + "@example.org", "hash", "Desktop", "device-" + name, amount, sponsor};
    s.total_games = won * 2;
    s.game_won = won;
    EXPECT_TRUE(store_->CreateSeededMember(s, "2026-01-01 00:00:00", 20260101, "test_seed"));
    return store_->FindMember(name)->id;
  }
  // The first column of the first row of a query on the second connection; -1 without a row.
  std::int64_t Count(const std::string& sql) {
    Statement s(db_.get(), sql.c_str());
    return s.Step() ? s.Int(0) : -1;
  }

  std::string dir_;
  std::unique_ptr<SqliteStore> store_;
  // An independent connection to the same file, as another process would see it.
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_{nullptr, &sqlite3_close};
};

}  // namespace ludo::server::store
