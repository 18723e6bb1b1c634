// MemberStore on one SQLite file in WAL mode, with its schema migrations; safe to call from several threads.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "server/store/ledger_writes.h"
#include "server/store/member_store.h"

struct sqlite3;

namespace ludo::server::store {

class SqliteStore final : public MemberStore {
 public:
  // Opens (creating when missing) the file, brings its schema up to date and makes the database, WAL and
  // SHM files mode 0600. Throws std::runtime_error.
  explicit SqliteStore(const std::string& path);
  ~SqliteStore() override;

  int SchemaVersion();

  void Atomically(const std::function<void()>& writes) override;

  std::optional<MemberRecord> FindMember(std::string_view username) override;
  std::optional<MemberRecord> FindMemberById(std::int64_t id) override;
  std::optional<std::int64_t> CreateMember(const NewMember& member, std::string_view now_text,
                                           std::int32_t today) override;
  void MarkVerified(std::int64_t member) override;
  int DeleteUnverifiedSignedUpBefore(std::string_view before_text) override;
  void RecordLogin(std::int64_t member, std::string_view now_text) override;
  void SetOtp(std::int64_t member, const OtpRecord& otp) override;
  std::optional<OtpRecord> GetOtp(std::int64_t member) override;
  void SetOtpTries(std::int64_t member, std::int32_t tries_left) override;
  void DeleteOtp(std::int64_t member) override;
  void AddSession(std::string_view token_hash, std::int64_t member, std::int64_t expires_at) override;
  std::optional<std::int64_t> FindSession(std::string_view token_hash, std::int64_t now) override;
  bool DeleteSession(std::string_view token_hash) override;
  void PruneSessions(std::int64_t now) override;
  bool ApplyLedger(std::int64_t member, std::int32_t delta, std::string_view reason,
                   std::string_view reference) override;
  RewardOutcome CollectReward(std::int64_t member, std::int32_t amount, std::string_view now_text,
                              std::string_view due_text) override;
  std::vector<MemberRecord> TopByBalance(std::int32_t limit) override;
  bool AddSupportQuery(std::int64_t member, std::string_view query, std::string_view now_text,
                       std::string_view since_text, std::int32_t limit) override;
  bool CreateSeededMember(const SeededMember& seeded, std::string_view now_text, std::int32_t today,
                          std::string_view ledger_reason) override;
  EscrowOpening OpenEscrow(std::string_view match_name, const std::vector<EscrowSeat>& seats,
                           std::string_view now_text) override;
  bool SettleEscrow(std::int64_t escrow_id, const std::vector<EscrowPayout>& payouts, std::int64_t winner_id,
                    std::string_view now_text) override;
  bool RefundEscrow(std::int64_t escrow_id, std::string_view now_text) override;
  int RefundOpenEscrows(std::string_view now_text) override;
  TournamentEntering EnterTournament(std::optional<std::int64_t> escrow_id, std::string_view tournament_name,
                                     std::int64_t member, std::int32_t fee, std::int32_t capacity,
                                     std::string_view now_text) override;

  // The level income table (see LevelIncomeTableProblem), set before the store is used; empty: none.
  void SetLevelIncomePercents(std::vector<std::int32_t> percents);

 private:
  void Exec(const char* sql);
  void Migrate();
  // The ledger row of a change already applied to the member's amount (inside the caller's transaction).
  void WriteLedgerRow(std::int64_t member, std::int64_t delta, std::int64_t balance_after, const LedgerSource& source);
  // Adds delta to the member's amount with its ledger row, inside the caller's transaction; false (nothing
  // written) when the member does not exist or the balance would leave 0..INT32_MAX.
  bool MoveMoney(std::int64_t member, std::int64_t delta, const LedgerSource& source);
  // The fees an open escrow holds, with its match name; nothing when it is not open.
  std::optional<std::pair<std::string, std::int64_t>> OpenEscrowPool(std::int64_t escrow_id);
  void CloseEscrow(std::int64_t escrow_id, std::string_view state, std::string_view now_text);
  // Credits the level income of every fee of a settling escrow to the sponsors above its seats, with their
  // ledger and level_income rows, at most `available` together; returns what it paid.
  std::int64_t PayLevelIncome(std::int64_t escrow_id, std::string_view match_name, std::int64_t available,
                              std::string_view now_text);

  // One connection, used by one thread at a time: every call holds this lock, Atomically for its whole
  // transaction (recursive, so the calls it makes take it again). SQLite writes one transaction at a time
  // anyway, and the statements here are short; see docs/threads-extension.md.
  std::recursive_mutex mutex_;
  sqlite3* db_ = nullptr;
  std::vector<std::int32_t> level_income_percents_;
};

}  // namespace ludo::server::store
