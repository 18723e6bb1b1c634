// Turns at the database's one write lock between this process's group-commit writer and the game store's connection.
#pragma once

namespace ludo::server::store::write_turns {

// The writer holds the lock from BEGIN to COMMIT of each batch and takes it again at once while requests
// keep coming, so a game write that retries on a timer would almost never find it free. Instead the game
// connection waits (briefly) while one of this process's batches runs, and says so; the writer, before its
// next batch, lets a waiting game write go first. A lock held by another process is not waited for.

// Around each batch of the writer.
void BatchBegins();
void BatchEnds();
// The game connection's busy handler: whether to try again (after a short sleep) for the count-th time.
int GameConnectionBusy(void* unused, int count);
// The writer, before taking the lock again: waits, a few milliseconds at most, while a game write waits.
void LetWaitingGameWritesGo();

}  // namespace ludo::server::store::write_turns
