// ProfileStore on SQLite: the member's row with member_details, bank_details, and the password with its sessions.
#include "server/store/profile_store.h"

#include "server/store/sqlite_transaction.h"

namespace ludo::server::store {

// The left join keeps a member who has saved no details yet: the fields from member_details come
// back empty. Nullopt means the member row itself is missing.
std::optional<MemberProfile> ReadMemberProfile(SqliteConnection& reader, std::int64_t member) {
  auto s = reader.Prepared(
      "SELECT m.username, m.sign_up_date_time, m.name, m.email, m.profile, COALESCE(d.aadharno, ''), "
      "COALESCE(d.mobile, ''), COALESCE(d.dob, ''), COALESCE(d.panno, ''), COALESCE(d.address, ''), "
      "COALESCE(d.cityname, ''), COALESCE(d.districtname, ''), COALESCE(d.statename, ''), COALESCE(d.pincode, '') "
      "FROM members m LEFT JOIN member_details d ON d.member_id = m.id WHERE m.id = ?1");
  s.Bind(1, member);
  if (!s.Step()) return std::nullopt;
  MemberProfile p{s.Text(0), s.Text(1), {}};
  // Columns 2 to 13 fill MemberDetails by position, the first three from members and the rest from
  // member_details. A column added or moved in the query must be matched here; all are strings, so
  // the compiler would not notice a swap.
  p.details = MemberDetails{s.Text(2),  s.Text(3),  s.Text(4),  s.Text(5),  s.Text(6),  s.Text(7), s.Text(8),
                            s.Text(9),  s.Text(10), s.Text(11), s.Text(12), s.Text(13)};
  return p;
}

// Nullopt means the member has not saved bank details, which is different from a row with empty
// fields.
std::optional<BankDetails> ReadBankDetails(SqliteConnection& reader, std::int64_t member) {
  auto s = reader.Prepared(
      "SELECT account_number, holder_name, ifsc, bank_name, branch_name FROM bank_details WHERE member_id = ?1");
  s.Bind(1, member);
  if (!s.Step()) return std::nullopt;
  return BankDetails{s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4)};
}

// An unknown member gives an empty string, so a caller cannot tell that case from a stored empty
// hash.
std::string ReadPasswordHash(SqliteConnection& reader, std::int64_t member) {
  auto s = reader.Prepared("SELECT password_hash FROM members WHERE id = ?1");
  s.Bind(1, member);
  return s.Step() ? s.Text(0) : std::string();
}

ProfileStore::ProfileStore(const std::string& path, int busy_wait_ms)
    : writer_(path, SqliteConnection::Mode::kReadWrite, busy_wait_ms) {}

// The details are spread over two tables, so both writes share one transaction and a failure in
// the second also undoes the first.
void ProfileStore::SaveDetails(std::int64_t member, const MemberDetails& d) {
  const std::lock_guard lock(mutex_);
  Transaction t(writer_.handle());
  {
    auto row = writer_.Prepared("UPDATE members SET name = ?2, email = ?3, profile = ?4 WHERE id = ?1");
    row.Bind(1, member).Bind(2, d.name).Bind(3, d.email).Bind(4, d.profile_image).Step();
  }
  // The first save inserts the row and later ones overwrite it. The update reuses the numbered
  // parameters of the insert, so the values are bound once, and all the fields are replaced,
  // including those the caller left empty.
  auto details = writer_.Prepared(
      "INSERT INTO member_details (member_id, aadharno, mobile, dob, panno, address, cityname, districtname, "
      "statename, pincode) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT(member_id) DO UPDATE SET "
      "aadharno = ?2, mobile = ?3, dob = ?4, panno = ?5, address = ?6, cityname = ?7, districtname = ?8, "
      "statename = ?9, pincode = ?10");
  details.Bind(1, member).Bind(2, d.aadhaar).Bind(3, d.mobile).Bind(4, d.dob).Bind(5, d.pan).Bind(6, d.address);
  details.Bind(7, d.city).Bind(8, d.district).Bind(9, d.state).Bind(10, d.pincode).Step();
  t.Commit();
}

// A single statement is atomic by itself, so no transaction is opened; the lock is still needed
// because writer_ and its kept statements serve one thread at a time.
void ProfileStore::SaveBankDetails(std::int64_t member, const BankDetails& b, std::string_view now_text) {
  const std::lock_guard lock(mutex_);
  auto s = writer_.Prepared(
      "INSERT INTO bank_details (member_id, account_number, holder_name, ifsc, bank_name, branch_name, updated_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(member_id) DO UPDATE SET account_number = ?2, "
      "holder_name = ?3, ifsc = ?4, bank_name = ?5, branch_name = ?6, updated_at = ?7");
  s.Bind(1, member).Bind(2, b.account_number).Bind(3, b.holder_name).Bind(4, b.ifsc).Bind(5, b.bank_name);
  s.Bind(6, b.branch_name).Bind(7, now_text).Step();
}

// Stores the new hash and ends the member's other sessions in one transaction, so a failure cannot
// leave the new password with the old sessions still open. The session whose token hash is
// kept_token_hash survives; if none matches, all of the member's sessions go. Returns how many
// were ended.
int ProfileStore::ChangePassword(std::int64_t member, std::string_view password_hash,
                                 std::string_view kept_token_hash) {
  const std::lock_guard lock(mutex_);
  Transaction t(writer_.handle());
  {
    auto row = writer_.Prepared("UPDATE members SET password_hash = ?2 WHERE id = ?1");
    row.Bind(1, member).Bind(2, password_hash).Step();
  }
  auto sessions = writer_.Prepared("DELETE FROM sessions WHERE member_id = ?1 AND token_hash <> ?2");
  sessions.Bind(1, member).Bind(2, kept_token_hash).Step();
  // Counts the rows of the latest write on this connection, so it must come right after the
  // DELETE.
  const int revoked = sqlite3_changes(writer_.handle());
  t.Commit();
  return revoked;
}

}  // namespace ludo::server::store
