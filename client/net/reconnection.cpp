// The reconnection recipe as a routine that waits for each step's callback.
#include "client/net/reconnection.h"

#include <memory>

#include "client/core/user_data.h"
#include "client/net/sfs.h"
#include "client/platform/engine.h"

namespace ludo {

namespace {
// What one step's callbacks report; shared so that a stopped routine leaves the callbacks harmless.
struct StepResult {
  bool done = false;
  bool ok = false;
  std::string error;
  RoomPtr room;
  // Wipes all four fields, so an `ok`, error text or room left by the previous step cannot pass
  // for the result of the next one.
  void Start() { *this = StepResult{}; }
  void Succeed() {
    done = true;
    ok = true;
  }
  // `ok` needs no write here: Start left it false, and that is what the routine checks once `done`
  // is set.
  void Fail(const std::string& text) {
    done = true;
    error = text;
  }
};
}  // namespace

void DestroySFSObject() {
  if (Engine* engine = Engine::Current())
    if (Node* object = engine->Find(SFS::kObjectName)) object->Destroy();
}

Routine ReconnectRoutine(bool joinGameRoom, std::function<void(const ReconnectOutcome&)> done) {
  using Step = ReconnectOutcome::Step;
  // Each callback holds its own copy of this pointer. One that fires after the routine was stopped
  // still writes to a live StepResult that nobody reads.
  auto step = std::make_shared<StepResult>();
  const StepResult* watched = step.get();  // the routine's frame keeps `step` alive while it waits
  auto failed = [step](const std::string& error) { step->Fail(error); };
  auto finish = [&done](Step failedStep, const StepResult& result) {
    if (done) done(ReconnectOutcome{failedStep, result.error, result.room});
  };

  DestroySFSObject();
  co_await WaitForSecondsRealtime{1};

  // Start has to come before the request. A callback that ran before Connect returned would
  // otherwise have its result erased, and the wait below would never end.
  step->Start();
  SFS::Connect([step] { step->Succeed(); }, failed);
  co_await WaitUntil{[watched] { return watched->done; }};
  // Reports the failed step with its text and ends the routine, so no later step is requested on a
  // connection that did not come up.
  if (!step->ok) co_return finish(Step::Connect, *step);

  step->Start();
  SFS::Login(
      UserData::username, SFS::ZonePassword(UserData::username), ZoneManager::gameZone, [step] { step->Succeed(); },
      failed);
  co_await WaitUntil{[watched] { return watched->done; }};
  if (!step->ok) co_return finish(Step::Login, *step);

  if (joinGameRoom) {
    step->Start();
    SFS::JoinRoom(
        ZoneManager::gameRoom,
        [step](const RoomPtr& room) {
          step->Succeed();
          step->room = room;
        },
        failed);
    co_await WaitUntil{[watched] { return watched->done; }};
    if (!step->ok) co_return finish(Step::JoinRoom, *step);
  }
  // Without `joinGameRoom` the room in this outcome is empty, because the login step's Start
  // cleared it and nothing has set it since.
  finish(Step::None, *step);
}

}  // namespace ludo
