// SFS: the handlers of the client's notifications, which settle the pending slots and raise the events.
#include <utility>

#include "client/net/sfs.h"
#include "client/net/sfs_ext.h"
#include "client/platform/log.h"
#include "client/platform/time.h"

namespace ludo {

namespace gc = gameclient;

namespace {
// Each slot is emptied before its callback runs, so a callback may start the next operation of its kind.
template <class F>
F Take(F& slot) {
  return std::exchange(slot, nullptr);
}

// The word after the first single space ("Room Lobby1 already joined" gives "Lobby1").
std::string SecondWord(const std::string& text) {
  const auto first = text.find(' ');
  if (first == std::string::npos) return "";
  const auto second = text.find(' ', first + 1);
  return text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}
}  // namespace

void SFS::OnConnection(const gc::Event& e) {
  connectedToServer_ = e.success;
  auto success = Take(connectSuccess_);
  auto failure = Take(connectFailure_);
  if (e.success) {
    lastKeepAlive_ = Time::realtimeSinceStartup();
    lostToAnotherLogin_ = false;
    if (success) success();
    return;
  }
  DiscardClient();  // the next use of sfs() makes a new client, wired before it connects
  if (failure) failure(e.text);
}

void SFS::OnConnectionLost(const gc::Event& e) {
  connectedToServer_ = false;
  userLoggedIn_ = false;
  lostToAnotherLogin_ = e.code == protocol::ErrorCode::kReplaced;
  if (auto done = Take(disconnectSuccess_)) done();
  FireConnectionLostEvent(e.text);
}

void SFS::OnLogin(const gc::Event&) {
  userLoggedIn_ = true;
  guestLogin_ = loginRequestedName_.empty();
  lastUserName_ = loggedInUsername();
  Take(loginFailure_);
  if (auto success = Take(loginSuccess_)) success();
}

void SFS::OnLoginError(const gc::Event& e) {
  // A second login sent while the first was under way is refused as "already logged in": the
  // connection is still logged in then.
  userLoggedIn_ = e.code == protocol::ErrorCode::kAlreadyLoggedIn && user() != nullptr;
  Take(loginSuccess_);
  if (auto failure = Take(loginFailure_)) failure(e.text);
}

void SFS::OnLogout(const gc::Event&) {
  userLoggedIn_ = false;
  lastUserName_.clear();
  if (auto done = Take(logoutSuccess_)) done();
}

void SFS::OnRoomJoin(const gc::Event& e) {
  lastRoomName_ = e.room->name;
  Take(joinFailure_);
  if (auto success = Take(joinSuccess_)) success(e.room);
}

void SFS::OnRoomJoinError(const gc::Event& e) {
  auto success = Take(joinSuccess_);
  auto failure = Take(joinFailure_);
  if (e.text.find("already joined") != std::string::npos) {
    if (RoomPtr joined = JoinedRoomNamed(SecondWord(e.text)); joined && success) success(joined);
    return;
  }
  if (failure) failure(e.text);
}

void SFS::OnUserEnterRoom(const gc::Event& e) { FireRoomPlayersUpdated(e.room); }

void SFS::OnUserExitRoom(const gc::Event& e) {
  if (e.user && e.user->name == loggedInUsername())
    if (auto done = Take(leaveSuccess_)) done();
  FireRoomPlayersUpdated(e.room);
}

// Every member of the room hears of a switch; only the own user's switch answers SwitchSpectatorToPlayer.
void SFS::OnSpectatorToPlayer(const gc::Event& e) {
  if (!e.user || !e.user->is_me) return;
  OnSpectatorToPlayerFailure = nullptr;
  if (OnSpectatorToPlayerSuccess) OnSpectatorToPlayerSuccess();
}

void SFS::OnSpectatorToPlayerError(const gc::Event&) {
  OnSpectatorToPlayerSuccess = nullptr;
  if (OnSpectatorToPlayerFailure) OnSpectatorToPlayerFailure();
}

void SFS::OnPlayerToSpectator(const gc::Event& e) { FireRoomPlayersUpdated(e.room); }

void SFS::OnExtensionResponse(const gc::Event& e) {
  FireExtensionResponseReceived(e.text, e.params, e.room);
  SettlePendingRequests(e.text, e.params, e.room);
}

void SFS::OnPublicMessage(const gc::Event& e) { FirePublicMessageReceived(e.user ? e.user->name : "", e.text, e.room); }

void SFS::OnUserVariablesUpdate(const gc::Event& e) {
  if (!e.user || e.user->is_me) return;
  UserVariableUpdated.Invoke(e.user, e.changed_variables);
}

void SFS::OnStaleNotification(const gc::Event& e) {
  if (e.kind != gc::EventKind::kConnectionLost) return;
  // The closed connection did end: a caller of Disconnect still hears of it, no screen does.
  Log("SFS: the end of an earlier connection (" + e.text + ") is not reported: a new one has started");
  if (auto done = Take(disconnectSuccess_)) done();
}

void SFS::OnServerError(const gc::Event& e) { Log("Game server refused a request:" + SFSExt::GetDumpFull(e)); }

}  // namespace ludo
