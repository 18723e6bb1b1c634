// The screens' reconnection recipe: drop the "SFS" object, wait, connect, log in again and rejoin the match room.
#pragma once

#include <functional>
#include <string>

#include "client/net/pending_extension_request.h"
#include "client/platform/routine.h"

namespace ludo {

// Destroys the connection manager's scene object when it exists; the connection and the client survive,
// and the next operation that sends recreates the object.
void DestroySFSObject();

struct ReconnectOutcome {
  enum class Step { None, Connect, Login, JoinRoom };
  Step failedStep = Step::None;  // None: every step succeeded
  std::string error;             // the failed step's text
  RoomPtr room;                  // the rejoined room, when asked for
  bool ok() const { return failedStep == Step::None; }
};

// Run by a screen as its own routine: DestroySFSObject, wait 1 second, Connect, then the zone login as
// UserData::username into ZoneManager::gameZone, then (when `joinGameRoom`) JoinRoom(ZoneManager::gameRoom).
// `done` runs once with the outcome. Stopping the routine (its screen is hidden) ends it midway: `done`
// is not called and the connection keeps whatever state it had reached.
Routine ReconnectRoutine(bool joinGameRoom, std::function<void(const ReconnectOutcome&)> done);

}  // namespace ludo
