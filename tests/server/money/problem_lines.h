// The problems a ledger check found, one a line, for test failure messages.
#pragma once

#include <string>

#include "server/store/ledger_check.h"

namespace ludo::server::store {

inline std::string ProblemLines(const LedgerCheck& check) {
  std::string text;
  for (const std::string& p : check.problems) text += p + "\n";
  return text;
}

}  // namespace ludo::server::store
