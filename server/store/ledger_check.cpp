// CheckLedger: balances against ledger rows, each row's balance after it, each escrow's rows, and the sum of all money.
#include "server/store/ledger_check.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

#include "server/store/escrow_reasons.h"
#include "server/store/income_reasons.h"
#include "server/store/pin_store.h"
#include "server/store/sqlite_statement.h"
#include "server/store/withdrawal_store.h"

namespace ludo::server::store {

namespace {

using std::to_string;

// Stands for "no commission booked" in the escrow query (a booked one is never negative).
constexpr std::int64_t kNoCommission = -1;

class Checker {
 public:
  explicit Checker(sqlite3* db) : db_(db) {}

  LedgerCheck Run() {
    if (!HasTable("members") || !HasTable("ledger")) {
      Problem("not a member database: it has no members or ledger table");
      return std::move(result_);
    }
    // A database from before escrows has none, and every ledger row comes from outside a match.
    const bool has_escrows = HasTable("escrows");
    has_level_income_ = HasTable("level_income");
    CheckBalances();
    CheckRunningBalances();
    if (has_escrows) {
      CheckSeatRows(kEntryFeeReason, -1, "");
      CheckSeatRows(kRefundReason, +1, "refunded");
      CheckStrayEscrowRows();
      if (has_level_income_) CheckLevelIncomeRows();
      CheckEscrowTotals();
    }
    const bool has_withdrawals = HasTable("withdrawals");
    if (has_withdrawals) {
      CheckWithdrawals();
      CheckPinPurchases();
    }
    CheckConservation(has_escrows, has_withdrawals);
    return std::move(result_);
  }

 private:
  void Problem(std::string text) {
    if (result_.problems.size() < LedgerCheck::kListedProblems) result_.problems.push_back(std::move(text));
    else ++result_.unlisted_problems;
  }

  bool HasTable(const char* name) {
    Statement s(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    s.Bind(1, name);
    return s.Step();
  }

  std::int64_t Number(const char* sql) {
    Statement s(db_, sql);
    return s.Step() ? s.Int(0) : 0;
  }

  void CheckBalances() {
    Statement s(db_,
                "SELECT m.id, m.username, m.amount, COALESCE(l.total, 0) FROM members m LEFT JOIN "
                "(SELECT member_id, sum(delta) AS total FROM ledger GROUP BY member_id) l ON l.member_id = m.id "
                "WHERE m.amount != COALESCE(l.total, 0) ORDER BY m.id");
    while (s.Step())
      Problem("member " + to_string(s.Int(0)) + " (" + s.Text(1) + "): balance " + to_string(s.Int(2)) +
              ", but its ledger rows add up to " + to_string(s.Int(3)));
    Statement orphans(db_, "SELECT id, member_id, delta FROM ledger WHERE member_id NOT IN (SELECT id FROM members)");
    while (orphans.Step())
      Problem("ledger row " + to_string(orphans.Int(0)) + " (" + to_string(orphans.Int(2)) + ") belongs to member " +
              to_string(orphans.Int(1)) + ", who does not exist");
    result_.figures.members = Number("SELECT count(*) FROM members");
    result_.figures.balances = Number("SELECT COALESCE(sum(amount), 0) FROM members");
  }

  // Each row records the balance its change left: the rows before it plus its delta. The first break of a
  // member is reported; the count goes on from the recorded balance so that one bad row is one problem.
  void CheckRunningBalances() {
    Statement s(db_, "SELECT id, member_id, delta, balance_after FROM ledger ORDER BY member_id, id");
    std::int64_t member = 0, running = 0;
    bool first = true;
    while (s.Step()) {
      ++result_.figures.ledger_rows;
      if (first || s.Int(1) != member) running = 0;
      first = false;
      member = s.Int(1);
      running += s.Int(2);
      if (s.Int(3) != running || running < 0)
        Problem("ledger row " + to_string(s.Int(0)) + " of member " + to_string(member) + ": balance after " +
                to_string(s.Int(3)) + ", but the rows before it and its change give " + to_string(running));
      running = s.Int(3);
    }
  }

  // Every seat (of every escrow in `state`, or of all when empty) has exactly one row of `reason` for
  // sign * its fee.
  void CheckSeatRows(std::string_view reason, int sign, std::string_view state) {
    Statement s(db_,
                "SELECT s.escrow_id, s.member_id, s.fee, count(l.id), COALESCE(sum(l.delta), 0) "
                "FROM escrow_seats s JOIN escrows e ON e.id = s.escrow_id LEFT JOIN ledger l "
                "ON l.escrow_id = s.escrow_id AND l.member_id = s.member_id AND l.reason = ?1 "
                "WHERE ?2 = '' OR e.state = ?2 GROUP BY s.escrow_id, s.member_id "
                "HAVING count(l.id) != 1 OR COALESCE(sum(l.delta), 0) != ?3 * s.fee ORDER BY s.escrow_id, s.member_id");
    s.Bind(1, reason).Bind(2, state).Bind(3, std::int64_t{sign});
    while (s.Step())
      Problem("escrow " + to_string(s.Int(0)) + ", member " + to_string(s.Int(1)) + ": one " + std::string(reason) +
              " row of " + to_string(sign * s.Int(2)) + " expected, found " + to_string(s.Int(3)) + " adding up to " +
              to_string(s.Int(4)));
  }

  // Rows naming an escrow that the escrow cannot have: an unknown reason, a member without a seat (but a
  // sponsor's level income), a prize or level income outside a settled escrow or not a credit, a refund
  // outside a refunded one.
  void CheckStrayEscrowRows() {
    Statement s(
        db_,
        "SELECT l.id, l.escrow_id, l.member_id, l.reason, l.delta, COALESCE(e.state, 'missing') "
        "FROM ledger l LEFT JOIN escrows e ON e.id = l.escrow_id WHERE l.escrow_id IS NOT NULL AND ("
        "e.id IS NULL OR l.reason NOT IN (?1, ?2, ?3, ?4) "
        "OR (l.reason != ?4 AND NOT EXISTS (SELECT 1 FROM escrow_seats s WHERE s.escrow_id = l.escrow_id "
        "AND s.member_id = l.member_id)) "
        "OR (l.reason IN (?2, ?4) AND (e.state != 'settled' OR l.delta <= 0)) "
        "OR (l.reason = ?3 AND e.state != 'refunded')) ORDER BY l.id");
    s.Bind(1, kEntryFeeReason).Bind(2, kPrizeReason).Bind(3, kRefundReason).Bind(4, kLevelIncomeReason);
    while (s.Step())
      Problem("ledger row " + to_string(s.Int(0)) + " (" + s.Text(3) + ", " + to_string(s.Int(4)) + ", member " +
              to_string(s.Int(2)) + ") does not fit escrow " + to_string(s.Int(1)) + " (" + s.Text(5) + ")");
  }

  // Each sponsor's level income of an escrow is credited by exactly its ledger rows: as many, as much, and
  // only in a settled escrow.
  void CheckLevelIncomeRows() {
    Statement s(db_,
                "SELECT escrow_id, member_id, sum(booked_rows), sum(booked), sum(ledger_rows), sum(credited) FROM ("
                "SELECT escrow_id, earner_id AS member_id, count(*) AS booked_rows, sum(amount) AS booked, "
                "0 AS ledger_rows, 0 AS credited FROM level_income GROUP BY escrow_id, earner_id UNION ALL "
                "SELECT escrow_id, member_id, 0, 0, count(*), sum(delta) FROM ledger WHERE reason = ?1 "
                "AND escrow_id IS NOT NULL GROUP BY escrow_id, member_id) GROUP BY escrow_id, member_id "
                "HAVING sum(booked_rows) != sum(ledger_rows) OR sum(booked) != sum(credited) ORDER BY 1, 2");
    s.Bind(1, kLevelIncomeReason);
    while (s.Step())
      Problem("escrow " + to_string(s.Int(0)) + ", member " + to_string(s.Int(1)) + ": level income of " +
              to_string(s.Int(2)) + " rows adding up to " + to_string(s.Int(3)) + " booked, but " +
              to_string(s.Int(4)) + " ledger rows credit " + to_string(s.Int(5)));
    Statement outside(db_,
                      "SELECT i.escrow_id, COALESCE(e.state, 'missing') FROM level_income i LEFT JOIN escrows e "
                      "ON e.id = i.escrow_id WHERE e.state IS NOT 'settled' GROUP BY i.escrow_id ORDER BY 1");
    while (outside.Step())
      Problem("level income booked for escrow " + to_string(outside.Int(0)) + " (" + outside.Text(1) +
              "), which was not settled");
  }

  // Open escrows hold their fees; a settled one paid its fees out as prizes, level income and the house's
  // commission; a refunded one books no commission (its refunds are checked seat by seat).
  void CheckEscrowTotals() {
    Statement s(
        db_,
        "SELECT e.id, e.state, (SELECT count(*) FROM escrow_seats WHERE escrow_id = e.id), "
        "(SELECT COALESCE(sum(fee), 0) FROM escrow_seats WHERE escrow_id = e.id), "
        "(SELECT COALESCE(sum(delta), 0) FROM ledger WHERE escrow_id = e.id AND reason = ?1), "
        "COALESCE((SELECT amount FROM house_commission WHERE escrow_id = e.id), ?2), "
        "(SELECT COALESCE(sum(delta), 0) FROM ledger WHERE escrow_id = e.id AND reason = ?3) "
        "FROM escrows e ORDER BY e.id");
    s.Bind(1, kPrizeReason).Bind(2, kNoCommission).Bind(3, kLevelIncomeReason);
    while (s.Step()) {
      const std::string escrow = "escrow " + to_string(s.Int(0));
      const std::string state = s.Text(1);
      const std::int64_t fees = s.Int(3), prizes = s.Int(4), commission = s.Int(5), income = s.Int(6);
      ++result_.figures.escrows;
      if (s.Int(2) == 0) Problem(escrow + " has no seats");
      if (state == "settled") {
        if (commission == kNoCommission) Problem("settled " + escrow + " has no commission booked");
        else if (prizes + income + commission != fees)
          Problem("settled " + escrow + ": prizes " + to_string(prizes) + ", level income " + to_string(income) +
                  " and commission " + to_string(commission) + " do not add up to its fees " + to_string(fees));
        continue;
      }
      if (commission != kNoCommission) Problem(state + " " + escrow + " has a commission booked");
      if (state == "open") {
        result_.figures.open_escrow += fees;
        ++result_.figures.open_escrows;
      } else if (state != "refunded") {
        Problem(escrow + " has an unknown state '" + state + "'");
      }
    }
    result_.figures.commission = Number("SELECT COALESCE(sum(amount), 0) FROM house_commission");
    if (has_level_income_) result_.figures.level_income = Number("SELECT COALESCE(sum(amount), 0) FROM level_income");
  }

  // Each withdrawal has its reserve row of minus its amount; a pending one nothing else, a paid one a payout
  // row of no change, a rejected one a return row of its amount; each row its withdrawal's member. A row of
  // these reasons that no withdrawal names is stray.
  void CheckWithdrawals() {
    Statement s(db_,
                "SELECT w.id, w.member_id, w.amount, w.state, r.member_id, r.delta, r.reason, "
                "w.close_ledger_id IS NOT NULL, c.member_id, c.delta, c.reason FROM withdrawals w "
                "LEFT JOIN ledger r ON r.id = w.reserve_ledger_id LEFT JOIN ledger c ON c.id = w.close_ledger_id "
                "ORDER BY w.id");
    while (s.Step()) {
      const std::string withdrawal = "withdrawal " + to_string(s.Int(0));
      const std::int64_t member = s.Int(1), amount = s.Int(2);
      const std::string state = s.Text(3);
      ++result_.figures.withdrawals;
      if (s.Text(6) != kWithdrawalReserveReason || s.Int(4) != member || s.Int(5) != -amount)
        Problem(withdrawal + " of " + to_string(amount) + ": its reserve row is missing or does not match (" +
                s.Text(6) + " " + to_string(s.Int(5)) + " of member " + to_string(s.Int(4)) + ")");
      const bool closed = s.Int(7) != 0;
      const std::string close_reason = s.Text(10);
      const std::int64_t close_delta = s.Int(9);
      const bool close_fits = s.Int(8) == member &&
                              ((state == "paid" && close_reason == kWithdrawalPaidReason && close_delta == 0) ||
                               (state == "rejected" && close_reason == kWithdrawalReturnReason && close_delta == amount));
      if (state == "pending") {
        ++result_.figures.pending_withdrawals;
        result_.figures.reserved += amount;
        if (closed) Problem("pending " + withdrawal + " has a closing row");
      } else if (state == "paid" || state == "rejected") {
        if (state == "paid") result_.figures.paid_out += amount;
        if (!close_fits)
          Problem(state + " " + withdrawal + " of " + to_string(amount) + ": its closing row is missing or does not match (" +
                  close_reason + " " + to_string(close_delta) + " of member " + to_string(s.Int(8)) + ")");
      } else {
        Problem(withdrawal + " has an unknown state '" + state + "'");
      }
    }
    Statement stray(db_,
                    "SELECT l.id, l.member_id, l.reason, l.delta FROM ledger l WHERE l.reason IN (?1, ?2, ?3) "
                    "AND NOT EXISTS (SELECT 1 FROM withdrawals w WHERE w.reserve_ledger_id = l.id "
                    "OR w.close_ledger_id = l.id) ORDER BY l.id");
    stray.Bind(1, kWithdrawalReserveReason).Bind(2, kWithdrawalReturnReason).Bind(3, kWithdrawalPaidReason);
    while (stray.Step())
      Problem("ledger row " + to_string(stray.Int(0)) + " (" + stray.Text(2) + ", " + to_string(stray.Int(3)) +
              ", member " + to_string(stray.Int(1)) + ") belongs to no withdrawal");
  }

  // A pin purchase debits its pins' price with one row of its member (none when they cost nothing), and
  // every purchase row is some purchase's.
  void CheckPinPurchases() {
    Statement s(db_,
                "SELECT p.id, p.member_id, p.count * p.price, l.member_id, COALESCE(l.delta, 0), COALESCE(l.reason, '') "
                "FROM pin_purchases p LEFT JOIN ledger l ON l.id = p.ledger_id WHERE "
                "(p.count * p.price = 0) != (p.ledger_id IS NULL) OR (p.ledger_id IS NOT NULL AND (l.id IS NULL "
                "OR l.member_id != p.member_id OR l.delta != -p.count * p.price OR l.reason != ?1)) ORDER BY p.id");
    s.Bind(1, kPinPurchaseReason);
    while (s.Step())
      Problem("pin purchase " + to_string(s.Int(0)) + " of " + to_string(s.Int(2)) + " by member " +
              to_string(s.Int(1)) + ": its ledger row does not match (" + s.Text(5) + " " + to_string(s.Int(4)) +
              " of member " + to_string(s.Int(3)) + ")");
    Statement stray(db_,
                    "SELECT id, member_id, delta FROM ledger l WHERE reason = ?1 AND NOT EXISTS "
                    "(SELECT 1 FROM pin_purchases p WHERE p.ledger_id = l.id) ORDER BY id");
    stray.Bind(1, kPinPurchaseReason);
    while (stray.Step())
      Problem("ledger row " + to_string(stray.Int(0)) + " (" + std::string(kPinPurchaseReason) + ", " +
              to_string(stray.Int(2)) + ", member " + to_string(stray.Int(1)) + ") belongs to no pin purchase");
  }

  // Money moves between balances, open escrows, the house and pending withdrawals only, and leaves through
  // paid withdrawals; what enters or leaves otherwise comes through the ledger rows of no escrow and no
  // withdrawal.
  void CheckConservation(bool has_escrows, bool has_withdrawals) {
    LedgerFigures& f = result_.figures;
    std::string outside = "SELECT COALESCE(sum(delta), 0) FROM ledger l WHERE 1";
    if (has_escrows) outside += " AND escrow_id IS NULL";
    if (has_withdrawals)
      outside += " AND NOT EXISTS (SELECT 1 FROM withdrawals w WHERE w.reserve_ledger_id = l.id "
                 "OR w.close_ledger_id = l.id)";
    f.outside = Number(outside.c_str());
    const std::int64_t held = f.balances + f.open_escrow + f.commission + f.reserved + f.paid_out;
    if (held != f.outside)
      Problem("money " + std::string(held > f.outside ? "created" : "lost") + ": balances " + to_string(f.balances) +
              " + open escrow " + to_string(f.open_escrow) + " + commission " + to_string(f.commission) +
              " + reserved " + to_string(f.reserved) + " + paid out " + to_string(f.paid_out) + " = " +
              to_string(held) + ", but the ledger rows of no escrow and no withdrawal add up to " + to_string(f.outside));
  }

  sqlite3* db_;
  bool has_level_income_ = false;  // a database from before sponsors has no level income
  LedgerCheck result_;
};

}  // namespace

LedgerCheck CheckLedger(const std::string& path) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
  if (rc != SQLITE_OK)
    throw std::runtime_error("cannot open database " + path + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory"));
  sqlite3_busy_timeout(raw, 5000);  // a checkpoint or recovery of a running server may hold the file briefly
  // One read transaction: a running server's writes after its start are not seen half.
  if (const int begin = sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr); begin != SQLITE_OK)
    ThrowSqliteError(raw, begin, "begin");
  LedgerCheck check = Checker(raw).Run();
  sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
  return check;
}

}  // namespace ludo::server::store
