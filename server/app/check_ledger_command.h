// "ludo-server check-ledger --db FILE": proves on any member database that no money was created or lost.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ludo::server::app {

// The first word of the command line that runs the check instead of the server.
inline constexpr const char* kCheckLedgerCommand = "check-ledger";

// Runs the check with the arguments after the command word. Returns 0 when every balance matches its ledger
// and the money adds up, 1 when not or when the file cannot be read (what is wrong goes to `out`), 2 on a
// bad command line (to `err`).
int RunCheckLedger(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The lines --help gives the command.
std::string CheckLedgerHelp();

}  // namespace ludo::server::app
