// SFS extension calls: sending, pending requests settled by response or time-out, the burst detector, diagnostics.
#include <cstdio>

#include "client/net/scene_clock.h"
#include "client/net/sfs.h"
#include "client/net/sfs_ext.h"
#include "client/platform/log.h"
#include "client/platform/time.h"
#include "protocol/lobby_names.h"

namespace ludo {

namespace pr = protocol;

namespace {
// Owner of the time-out routines: they belong to no screen and survive scene loads.
const char kTimeoutOwner = 0;

// Both limits serve CountResponseForBurst: responses less than 0.1 s apart belong to one run, and
// the run is reported once more than 10 such short gaps have been counted.
constexpr double kBurstGapSeconds = 0.1;
constexpr int kBurstLength = 10;

// A null room gives an empty name, so the bracket in a diagnostic line then ends in "-]".
std::string RoomName(const RoomPtr& room) { return room ? room->name : ""; }

// Moves the entries that match (command, room) out of the list, in order.
std::vector<PendingExtensionRequest> TakeMatching(std::vector<PendingExtensionRequest>& list,
                                                  const std::string& command, const RoomPtr& room) {
  // The matches leave the list before their callbacks run, so a callback may send a new request,
  // which grows the pending list, without disturbing the caller's loop.
  std::vector<PendingExtensionRequest> matched;
  std::erase_if(list, [&](PendingExtensionRequest& entry) {
    if (!entry.Matches(command, room)) return false;
    matched.push_back(std::move(entry));
    return true;
  });
  return matched;
}
}  // namespace

void SFS::Diagnostic(const std::string& line) {
  if (diagnostics_) Log(line);
}

// Without callbacks no pending entry is made: the request has no time-out, and without a login it
// is dropped silently.
void SFS::SendExtensionRequest(const std::string& command, const pr::ParamObject& parameters) {
  CallExtension(command, parameters, currentRoom(), nullptr, nullptr);
}

void SFS::SendExtensionRequest(const std::string& command, const pr::ParamObject& parameters, const RoomPtr& room) {
  CallExtension(command, parameters, room, nullptr, nullptr);
}

void SFS::SendExtensionRequest(const std::string& command, const pr::ParamObject& parameters, const RoomPtr& room,
                               ExtensionSuccess success, FailureCallback failure) {
  CallExtension(command, parameters, room, std::move(success), std::move(failure));
}

// The current room is read when the request is sent and kept in the entry, so a later change of
// room does not alter what the entry is matched with.
void SFS::CallExtension(const std::string& command, const pr::ParamObject& parameters, ExtensionSuccess success,
                        FailureCallback failure) {
  CallExtension(command, parameters, currentRoom(), std::move(success), std::move(failure));
}

void SFS::CallExtension(const std::string& command, const pr::ParamObject& parameters, const RoomPtr& room,
                        ExtensionSuccess success, FailureCallback failure) {
  // The refusal is delivered before this call returns, so a failure callback must be ready to run
  // inside it.
  if (!userLoggedIn_) {
    if (failure) failure("No user logged in");
    return;
  }
  VerifyInstance();
  sfs().SendExtensionRequest(command, parameters, room ? room->id : pr::kNoRoom);
  if (success || failure) {
    pendingExtensionRequests_.push_back(
        PendingExtensionRequest{command, parameters, room, std::move(success), std::move(failure), 0});
    // The entry gets the id of its routine so that SettlePendingRequests can stop the wait when
    // the response comes first.
    const RoutineId timeout = Routines::Start(&kTimeoutOwner, "", TimeoutRoutine(command, room));
    pendingExtensionRequests_.back().timeoutCr = timeout;
  }
  // Tested here as well as in Diagnostic, so that the parameter dump is not built when diagnostics
  // are off.
  if (diagnostics_)
    Diagnostic("Ext Request Sent: " + command + " [" + currentZone() + "-" + RoomName(room) + "]\nParams:\n" +
               SFSExt::GetDumpFull(parameters));
}

void SFS::FireExtensionResponseReceived(const std::string& command, const pr::ParamObject& data, const RoomPtr& room) {
  if (diagnostics_) {
    // Fractions are cut off and minutes are not folded into hours: 125.9 s gives [02:05], 3725 s
    // gives [62:05].
    const auto elapsed = static_cast<long long>(SceneClock::SecondsSinceSceneLoad());
    char clock[48];
    std::snprintf(clock, sizeof clock, "[%02lld:%02lld]", elapsed / 60, elapsed % 60);
    Diagnostic("Ext Response: " + command + "[Room: " + RoomName(room) + "]" + clock + "\nPramas:\n" +
               SFSExt::GetDumpFull(data));
  }
  ExtensionResponseReceived.Invoke(command, data, room);
  CountResponseForBurst();
}

void SFS::CountResponseForBurst() {
  const double now = Time::realtimeSinceStartup();
  // After a pause the first response sets the count to 0. With twelve responses 50 ms apart the
  // twelfth makes it 11, which exceeds 10, so the event fires and counting starts again.
  if (now - lastResponseTime_ < kBurstGapSeconds) {
    if (++responsesReceivedLastSec_ > kBurstLength) {
      responsesReceivedLastSec_ = 0;
      BulkResponsesReceived.Invoke();
    }
  } else {
    responsesReceivedLastSec_ = 0;
  }
  // Updated on both paths: the gap is measured from the previous response, not from the start of
  // the run.
  lastResponseTime_ = now;
}

void SFS::SettlePendingRequests(const std::string& command, const pr::ParamObject& data, const RoomPtr& room) {
  for (auto& entry : TakeMatching(pendingExtensionRequests_, command, room)) {
    Routines::Stop(entry.timeoutCr);
    namespace key = pr::lobby::key;
    const std::optional<bool> dbResult = data.TryGetBool(key::kDbResult);
    // A response without kDbResult counts as a success. When the key is present only a true value
    // does; false, or a value that cannot be read as a bool, goes to the failure callback with the
    // message text.
    if (!data.ContainsKey(key::kDbResult) || dbResult.value_or(false)) {
      if (entry._sucessCallback) entry._sucessCallback(data, room);
    } else if (entry._failureCallback) {
      entry._failureCallback(SFSExt::GetString(data, key::kMessage));
    }
  }
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references would dangle after the wait.
Routine SFS::TimeoutRoutine(std::string command, RoomPtr room) {
  co_await WaitForSecondsRealtime{kExtensionTimeoutSeconds};
  // Fails every request still waiting for this command and room, also those sent after this one.
  for (auto& entry : TakeMatching(pendingExtensionRequests_, command, room)) {
    Routines::Stop(entry.timeoutCr);
    Diagnostic("Ext Request Timeout: " + command);
    if (entry._failureCallback) entry._failureCallback("Timeout");
  }
}

}  // namespace ludo
