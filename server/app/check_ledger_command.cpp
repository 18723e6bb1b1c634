// The check-ledger command line: its arguments, the report it prints and its exit status.
#include "server/app/check_ledger_command.h"

#include <exception>

#include "server/store/ledger_check.h"

namespace ludo::server::app {

namespace {

// Turns the words after the command into one database path, has the store check that database, and
// prints the result. RunCheckLedger parses first, so a bad command line goes to err before any
// database is touched. After that everything goes to out: the listed problems, the figures, then
// the verdict that matches the exit status.
constexpr int kHolds = 0;
constexpr int kBroken = 1;
constexpr int kBadCommandLine = 2;

// Only prints: the total is for the reader to compare with the outside figure, while the verdict
// comes from check.ok(). Level income is not a term of that total.
void PrintFigures(const store::LedgerFigures& f, std::ostream& out) {
  out << f.members << " members, " << f.ledger_rows << " ledger rows, " << f.escrows << " escrows (" << f.open_escrows
      << " open), " << f.withdrawals << " withdrawals (" << f.pending_withdrawals << " pending)\n"
      << "balances " << f.balances << " + open escrow " << f.open_escrow << " + house commission " << f.commission
      << " + reserved " << f.reserved << " + paid out " << f.paid_out << " = "
      << f.balances + f.open_escrow + f.commission + f.reserved + f.paid_out
      << "; ledger rows of no escrow and no withdrawal: " << f.outside << "\n";
  // House 30 and level income 20 print as "commission booked 50 = house 30 + level income to
  // sponsors 20".
  out << "commission booked " << f.commission + f.level_income << " = house " << f.commission
      << " + level income to sponsors " << f.level_income << "\n";
}

}  // namespace

std::string CheckLedgerHelp() {
  return std::string("  ") + kCheckLedgerCommand +
         " --db FILE\n"
         "      check the database without changing it (a running server may hold it): every member's balance\n"
         "      equals its ledger rows, every escrow and withdrawal adds up, and balances + open escrow + house\n"
         "      commission + reserved + paid-out withdrawals equal the ledger rows of no escrow and no withdrawal\n"
         "      (docs/money.md); exit 0 when all hold, 1 when not, 2 on a bad command line\n";
}

int RunCheckLedger(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string db;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out << "Usage: ludo-server " << kCheckLedgerCommand << " --db FILE\n" << CheckLedgerHelp();
      return kHolds;
    }
    // The word after a bare --db is taken whatever it looks like, so "--db --help" names a file
    // called --help. A repeated --db replaces the earlier one.
    if (arg.starts_with("--db=")) db = arg.substr(5);
    else if (arg == "--db" && i + 1 < args.size()) db = args[++i];
    else {
      // A bare --db gets here only as the last word.
      err << "ludo-server " << kCheckLedgerCommand << ": "
          << (arg == "--db" ? "--db needs a file" : "unknown argument " + arg) << " (usage: ludo-server "
          << kCheckLedgerCommand << " --db FILE)\n";
      return kBadCommandLine;
    }
  }
  // Catches both a missing --db and an empty value, as in "--db=".
  if (db.empty()) {
    err << "ludo-server " << kCheckLedgerCommand << ": --db FILE is required\n";
    return kBadCommandLine;
  }
  try {
    const store::LedgerCheck check = store::CheckLedger(db);
    for (const std::string& problem : check.problems) out << problem << "\n";
    if (check.unlisted_problems > 0) out << "... and " << check.unlisted_problems << " more problems\n";
    PrintFigures(check.figures, out);
    if (check.ok()) {
      out << "ledger holds\n";
      return kHolds;
    }
    // The list may be cut short, so 20 listed and 5 unlisted problems count as 25.
    out << "ledger does NOT hold: " << check.problems.size() + check.unlisted_problems << " problems\n";
    return kBroken;
  } catch (const std::exception& e) {
    // A check that could not finish also exits 1, so a caller never takes it for a ledger that
    // holds.
    out << "cannot check " << db << ": " << e.what() << "\n";
    return kBroken;
  }
}

}  // namespace ludo::server::app
