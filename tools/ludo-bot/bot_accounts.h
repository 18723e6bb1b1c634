// The accounts of ludo-bot's bots, kept in a file only its owner can read so that the bots log in again later.
#pragma once

#include <string>
#include <vector>

#include "tools/ludo-bot/account_sign_in.h"

namespace ludo::bot {

// The accounts "<prefix>1" ... "<prefix>count": those the file holds (already signed up), the others new, each
// with a fresh random password. Returns nothing when the file exists but cannot be read.
std::optional<std::vector<Account>> LoadAccounts(const std::string& path, const std::string& prefix, int count);
// Writes every account to the file (mode 0600) for the next run; false when it cannot be written.
bool SaveAccounts(const std::string& path, const std::vector<Account>& accounts);

}  // namespace ludo::bot
