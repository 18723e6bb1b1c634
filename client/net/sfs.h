// SFS: the process-wide connection manager to the game server, and the scene component that pumps it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/gameclient/game_client.h"
#include "client/net/connect_deadline.h"
#include "client/net/pending_extension_request.h"
#include "client/net/sfs_config.h"
#include "client/platform/component.h"
#include "client/platform/event.h"
#include "client/platform/object.h"

namespace ludo {

// Every operation is class-level; callers never hold an instance. Results come back through the
// caller's callbacks (one pending slot per kind of operation: a second call of the same kind before the
// first has finished replaces the first caller's callbacks) or through the events below. Everything
// runs on the frame loop: the one "SFS" scene object delivers the client's queued notifications once
// per frame in Update, and all handlers and callbacks run from there. Destroying that object drops the
// pump and the listener wiring, never the connection; the next operation that sends recreates it.
class SFS : public Component {
 public:
  using Callback = std::function<void()>;
  using RoomCallback = std::function<void(const RoomPtr& room)>;

  // ---- Events (any number of subscribers; a screen subscribes while it is shown) ----
  static inline Event<const std::string&, const protocol::ParamObject&, const RoomPtr&> ExtensionResponseReceived;
  static inline Event<> BulkResponsesReceived;
  static inline Event<const RoomPtr&> RoomPlayersUpdated;
  // sender's user name, message text, room
  static inline Event<const std::string&, const std::string&, const RoomPtr&> PublicMessageReceived;
  // reason
  static inline Event<const std::string&> ConnectionToServerLost;
  // another user, the names of the variables that changed
  static inline Event<const UserPtr&, const std::vector<std::string>&> UserVariableUpdated;
  // Single-callback slots for the result of SwitchSpectatorToPlayer.
  static inline Callback OnSpectatorToPlayerSuccess;
  static inline Callback OnSpectatorToPlayerFailure;

  // ---- Configuration ----
  // Replaces the connection settings (the app calls this once with the values of its settings).
  static void Configure(SFSConfig config) { configuration_ = std::move(config); }
  static const SFSConfig& configuration() { return configuration_; }
  // How long a connection attempt may wait for the TCP connect and for the handshake's answer (settings).
  static void connectTimeouts(ConnectTimeouts limits) { timeouts_ = limits; }
  static const ConnectTimeouts& connectTimeouts() { return timeouts_; }
  // Whether the diagnostic lines of sent requests, responses and time-outs are written (a setting).
  static bool diagnostics() { return diagnostics_; }
  static void diagnostics(bool on) { diagnostics_ = on; }
#ifdef NDEBUG
  static constexpr bool kDiagnosticsByDefault = false;  // release builds: off unless the setting turns them on
#else
  static constexpr bool kDiagnosticsByDefault = true;
#endif

  // ---- The member's session credential ----
  // Kept in memory only: never stored, never logged. Set by whoever handles a successful "Login" or
  // "VerifyOtp" response (its "sessionToken"); emptied on leaving the account.
  static void sessionToken(std::string token) { sessionToken_ = std::move(token); }
  static bool hasSessionToken() { return !sessionToken_.empty(); }
  // For the account web service's bearer header, the only other place the member proves who they are.
  static const std::string& sessionToken() { return sessionToken_; }
  // The password of a zone login under `userName`: the session token for a member's name, "" for the
  // guest login (empty name). Every zone login that names the member passes this.
  static const std::string& ZonePassword(const std::string& userName);

  // ---- Properties ----
  static gameclient::GameClient& sfs();  // creates the client when there is none
  static bool connected() { return connectedToServer_; }
  static const std::string& databaseAddress() { return configuration_.databaseAddress; }
  static UserPtr user();  // the client's own user, or none
  static std::string loggedInUsername();
  static std::string currentZone();
  static const std::vector<RoomPtr>* joinedRooms();  // none when there is no client
  static RoomPtr lastJoinedRoom();
  static RoomPtr currentRoom();  // the last of joinedRooms, or none

  // ---- Process-wide state (read-only outside the manager) ----
  static bool connectedToServer() { return connectedToServer_; }
  static bool userLoggedIn() { return userLoggedIn_; }
  static const std::string& lastUserName() { return lastUserName_; }
  static const std::string& lastZoneName() { return lastZoneName_; }
  static const std::string& lastRoomName() { return lastRoomName_; }
  static const std::string& rememberUsername() { return rememberUsername_; }
  static SFS* SFSObj() { return SFSObj_.get(); }
  static bool hasClient() { return client_ != nullptr; }
  static const std::vector<PendingExtensionRequest>& pendingExtensionRequests() { return pendingExtensionRequests_; }
  static double lastResponseTime() { return lastResponseTime_; }
  // Whether the last loss was the server closing this connection because the member logged in on
  // another one (cleared by the next successful connection).
  static bool lostToAnotherLogin() { return lostToAnotherLogin_; }
  static int responsesReceivedLastSec() { return responsesReceivedLastSec_; }

  // ---- Connection, zone and rooms ----
  static void Connect(Callback success = {}, FailureCallback failure = {});
  static void Disconnect(Callback success = {});
  static void Login(const std::string& userName, const std::string& password, const std::string& zone,
                    Callback success = {}, FailureCallback failure = {});
  // The failure callback is never called: there is nothing that can fail.
  static void Logout(Callback success = {}, FailureCallback failure = {});
  static void SwitchZone(const std::string& zone, Callback success = {}, FailureCallback failure = {});
  static void JoinRoom(const std::string& name, RoomCallback success = {}, FailureCallback failure = {});
  static void LeaveRoom(const RoomPtr& room, Callback success = {}, FailureCallback failure = {});
  // Reconnects, logs in again under the remembered user and zone and rejoins the remembered room.
  static void Reconnect(Callback success = {}, FailureCallback failure = {});

  // ---- Messages and user variables ----
  static void SendNewPublicMessage(const std::string& message);  // to the client's default room
  static void SendNewPublicMessage(const std::string& message, const RoomPtr& room);
  // Sends the whole list in one request; a missing list sends nothing.
  static void UpdateUserVariable(const std::optional<std::vector<protocol::UserVariable>>& variables);
  static void SwitchSpectatorToPlayer(Callback success, Callback failure);

  // ---- Extension calls ----
  static void SendExtensionRequest(const std::string& command, const protocol::ParamObject& parameters);
  static void SendExtensionRequest(const std::string& command, const protocol::ParamObject& parameters,
                                   const RoomPtr& room);
  static void SendExtensionRequest(const std::string& command, const protocol::ParamObject& parameters,
                                   const RoomPtr& room, ExtensionSuccess success, FailureCallback failure);
  static void CallExtension(const std::string& command, const protocol::ParamObject& parameters,
                            ExtensionSuccess success, FailureCallback failure);
  // The call all others forward to. With a callback, the request waits for its response in
  // pendingExtensionRequests, or fails with "Timeout" after kExtensionTimeoutSeconds of real time.
  static void CallExtension(const std::string& command, const protocol::ParamObject& parameters, const RoomPtr& room,
                            ExtensionSuccess success, FailureCallback failure);
  static constexpr float kExtensionTimeoutSeconds = 50;

  // ---- Raising events directly ----
  static void FireExtensionResponseReceived(const std::string& command, const protocol::ParamObject& data,
                                            const RoomPtr& room);
  static void FireConnectionLostEvent(const std::string& reason);
  static void FireRoomPlayersUpdated(const RoomPtr& room);
  static void FirePublicMessageReceived(const std::string& sender, const std::string& message, const RoomPtr& room);

  // Makes sure the "SFS" scene object exists with its component and that its handlers are wired.
  static void VerifyInstance();

  // Back to the start-up values (test fixtures).
  static void Reset();

  // ---- The component ----
  static constexpr const char* kObjectName = "SFS";
  // Seconds of real time between keep-alive frames while connected (the server drops silent connections).
  static constexpr double kKeepAliveSeconds = 20;
  bool listenersAssigned() const { return listenersAssigned_; }
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Listener wiring of this component with the current client.
  void AssignListeners();
  void RemoveListeners();
  static void Detach(SFS* component);

  // Handlers of the client's notifications (sfs_notifications.cpp).
  static void OnConnection(const gameclient::Event& e);
  static void OnConnectionLost(const gameclient::Event& e);
  static void OnLogin(const gameclient::Event& e);
  static void OnLoginError(const gameclient::Event& e);
  static void OnLogout(const gameclient::Event& e);
  static void OnRoomJoin(const gameclient::Event& e);
  static void OnRoomJoinError(const gameclient::Event& e);
  static void OnUserEnterRoom(const gameclient::Event& e);
  static void OnUserExitRoom(const gameclient::Event& e);
  static void OnSpectatorToPlayer(const gameclient::Event& e);
  static void OnSpectatorToPlayerError(const gameclient::Event& e);
  static void OnPlayerToSpectator(const gameclient::Event& e);
  static void OnExtensionResponse(const gameclient::Event& e);
  static void OnPublicMessage(const gameclient::Event& e);
  static void OnUserVariablesUpdate(const gameclient::Event& e);
  static void OnServerError(const gameclient::Event& e);
  // A notification of a connection that a newer attempt has replaced: it reaches no screen.
  static void OnStaleNotification(const gameclient::Event& e);

  // Extension calls (sfs_extension.cpp).
  static void SettlePendingRequests(const std::string& command, const protocol::ParamObject& data, const RoomPtr& room);
  static Routine TimeoutRoutine(std::string command, RoomPtr room);
  static void CountResponseForBurst();
  static void Diagnostic(const std::string& line);

  // Drops a client whose connection attempt failed; it is freed on the next frame, outside its own delivery.
  static void DiscardClient();
  static RoomPtr JoinedRoomNamed(const std::string& name);

  static inline std::unique_ptr<gameclient::GameClient> client_;
  static inline std::vector<std::unique_ptr<gameclient::GameClient>> discardedClients_;
  static inline SFSConfig configuration_ = SFSConfig::BuiltIn();
  static inline bool diagnostics_ = kDiagnosticsByDefault;
  static inline ConnectTimeouts timeouts_;
  static inline ConnectDeadline deadline_;
  static inline bool lostToAnotherLogin_ = false;
  static inline std::string sessionToken_;
  static inline bool connectedToServer_ = false;
  static inline bool userLoggedIn_ = false;
  static inline bool guestLogin_ = false;  // the current zone login was made with an empty name
  static inline std::string lastUserName_, lastZoneName_, lastRoomName_, rememberUsername_;
  static inline Weak<SFS> SFSObj_;
  static inline double lastKeepAlive_ = 0;

  // Pending callback slots, one per kind of operation.
  static inline Callback connectSuccess_, disconnectSuccess_, loginSuccess_, logoutSuccess_, leaveSuccess_;
  static inline FailureCallback connectFailure_, loginFailure_, joinFailure_;
  static inline RoomCallback joinSuccess_;
  static inline std::string loginRequestedName_;

  static inline std::vector<PendingExtensionRequest> pendingExtensionRequests_;
  static inline double lastResponseTime_ = 0;
  static inline int responsesReceivedLastSec_ = 0;

  std::vector<gameclient::GameClient::ListenerId> listenerIds_;
  gameclient::GameClient* wiredClient_ = nullptr;
  bool listenersAssigned_ = false;
};

}  // namespace ludo
