// A member's identity details and bank account, and the password change: the account service's own store.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "server/store/sqlite_connection.h"

namespace ludo::server::store {

// Identity details; name, e-mail and picture live on the member's row, the rest in member_details.
struct MemberDetails {
  std::string name, email, profile_image;
  std::string aadhaar, mobile, dob, pan, address, city, district, state, pincode;
};

// The member's row and its details as the profile reads them.
struct MemberProfile {
  std::string username;
  std::string sign_up_date_time;
  MemberDetails details;
};

struct BankDetails {
  std::string account_number, holder_name, ifsc, bank_name, branch_name;
};

// Reads on the caller's connection (a reader of the account service).
std::optional<MemberProfile> ReadMemberProfile(SqliteConnection& reader, std::int64_t member);
// Nothing when the member has not stored a bank account.
std::optional<BankDetails> ReadBankDetails(SqliteConnection& reader, std::int64_t member);
std::string ReadPasswordHash(SqliteConnection& reader, std::int64_t member);

// The writes, on one connection of their own, one transaction each; any thread may call.
class ProfileStore {
 public:
  // busy_wait_ms: how long a write waits for a lock another connection holds, then throws (see
  // ThrowSqliteError).
  ProfileStore(const std::string& path, int busy_wait_ms);

  void SaveDetails(std::int64_t member, const MemberDetails& details);
  void SaveBankDetails(std::int64_t member, const BankDetails& bank, std::string_view now_text);
  // Sets the password's hash and deletes every session token of the member but the one kept; returns how
  // many were deleted.
  int ChangePassword(std::int64_t member, std::string_view password_hash, std::string_view kept_token_hash);

 private:
  std::mutex mutex_;  // one transaction at a time on the connection
  SqliteConnection writer_;
};

}  // namespace ludo::server::store
