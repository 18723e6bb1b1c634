// Commands for the load generator and the tests, present only with --bench-commands.
#pragma once

#include "server/core/game_server.h"
#include "server/store/member_store.h"

namespace ludo::server::ludo_ext {

// "echo": answers with the request's parameters; with an int "seq" divisible by 10, sent for a room,
// it also sends a public message "echo" to the room's other members.
// "BenchMember" (guests): turns the caller into a bench user "bench#N", which is no account; answers
// {status, name}. Guests stay out of rooms as without the bench commands. With an int "amount" above 0 the
// bench user is a member account "bench#N" instead, holding at least that amount (credited through the
// ledger, reason "bench_seed"), so that it can pay the fee of a table; no password logs into it.
// "BenchRoom" {name, join (bool)} (members and bench users): creates the room (4 players, 4 spectators)
// when missing and, with join, puts the caller into it; answers {status, roomId}.
// "BenchWhoAmI" (members only): answers {status, name}.
void AddBenchCommands(GameServer& server, store::MemberStore& store);

}  // namespace ludo::server::ludo_ext
