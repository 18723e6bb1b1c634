// The ledger check: every balance equals its ledger rows, every escrow adds up, and no money was created or lost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ludo::server::store {

// The money of a member database, in whole units (docs/money.md).
struct LedgerFigures {
  std::int64_t balances = 0;     // the members' balances together
  std::int64_t open_escrow = 0;  // the fees that open escrows hold
  std::int64_t commission = 0;   // the house's commission from settled escrows
  std::int64_t level_income = 0;  // the sponsors' part of the commission, credited to their balances
  std::int64_t reserved = 0;     // the amounts of pending withdrawals
  std::int64_t paid_out = 0;     // the amounts of paid withdrawals: money that left to members
  std::int64_t outside = 0;      // the ledger rows of no escrow and no withdrawal (rewards, seeding, purchases ...)
  std::int64_t members = 0;
  std::int64_t ledger_rows = 0;
  std::int64_t escrows = 0;
  std::int64_t open_escrows = 0;
  std::int64_t withdrawals = 0;
  std::int64_t pending_withdrawals = 0;
};

struct LedgerCheck {
  LedgerFigures figures;
  std::vector<std::string> problems;   // the first kListedProblems found, one line each
  std::int64_t unlisted_problems = 0;  // found beyond those
  bool ok() const { return problems.empty(); }
  static constexpr std::size_t kListedProblems = 100;
};

// Reads the database file in one snapshot through a read-only connection (a running server may hold it;
// nothing is written). Throws std::runtime_error when the file cannot be opened or read.
LedgerCheck CheckLedger(const std::string& path);

}  // namespace ludo::server::store
