// SqliteStore: WAL mode, migrations in transactions, one prepared statement per query, one thread at a time.
#include "server/store/sqlite_store.h"

#include <sys/stat.h>

#include <functional>
#include <mutex>
#include <stdexcept>

#include "server/store/help_desk.h"
#include "server/store/ledger_writes.h"
#include "server/store/migrations.h"
#include "server/store/sqlite_statement.h"
#include "server/store/sqlite_transaction.h"
#include "server/store/write_turns.h"

namespace ludo::server::store {

namespace {
// ReadMember reads these by position, so a column added, removed or moved here needs the same
// change there. Any query passed to ReadMember must select exactly this list, starting at column
// 0.
constexpr const char* kMemberColumns =
    "id, username, name, email, password_hash, profile, device_type, device_id, last_login_time, sign_up_date_time, "
    "sign_up_date, amount, total_games, game_won, active_status, bonus_collect_time, otp_verified";

// The statement must be standing on a row, that is, its last Step returned true. Text is copied
// out, so the record outlives the statement.
MemberRecord ReadMember(const Statement& s) {
  MemberRecord m;
  m.id = s.Int(0);
  m.username = s.Text(1);
  m.name = s.Text(2);
  m.email = s.Text(3);
  m.password_hash = s.Text(4);
  m.profile = s.Text(5);
  m.device_type = s.Text(6);
  m.device_id = s.Text(7);
  m.last_login_time = s.Text(8);
  m.sign_up_date_time = s.Text(9);
  m.sign_up_date = static_cast<std::int32_t>(s.Int(10));
  m.amount = static_cast<std::int32_t>(s.Int(11));
  m.total_games = static_cast<std::int32_t>(s.Int(12));
  m.game_won = static_cast<std::int32_t>(s.Int(13));
  m.active_status = s.Int(14) != 0;
  m.bonus_collect_time = s.Text(15);
  m.otp_verified = s.Int(16) != 0;
  return m;
}

}  // namespace

// Opens or creates the file, sets the connection up and migrates it. SQLite's own connection mutex
// is switched off by NOMUTEX, so mutex_ is what keeps two threads from using db_ at once.
SqliteStore::SqliteStore(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // A failed open usually still leaves a handle. The message has to be copied before the close
    // frees it, and the close is needed here because the destructor does not run when a
    // constructor throws.
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open database " + path + ": " + why);
  }
  // SQLite has one busy handler per connection, so this timeout lasts until the handler set at the
  // end replaces it.
  sqlite3_busy_timeout(db_, 5000);  // at start nothing else waits, so migrations may wait for a lock
  Exec("PRAGMA journal_mode=WAL");
  // In WAL mode this skips the sync at each commit: a power cut may lose the latest commits but
  // does not corrupt the file.
  Exec("PRAGMA synchronous=NORMAL");
  // Off by default in SQLite and set per connection. It has no effect inside a transaction, so it
  // comes before Migrate opens one.
  Exec("PRAGMA foreign_keys=ON");
  Migrate();
  // Files made by an earlier run or another tool may be wider; SQLite gives the WAL and SHM files it
  // creates later the database file's mode.
  for (const char* suffix : {"", "-wal", "-shm"}) ::chmod((path + suffix).c_str(), 0600);
  // A statement does not wait for a lock held by another process: the store runs on the io threads, and even
  // a few milliseconds per attempt add up to a stalled thread once many requests wait for a lock held for
  // long; a request that meets one runs again on a timer instead. It waits only while this process's
  // group-commit writer runs a batch, which is short (write_turns.h).
  sqlite3_busy_handler(db_, &write_turns::GameConnectionBusy, nullptr);
}

SqliteStore::~SqliteStore() { sqlite3_close(db_); }

void SqliteStore::Exec(const char* sql) {
  if (const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
    ThrowSqliteError(db_, rc, "sqlite");
}

// Runs `writes` as one transaction. If it throws, Commit is not reached, the changes are rolled
// back and the exception goes on to the caller.
void SqliteStore::Atomically(const std::function<void()>& writes) {
  // Held from BEGIN to COMMIT: on the one connection, another thread's statements would otherwise run
  // inside this transaction and be rolled back with it.
  const std::lock_guard lock(mutex_);
  Transaction t(db_);
  writes();
  t.Commit();
}

int SqliteStore::SchemaVersion() {
  const std::lock_guard lock(mutex_);
  Statement s(db_, "PRAGMA user_version");
  return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

// user_version counts the migrations already applied, so entry n takes a file from version n to n
// + 1. A file at 3 with five entries runs entries 3 and 4 and ends at 5. Applied entries are not
// run again, so a schema change must be appended to the list, not edited into an old entry.
void SqliteStore::Migrate() {
  for (int version = SchemaVersion(); version < static_cast<int>(kMigrations.size()); ++version) {
    Transaction t(db_);
    Exec(kMigrations[static_cast<std::size_t>(version)]);
    Exec(("PRAGMA user_version=" + std::to_string(version + 1)).c_str());
    t.Commit();
  }
}

std::optional<MemberRecord> SqliteStore::FindMember(std::string_view username) {
  const std::lock_guard lock(mutex_);
  // NOCASE folds ASCII letters only; other letters must match exactly.
  Statement s(db_,
              (std::string("SELECT ") + kMemberColumns + " FROM members WHERE username = ?1 COLLATE NOCASE").c_str());
  s.Bind(1, username);
  if (!s.Step()) return std::nullopt;
  return ReadMember(s);
}

std::optional<MemberRecord> SqliteStore::FindMemberById(std::int64_t id) {
  const std::lock_guard lock(mutex_);
  Statement s(db_, (std::string("SELECT ") + kMemberColumns + " FROM members WHERE id = ?1").c_str());
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  return ReadMember(s);
}

// Returns the new id, or nullopt when a unique column, such as a taken username, already holds the
// value. A sponsor_id of 0 means no sponsor and is stored as NULL, which is where the walk up the
// sponsors in PayLevelIncome ends.
std::optional<std::int64_t> SqliteStore::CreateMember(const NewMember& m, std::string_view now_text,
                                                      std::int32_t today) {
  const std::lock_guard lock(mutex_);
  Statement s(db_,
              "INSERT INTO members (username, name, email, password_hash, device_type, device_id, sign_up_date_time, "
              "sign_up_date, amount, sponsor_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, NULLIF(?10, 0)) "
              "ON CONFLICT DO NOTHING");
  s.Bind(1, m.username).Bind(2, m.name).Bind(3, m.email).Bind(4, m.password_hash).Bind(5, m.device_type);
  s.Bind(6, m.device_id).Bind(7, now_text).Bind(8, today).Bind(9, m.amount).Bind(10, m.sponsor_id);
  s.Step();
  // Must be checked before the rowid is read: after a skipped insert, the last rowid still belongs
  // to some earlier insert.
  if (sqlite3_changes(db_) == 0) return std::nullopt;
  return sqlite3_last_insert_rowid(db_);
}

void SqliteStore::MarkVerified(std::int64_t member) {
  const std::lock_guard lock(mutex_);
  Statement s(db_, "UPDATE members SET otp_verified = 1 WHERE id = ?1");
  s.Bind(1, member).Step();
}

// Removes sign-ups that were never verified, but keeps a member with ledger rows so that the money
// history keeps its owner. Times are compared as text, so before_text must have the stored format,
// and that format must sort in time order.
int SqliteStore::DeleteUnverifiedSignedUpBefore(std::string_view before_text) {
  const std::lock_guard lock(mutex_);
  Statement s(db_,
              "DELETE FROM members WHERE otp_verified = 0 AND sign_up_date_time < ?1 "
              "AND NOT EXISTS (SELECT 1 FROM ledger WHERE ledger.member_id = members.id)");
  s.Bind(1, before_text).Step();
  return sqlite3_changes(db_);
}

void SqliteStore::RecordLogin(std::int64_t member, std::string_view now_text) {
  const std::lock_guard lock(mutex_);
  Statement s(db_, "UPDATE members SET last_login_time = ?2 WHERE id = ?1");
  s.Bind(1, member).Bind(2, now_text).Step();
}

// A member has one code at a time: a new one replaces the old hash, expiry and remaining tries
// together, so tries used on the old code do not count against the new one.
void SqliteStore::SetOtp(std::int64_t member, const OtpRecord& otp) {
  const std::lock_guard lock(mutex_);
  Statement s(db_,
              "INSERT INTO otps (member_id, code_hash, expires_at, tries_left) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT(member_id) DO UPDATE SET code_hash = ?2, expires_at = ?3, tries_left = ?4");
  s.Bind(1, member).Bind(2, otp.code_hash).Bind(3, otp.expires_at).Bind(4, otp.tries_left).Step();
}

// Returns the row as stored, even when it has expired or has no tries left; checking both is up to
// the caller.
std::optional<OtpRecord> SqliteStore::GetOtp(std::int64_t member) {
  const std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT code_hash, expires_at, tries_left FROM otps WHERE member_id = ?1");
  s.Bind(1, member);
  if (!s.Step()) return std::nullopt;
  return OtpRecord{s.Text(0), s.Int(1), static_cast<std::int32_t>(s.Int(2))};
}

void SqliteStore::SetOtpTries(std::int64_t member, std::int32_t tries_left) {
  const std::lock_guard lock(mutex_);
  Statement s(db_, "UPDATE otps SET tries_left = ?2 WHERE member_id = ?1");
  s.Bind(1, member).Bind(2, tries_left).Step();
}

void SqliteStore::DeleteOtp(std::int64_t member) {
  const std::lock_guard lock(mutex_);
  Statement s(db_, "DELETE FROM otps WHERE member_id = ?1");
  s.Bind(1, member).Step();
}

void SqliteStore::AddSession(std::string_view token_hash, std::int64_t member, std::int64_t expires_at) {
  const std::lock_guard lock(mutex_);
  Statement s(db_, "INSERT INTO sessions (token_hash, member_id, expires_at) VALUES (?1, ?2, ?3)");
  s.Bind(1, token_hash).Bind(2, member).Bind(3, expires_at).Step();
}

// A session is valid strictly before expires_at, and PruneSessions deletes from that moment on.
// One that expires at 100 is found at 99, and at 100 is no longer found and may be pruned. An
// expired session that is still in the table therefore does not count.
std::optional<std::int64_t> SqliteStore::FindSession(std::string_view token_hash, std::int64_t now) {
  const std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT member_id FROM sessions WHERE token_hash = ?1 AND expires_at > ?2");
  s.Bind(1, token_hash).Bind(2, now);
  if (!s.Step()) return std::nullopt;
  return s.Int(0);
}

// True when a session was deleted, false when the token hash was unknown.
bool SqliteStore::DeleteSession(std::string_view token_hash) {
  const std::lock_guard lock(mutex_);
  Statement s(db_, "DELETE FROM sessions WHERE token_hash = ?1");
  s.Bind(1, token_hash).Step();
  return sqlite3_changes(db_) > 0;
}

void SqliteStore::PruneSessions(std::int64_t now) {
  const std::lock_guard lock(mutex_);
  Statement s(db_, "DELETE FROM sessions WHERE expires_at <= ?1");
  s.Bind(1, now).Step();
}

// For a balance change that belongs to no escrow, hence the 0 in the source. False means the move
// was refused, and nothing is kept.
bool SqliteStore::ApplyLedger(std::int64_t member, std::int32_t delta, std::string_view reason,
                              std::string_view reference) {
  const std::lock_guard lock(mutex_);
  Transaction t(db_);
  if (!MoveMoney(member, delta, LedgerSource{reason, reference, 0, {}})) return false;
  t.Commit();
  return true;
}

// Opens no transaction, so callers such as OpenEscrow and SettleEscrow can put several moves into
// their own. The lock is theirs to hold as well.
bool SqliteStore::MoveMoney(std::int64_t member, std::int64_t delta, const LedgerSource& source) {
  return MoveMemberMoney(db_, member, delta, source).has_value();
}

void SqliteStore::WriteLedgerRow(std::int64_t member, std::int64_t delta, std::int64_t balance_after,
                                 const LedgerSource& source) {
  // The store:: qualifier is required: the plain name would find this method, not the free
  // function.
  store::WriteLedgerRow(db_, member, delta, balance_after, source);
}

// The update carries all the conditions itself, so the check and the credit are one step. The row
// is then read to get the new balance for the ledger or, when nothing was credited, the reason.
RewardOutcome SqliteStore::CollectReward(std::int64_t member, std::int32_t amount, std::string_view now_text,
                                         std::string_view due_text) {
  const std::lock_guard lock(mutex_);
  Transaction t(db_);
  // The last condition keeps the balance within the 32 bits MemberRecord has for it: with a reward
  // of 50, a balance up to 2147483597 can still take it. bonus_collect_time is compared as text,
  // so due_text must use the same sortable format.
  Statement credit(
      db_,
      "UPDATE members SET amount = amount + ?2, bonus_collect_time = ?3 WHERE id = ?1 AND active_status = 1 "
      "AND (bonus_collect_time = '' OR bonus_collect_time <= ?4) AND amount <= 2147483647 - ?2");
  credit.Bind(1, member).Bind(2, amount).Bind(3, now_text).Bind(4, due_text).Step();
  const bool credited = sqlite3_changes(db_) == 1;
  Statement read(
      db_,
      "SELECT amount, bonus_collect_time = '' OR bonus_collect_time <= ?2, active_status FROM members WHERE id = ?1");
  read.Bind(1, member).Bind(2, due_text);
  if (!read.Step()) return RewardOutcome::kNoMember;
  // Without a credit the row is unchanged, so the conditions can be tested again one by one. An
  // active member whose reward is due can only have failed the balance limit.
  if (!credited && read.Int(2) == 0) return RewardOutcome::kInactive;
  if (!credited) return read.Int(1) ? RewardOutcome::kBalanceFull : RewardOutcome::kTooEarly;
  WriteLedgerRow(member, amount, read.Int(0), LedgerSource{"daily_reward", now_text, 0, {}});
  t.Commit();
  return RewardOutcome::kCredited;
}

// Equal balances are ordered by games won and then by id, so the order is the same from call to
// call. Unverified and inactive members are left out.
std::vector<MemberRecord> SqliteStore::TopByBalance(std::int32_t limit) {
  const std::lock_guard lock(mutex_);
  Statement s(db_,
              (std::string("SELECT ") + kMemberColumns +
               " FROM members WHERE otp_verified = 1 AND active_status = 1 ORDER BY amount DESC, game_won DESC, id "
               "LIMIT ?1")
                  .c_str());
  s.Bind(1, limit);
  std::vector<MemberRecord> rows;
  while (s.Step()) rows.push_back(ReadMember(s));
  return rows;
}

bool SqliteStore::AddSupportQuery(std::int64_t member, std::string_view query, std::string_view now_text,
                                  std::string_view since_text, std::int32_t limit) {
  const std::lock_guard lock(mutex_);
  // The lobby's support query is a help desk ticket without an attachment.
  return AddTicket(db_, member, query, "", now_text, since_text, limit);
}

// Unlike CreateMember, it stores the member as already verified, with game counts, and writes the
// opening balance to the ledger in the same transaction. False means a negative amount or a member
// that already exists, so running the same seed again adds nothing.
bool SqliteStore::CreateSeededMember(const SeededMember& seeded, std::string_view now_text, std::int32_t today,
                                     std::string_view ledger_reason) {
  const std::lock_guard lock(mutex_);
  const NewMember& m = seeded.member;
  if (m.amount < 0) return false;
  Transaction t(db_);
  Statement s(db_,
              "INSERT INTO members (username, name, email, password_hash, device_type, device_id, sign_up_date_time, "
              "sign_up_date, amount, total_games, game_won, otp_verified, sponsor_id) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, 1, NULLIF(?12, 0)) ON CONFLICT DO NOTHING");
  s.Bind(1, m.username).Bind(2, m.name).Bind(3, m.email).Bind(4, m.password_hash).Bind(5, m.device_type);
  s.Bind(6, m.device_id).Bind(7, now_text).Bind(8, today).Bind(9, m.amount).Bind(10, seeded.total_games);
  s.Bind(11, seeded.game_won).Bind(12, m.sponsor_id).Step();
  if (sqlite3_changes(db_) == 0) return false;
  // A zero balance gets no ledger row. The account starts from nothing, so the change and the
  // balance after it are the same figure.
  if (m.amount > 0)
    WriteLedgerRow(sqlite3_last_insert_rowid(db_), m.amount, m.amount, LedgerSource{ledger_reason, "", 0, {}});
  t.Commit();
  return true;
}

}  // namespace ludo::server::store
