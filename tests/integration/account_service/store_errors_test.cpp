// The account service over a store it cannot write: a write lock held outside answers writes 503 (reads go
// on, WAL readers never wait), and once the lock is free the same write succeeds; the process serves on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/integration/account_service/account_http.h"
#include "tests/integration/server/database_file.h"

namespace ludo::testing {
namespace {

class AccountStoreErrorsTest : public AccountServiceTest {};

TEST_F(AccountStoreErrorsTest, AnOutsideWriteLockAnswersWrites503AndTheServiceGoesOn) {
  const Credentials ada{kTestApiKey, Member("ada")};
  const httplib::Params bank = {{"AccountNumber", "123456789"},
                                {"HolderName", "Ada"},
                                {"IFSC", "SBIN0001234"},
                                {"BankName", "State Bank"},
                                {"BranchName", "Pune"}};
  DatabaseFile outside(server_.dir() + "/ludo.db");
  outside.Exec("BEGIN IMMEDIATE");  // another process holds SQLite's write lock
  const auto refused = http_.PostForm("/api/User/UpdateBankDetails?userid=ada", bank, ada);
  EXPECT_EQ(Status(refused), 503);
  EXPECT_TRUE(nlohmann::json::parse(Body(refused), nullptr, false).contains("message")) << Body(refused);
  EXPECT_EQ(Status(http_.Get("/api/User/bank_details?userid=ada", ada)), 200) << "reads do not wait for writers";
  outside.Exec("ROLLBACK");

  EXPECT_EQ(Status(http_.PostForm("/api/User/UpdateBankDetails?userid=ada", bank, ada)), 200);
  EXPECT_EQ(outside.Text("SELECT account_number FROM bank_details"), "123456789");
  EXPECT_TRUE(server_.Running());
}

}  // namespace
}  // namespace ludo::testing
