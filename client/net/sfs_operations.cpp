// SFS operations: connection, zone login and logout, zone switch, rooms, messages, user variables, reconnection.
#include "client/net/sfs.h"

namespace ludo {

namespace pr = protocol;

namespace {
// Returns void, so a void operation can answer its caller and leave in one statement: "return
// CallIfGiven(...)".
template <class F, class... A>
void CallIfGiven(const F& callback, A&&... args) {
  if (callback) callback(std::forward<A>(args)...);
}
}  // namespace

// The callbacks are stored before the client is asked to connect, because OnConnection takes them
// from these slots. An existing connection is answered at once, without touching the slots.
void SFS::Connect(Callback success, FailureCallback failure) {
  if (connectedToServer_) return CallIfGiven(success);
  VerifyInstance();
  connectSuccess_ = std::move(success);
  connectFailure_ = std::move(failure);
  gameclient::GameClient& client = sfs();
  // An attempt already under way reports its result to the callbacks just stored.
  if (client.IsConnecting() || client.IsConnected()) return;
  client.Connect(configuration_.serverAddress, static_cast<std::uint16_t>(configuration_.serverPort));
}

void SFS::Disconnect(Callback success) {
  if (!connectedToServer_) return CallIfGiven(success);
  // Both flags drop before the client confirms the close, so an operation started in the meantime
  // already sees a closed connection and no login.
  connectedToServer_ = false;
  userLoggedIn_ = false;
  disconnectSuccess_ = std::move(success);  // called when the client reports the closed connection
  sfs().Disconnect();
}

void SFS::Login(const std::string& userName, const std::string& password, const std::string& zone, Callback success,
                FailureCallback failure) {
  if (!connectedToServer_) {
    // Once connected, Login runs again with the same arguments. OnConnection sets
    // connectedToServer_ before it calls back, so the second pass goes on to the login itself
    // instead of connecting again.
    Connect([userName, password, zone, success, failure] { Login(userName, password, zone, success, failure); },
            [failure](const std::string& error) { CallIfGiven(failure, error); });
    return;
  }
  if (!userLoggedIn_) {
    loginSuccess_ = std::move(success);
    loginFailure_ = std::move(failure);
    // Kept for OnLogin, which marks the session as a guest's when the requested name was empty.
    loginRequestedName_ = userName;
    VerifyInstance();
    sfs().Login(userName, password, zone);
    return;
  }
  // The empty name asks for a guest, which the connection already is when its login was a guest's.
  const bool sameUser = userName == loggedInUsername() || (userName.empty() && guestLogin_);
  // With "Ann" logged in to zone "A", asking for "Ann" in "A" succeeds without a request, "Ann" in
  // "B" fails because of the zone, and "Bob" fails because of the user.
  if (sameUser && zone == currentZone()) return CallIfGiven(success);
  if (sameUser) return CallIfGiven(failure, std::string("already logged in in different zone"));
  CallIfGiven(failure, std::string("already logged in with different user"));
}

void SFS::Logout(Callback success, FailureCallback /*failure*/) {
  if (connectedToServer_ && userLoggedIn_) {
    logoutSuccess_ = std::move(success);
    VerifyInstance();
    sfs().Logout();
    return;
  }
  // A login cannot outlast its connection, so the flag is cleared here. Having nobody to log out
  // counts as success.
  if (!connectedToServer_) userLoggedIn_ = false;
  CallIfGiven(success);
}

void SFS::SwitchZone(const std::string& zone, Callback success, FailureCallback failure) {
  VerifyInstance();
  if (!userLoggedIn_) return CallIfGiven(failure, std::string("No user logged in"));
  if (currentZone() == zone) return CallIfGiven(success);
  // A guest comes back as a guest: the server names guests itself.
  rememberUsername_ = guestLogin_ ? "" : loggedInUsername();
  // The login has to wait for the logout's answer: OnLogout clears userLoggedIn_ before calling
  // back, and with the flag still set Login would refuse the new zone. The name was saved
  // beforehand because it is needed after that logout.
  Logout([zone, success, failure] {
    Login(
        rememberUsername_, ZonePassword(rememberUsername_), zone,
        [zone, success] {
          // Recorded only once the login has succeeded, since Reconnect uses this zone. If the
          // login fails, the user stays logged out and the old zone name remains.
          lastZoneName_ = zone;
          CallIfGiven(success);
        },
        failure);
  });
}

void SFS::JoinRoom(const std::string& name, RoomCallback success, FailureCallback failure) {
  if (!userLoggedIn_) return CallIfGiven(failure, std::string("No user logged in"));
  // A room already joined is handed back directly, with no request and no change to the stored
  // callbacks.
  if (RoomPtr joined = JoinedRoomNamed(name)) return CallIfGiven(success, joined);
  joinSuccess_ = std::move(success);
  joinFailure_ = std::move(failure);
  VerifyInstance();
  sfs().JoinRoom(name, "", pr::kNoRoom, false);
}

void SFS::LeaveRoom(const RoomPtr& room, Callback success, FailureCallback failure) {
  if (!room) return CallIfGiven(failure, std::string("Null Request"));
  leaveSuccess_ = std::move(success);
  // The room is looked up by name among the joined ones, so the id sent is that of the joined room
  // and not of the object passed in. OnUserExitRoom reports the success when the own user leaves.
  if (RoomPtr joined = JoinedRoomNamed(room->name)) {
    sfs().LeaveRoom(joined->id);
    return;
  }
  CallIfGiven(failure, std::string("Not Joined"));
}

void SFS::Reconnect(Callback success, FailureCallback failure) {
  // A lost connection keeps the last user name, but OnLogout clears it, so after a completed
  // logout this call fails instead of logging the user in again.
  if (lastUserName_.empty() || lastZoneName_.empty()) return CallIfGiven(failure, std::string("NoUserLoggedIn"));
  // Last of three steps: connect, log in, then rejoin the last room if there was one. A failure in
  // any step goes to the same callback and ends the chain.
  auto rejoin = [success, failure] {
    if (lastRoomName_.empty()) return CallIfGiven(success);
    JoinRoom(
        lastRoomName_, [success](const RoomPtr&) { CallIfGiven(success); }, failure);
  };
  Connect(
      [rejoin, failure] {
        // A guest asks again with the empty name, because the name held in lastUserName_ was given
        // by the server.
        const std::string name = guestLogin_ ? "" : lastUserName_;
        Login(name, ZonePassword(name), lastZoneName_, rejoin, failure);
      },
      failure);
}

void SFS::SendNewPublicMessage(const std::string& message) { sfs().SendPublicMessage(message); }

void SFS::SendNewPublicMessage(const std::string& message, const RoomPtr& room) {
  sfs().SendPublicMessage(message, pr::ParamObject{}, room ? room->id : pr::kNoRoom);
}

void SFS::UpdateUserVariable(const std::optional<std::vector<pr::UserVariable>>& variables) {
  // No value means no request; an empty list is still passed on.
  if (variables) sfs().SetUserVariables(*variables);
}

void SFS::SwitchSpectatorToPlayer(Callback success, Callback failure) {
  OnSpectatorToPlayerSuccess = std::move(success);
  OnSpectatorToPlayerFailure = std::move(failure);
  sfs().SpectatorToPlayer();
}

void SFS::FireConnectionLostEvent(const std::string& reason) { ConnectionToServerLost.Invoke(reason); }

void SFS::FireRoomPlayersUpdated(const RoomPtr& room) { RoomPlayersUpdated.Invoke(room); }

void SFS::FirePublicMessageReceived(const std::string& sender, const std::string& message, const RoomPtr& room) {
  PublicMessageReceived.Invoke(sender, message, room);
}

}  // namespace ludo
