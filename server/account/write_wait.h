// How long an account service write waits for the store's write lock before it answers 503.
#pragma once

namespace ludo::server::account {

// The game server's writes hold the lock for a few milliseconds at a time; an HTTP thread may wait out a
// burst of them, but not a lock held for long (another process, a stuck tool).
inline constexpr int kWriteWaitMs = 1000;

}  // namespace ludo::server::account
