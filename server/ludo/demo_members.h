// The demo members that `ludo-server --demo` seeds, so a fresh deployment shows a leaderboard.
#pragma once

#include "server/store/member_store.h"

namespace ludo::server::ludo_ext {

// Creates each demo member that is missing (verified, with a balance credited through the ledger and game
// counts) and returns how many it created; running it again creates none. Demo members get a random
// password that is never kept or shown, so nobody can log in as one. Needs InitSecrets first.
int SeedDemoMembers(store::MemberStore& store);

}  // namespace ludo::server::ludo_ext
