// "ludo-server admin ...": the operator's withdrawals (list, approve, reject), e-pin transfers and activations.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ludo::server::app {

// The first word of the command line that runs an operator's command instead of the server.
inline constexpr const char* kAdminCommand = "admin";

// Runs the command in args (the words after "admin"); the server's own flags (--db, --settings ...) choose
// the database and the plan catalogue. Returns 0 when done, 1 when refused or the database cannot be used
// (why goes to `out`), 2 on a bad command line (to `err`).
int RunAdmin(const std::vector<std::string>& args, char** environment, std::ostream& out, std::ostream& err);

// The lines --help gives the command.
std::string AdminHelp();

}  // namespace ludo::server::app
