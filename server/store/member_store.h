// The storage interface of member accounts, one-time passwords, session tokens and the money ledger.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludo::server::store {

struct MemberRecord {
  std::int64_t id = 0;
  std::string username;
  std::string name;
  std::string email;
  std::string password_hash;  // Argon2id string (libsodium crypto_pwhash_str)
  std::string profile;        // picture address
  std::string device_type;
  std::string device_id;
  std::string last_login_time;    // UTC "YYYY-MM-DD HH:MM:SS", empty before the first login
  std::string sign_up_date_time;  // UTC "YYYY-MM-DD HH:MM:SS"
  std::int32_t sign_up_date = 0;  // YYYYMMDD
  std::int32_t amount = 0;        // wallet balance in whole currency units
  std::int32_t total_games = 0;
  std::int32_t game_won = 0;
  bool active_status = true;
  std::string bonus_collect_time;  // last daily reward (UTC text), empty when never collected
  bool otp_verified = false;
};

struct NewMember {
  std::string username, name, email, password_hash, device_type, device_id;
  std::int32_t amount = 0;
  std::int64_t sponsor_id = 0;  // 0: none
};

// A member made by the operator (demo data): verified at once, with a starting balance and game counts.
struct SeededMember {
  NewMember member;
  std::int32_t total_games = 0;
  std::int32_t game_won = 0;
};

enum class RewardOutcome {
  kCredited,
  kTooEarly,     // the last collection is more recent than the due time
  kBalanceFull,  // the credit would pass the largest balance a record holds
  kInactive,     // the account is not active (e.g. banned)
  kNoMember,
};

// One seat of a match's escrow: the member and the entry fee it pays in.
struct EscrowSeat {
  std::int64_t member_id = 0;
  std::int32_t fee = 0;
};

// The outcome of opening an escrow: its id, or (nothing moved) the members whose balance is below their fee.
struct EscrowOpening {
  std::optional<std::int64_t> escrow_id;
  std::vector<std::int64_t> short_of_funds;
};

// A credit paid out of an escrow when its match ends.
struct EscrowPayout {
  std::int64_t member_id = 0;
  std::int32_t amount = 0;
};

// How a tournament registration went: entered (with the tournament's escrow), or refused with nothing moved.
enum class TournamentEntry { kEntered, kAlreadyEntered, kFull, kShortOfFunds, kNoMember };
struct TournamentEntering {
  TournamentEntry outcome = TournamentEntry::kNoMember;
  std::optional<std::int64_t> escrow_id;  // the tournament's open escrow, when entered
};

struct OtpRecord {
  std::string code_hash;
  std::int64_t expires_at = 0;  // unix seconds
  std::int32_t tries_left = 0;
};

// Every call may be made from any thread; each is atomic on its own. A write that meets a lock held
// outside this process throws std::system_error with errc::resource_unavailable_try_again.
class MemberStore {
 public:
  virtual ~MemberStore() = default;

  // Runs the calls made by `writes` as one transaction: all of them are stored or none (an exception
  // leaves nothing written and goes on to the caller). Other threads' calls wait until it ends, so
  // `writes` holds only store calls and short work: nothing that waits, and no call into the game server
  // (an answer, a kick, a binding).
  virtual void Atomically(const std::function<void()>& writes) = 0;

  // User names are stored as typed and found and kept unique without regard to (ASCII) letter case.
  virtual std::optional<MemberRecord> FindMember(std::string_view username) = 0;
  virtual std::optional<MemberRecord> FindMemberById(std::int64_t id) = 0;
  // Creates the member and returns its id; nothing when the user name is taken in any letter case.
  virtual std::optional<std::int64_t> CreateMember(const NewMember& member, std::string_view now_text,
                                                   std::int32_t today) = 0;
  virtual void MarkVerified(std::int64_t member) = 0;
  // Deletes the unconfirmed members that signed up before the time (UTC text) and have no ledger rows;
  // returns how many.
  virtual int DeleteUnverifiedSignedUpBefore(std::string_view before_text) = 0;
  virtual void RecordLogin(std::int64_t member, std::string_view now_text) = 0;

  // One pending one-time password per member; setting a new one replaces the old.
  virtual void SetOtp(std::int64_t member, const OtpRecord& otp) = 0;
  virtual std::optional<OtpRecord> GetOtp(std::int64_t member) = 0;
  virtual void SetOtpTries(std::int64_t member, std::int32_t tries_left) = 0;
  virtual void DeleteOtp(std::int64_t member) = 0;

  // Session tokens are stored as hashes only.
  virtual void AddSession(std::string_view token_hash, std::int64_t member, std::int64_t expires_at) = 0;
  // The member of a token that has not expired at `now`.
  virtual std::optional<std::int64_t> FindSession(std::string_view token_hash, std::int64_t now) = 0;
  // Deletes the token's row (a logout); true when there was one.
  virtual bool DeleteSession(std::string_view token_hash) = 0;
  // Deletes every row that has expired at `now`.
  virtual void PruneSessions(std::int64_t now) = 0;

  // Adds delta to the member's amount and writes a ledger row, in one transaction; refused (false) when
  // the balance would go below zero or the member does not exist.
  virtual bool ApplyLedger(std::int64_t member, std::int32_t delta, std::string_view reason,
                           std::string_view reference) = 0;

  // The daily reward: in one transaction, credits `amount` with a ledger row and sets the collection time
  // to now_text, but only when the last collection is at or before due_text (or there was none). Check and
  // credit are one conditional UPDATE, so callers racing on other connections or processes credit once.
  virtual RewardOutcome CollectReward(std::int64_t member, std::int32_t amount, std::string_view now_text,
                                      std::string_view due_text) = 0;
  // Verified, active members, highest balance first (ties: more games won, then the older account).
  virtual std::vector<MemberRecord> TopByBalance(std::int32_t limit) = 0;
  // Stores the query unless the member already has `limit` queries stored at or after since_text; false
  // when refused. Check and insert are one step, whoever else writes at the same time.
  virtual bool AddSupportQuery(std::int64_t member, std::string_view query, std::string_view now_text,
                               std::string_view since_text, std::int32_t limit) = 0;
  // Creates a seeded member, its balance credited through the ledger, in one transaction; false (and
  // nothing written) when the user name is taken.
  virtual bool CreateSeededMember(const SeededMember& seeded, std::string_view now_text, std::int32_t today,
                                  std::string_view ledger_reason) = 0;

  // The escrow of a match (see docs/money.md). Each call is one transaction.
  //
  // Moves every seat's fee from its balance into a new open escrow of the match, in ONE transaction with a
  // ledger row per seat; when any seat cannot pay (or is no member), nothing moves and short_of_funds names
  // them. Throws std::invalid_argument for no seats, a negative fee or a member seated twice.
  virtual EscrowOpening OpenEscrow(std::string_view match_name, const std::vector<EscrowSeat>& seats,
                                   std::string_view now_text) = 0;
  // Pays an open escrow out (a table's prize, or a tournament's places) in ONE transaction: each payout
  // credited with a ledger row, the commission (what is left of the escrow, less the sponsors' level
  // income) booked to the house, games played counted for every seat of the escrow
  // and games won for winner_id (when seated), the escrow closed. False, and nothing changed, when the
  // escrow is not open, the payouts exceed it, a payout is negative or to a member without a seat, or a
  // credit would pass the largest balance a record holds.
  virtual bool SettleEscrow(std::int64_t escrow_id, const std::vector<EscrowPayout>& payouts, std::int64_t winner_id,
                            std::string_view now_text) = 0;
  // Returns every seat's fee with ledger rows and closes the escrow, in ONE transaction; false when not open
  // (or a credit would pass the largest balance).
  virtual bool RefundEscrow(std::int64_t escrow_id, std::string_view now_text) = 0;
  // Start-up: refunds every escrow still open (a server that stopped mid-match); returns how many.
  virtual int RefundOpenEscrows(std::string_view now_text) = 0;

  // The escrow of a tournament: its seats are its registrations, each paid on its own; it is refunded as a
  // match's is (RefundEscrow, RefundOpenEscrows).
  //
  // Registers the member: its fee moves from its balance into the tournament's escrow in ONE transaction
  // with a ledger row. With no escrow_id the first registration opens the escrow, named tournament_name.
  // Refused, with nothing changed, when the member is seated already, the escrow holds `capacity` seats,
  // the balance is below the fee or there is no such member. Throws std::invalid_argument for a negative
  // fee and std::logic_error for an escrow_id that is not open.
  virtual TournamentEntering EnterTournament(std::optional<std::int64_t> escrow_id, std::string_view tournament_name,
                                             std::int64_t member, std::int32_t fee, std::int32_t capacity,
                                             std::string_view now_text) = 0;
};

}  // namespace ludo::server::store
