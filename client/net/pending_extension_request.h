// PendingExtensionRequest: an extension call that waits for its response or its time-out.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/gameclient/game_client_types.h"
#include "client/platform/routine.h"
#include "protocol/param_object.h"

namespace ludo {

using RoomPtr = std::shared_ptr<gameclient::Room>;
using UserPtr = std::shared_ptr<gameclient::User>;
using ExtensionSuccess = std::function<void(const protocol::ParamObject& response, const RoomPtr& room)>;
using FailureCallback = std::function<void(const std::string& error)>;

struct PendingExtensionRequest {
  std::string _cmd;
  protocol::ParamObject _parameters;
  RoomPtr _room;  // none: a zone-level request
  ExtensionSuccess _sucessCallback;
  FailureCallback _failureCallback;
  RoutineId timeoutCr = 0;  // the time-out routine, stopped when the request is settled

  // A response (or time-out) for `command` and `room` settles this request: same command (case-sensitive)
  // and either both without a room or both for rooms with the same identifier.
  bool Matches(const std::string& command, const RoomPtr& room) const {
    if (_cmd != command) return false;
    if (!room || !_room) return !room && !_room;
    return room->id == _room->id;
  }
};

}  // namespace ludo
