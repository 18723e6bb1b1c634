// SFS: process-wide state, properties, the scene object with its per-frame pump, and the listener wiring.
#include "client/net/sfs.h"

#include "client/net/scene_clock.h"
#include "client/platform/engine.h"
#include "client/platform/log.h"
#include "client/platform/node.h"
#include "client/platform/static_state.h"
#include "client/platform/time.h"

namespace ludo {

namespace gc = gameclient;

namespace {
const bool g_registered = StaticState::Register([] { SFS::Reset(); });
// ZonePassword returns a reference, so the empty password must be an object that outlives the
// call.
const std::string kNoPassword;
}  // namespace

void SFS::Reset() {
  (void)g_registered;
  // Must precede the release of `client_`: the component holds only a raw pointer to the client,
  // and RemoveListeners calls through it.
  if (SFS* component = SFSObj_.get()) component->RemoveListeners();
  SFSObj_ = {};
  client_.reset();
  discardedClients_.clear();
  ExtensionResponseReceived.Clear();
  BulkResponsesReceived.Clear();
  RoomPlayersUpdated.Clear();
  PublicMessageReceived.Clear();
  ConnectionToServerLost.Clear();
  UserVariableUpdated.Clear();
  OnSpectatorToPlayerSuccess = nullptr;
  OnSpectatorToPlayerFailure = nullptr;
  configuration_ = SFSConfig::BuiltIn();
  diagnostics_ = kDiagnosticsByDefault;
  timeouts_ = {};
  deadline_ = {};
  lostToAnotherLogin_ = false;
  sessionToken_.clear();
  connectedToServer_ = userLoggedIn_ = guestLogin_ = false;
  lastUserName_.clear();
  lastZoneName_.clear();
  lastRoomName_.clear();
  rememberUsername_.clear();
  loginRequestedName_.clear();
  lastKeepAlive_ = 0;
  connectSuccess_ = disconnectSuccess_ = loginSuccess_ = logoutSuccess_ = leaveSuccess_ = nullptr;
  connectFailure_ = loginFailure_ = joinFailure_ = nullptr;
  joinSuccess_ = nullptr;
  // The time-out routines are stopped while their ids are still at hand; once the list is cleared,
  // nothing here could reach them.
  for (const auto& pending : pendingExtensionRequests_) Routines::Stop(pending.timeoutCr);
  pendingExtensionRequests_.clear();
  lastResponseTime_ = 0;
  responsesReceivedLastSec_ = 0;
}

const std::string& SFS::ZonePassword(const std::string& userName) {
  return userName.empty() ? kNoPassword : sessionToken_;
}

// ---- Properties ----

gc::GameClient& SFS::sfs() {
  // Creates the client on first use and again after DiscardClient has moved the old one away. The
  // query methods below test `client_` themselves instead, so merely asking for the user or the
  // zone never creates a client.
  if (!client_) client_ = std::make_unique<gc::GameClient>();
  return *client_;
}

UserPtr SFS::user() { return client_ ? client_->MySelf() : nullptr; }

std::string SFS::loggedInUsername() {
  UserPtr own = user();
  return own ? own->name : "";
}

std::string SFS::currentZone() { return client_ ? client_->CurrentZone() : ""; }

const std::vector<RoomPtr>* SFS::joinedRooms() { return client_ ? &client_->JoinedRooms() : nullptr; }

RoomPtr SFS::lastJoinedRoom() { return client_ ? client_->LastJoinedRoom() : nullptr; }

RoomPtr SFS::currentRoom() {
  const auto* rooms = joinedRooms();
  return rooms && !rooms->empty() ? rooms->back() : nullptr;
}

RoomPtr SFS::JoinedRoomNamed(const std::string& name) {
  if (const auto* rooms = joinedRooms())
    for (const RoomPtr& room : *rooms)
      if (room->name == name) return room;
  return nullptr;
}

void SFS::DiscardClient() {
  // Unhooks the listeners while the client is still alive, then parks it instead of deleting it,
  // since this can run inside that client's own ProcessEvents. `client_` is left empty, so the
  // next call to sfs() starts with a fresh client.
  if (SFS* component = SFSObj_.get()) component->RemoveListeners();
  if (client_) discardedClients_.push_back(std::move(client_));
}

// ---- The scene object ----

void SFS::VerifyInstance() {
  Engine* engine = Engine::Current();
  if (engine == nullptr) {
    Log("SFS: no engine is running, so nothing delivers the game server's notifications");
    return;
  }
  SceneClock::Install(*engine);
  // An empty reference does not prove that the object is gone, so the scene is searched by name
  // before a new node is created.
  if (!SFSObj_)
    if (Node* existing = engine->Find(kObjectName)) SFSObj_ = existing->GetComponent<SFS>();
  if (!SFSObj_) {
    Node* node = engine->CreateNode(kObjectName);
    SFSObj_ = node->AddComponent<SFS>();
    engine->DontDestroyOnLoad(node);
  }
  SFS* component = SFSObj_.get();
  // Wiring is also redone when the component is still hooked to a client other than the current
  // one.
  if (!component->listenersAssigned_ || component->wiredClient_ != client_.get()) component->AssignListeners();
}

void SFS::OnEnable() {
  if (!SFSObj_) SFSObj_ = this;
  if (SFSObj_.get() == this) AssignListeners();  // one wiring per client, even if a second "SFS" object appears
}

void SFS::Update() {
  // Only the component that `SFSObj_` refers to pumps. A second one would deliver events and send
  // keep-alives twice per frame.
  if (SFSObj_.get() != this) return;
  // Runs before ProcessEvents, so a client parked during the last frame's delivery is freed when
  // none of its code is on the call stack.
  discardedClients_.clear();  // outside their own delivery now
  if (!client_) return;
  const double now = Time::realtimeSinceStartup();
  // With the interval at 20, a keep-alive sent at 100.0 is followed by the next on the first frame
  // at or after 120.0.
  if (connectedToServer_ && now - lastKeepAlive_ >= kKeepAliveSeconds) {
    client_->SendKeepAlive();
    lastKeepAlive_ = now;
  }
  deadline_.Watch(*client_, now, timeouts_);
  client_->ProcessEvents();
}

void SFS::OnDisable() { Detach(this); }

void SFS::OnDestroy() { Detach(this); }

void SFS::Detach(SFS* component) {
  // The shared reference is cleared only if it names this component, so a surplus one going away
  // does not cut off the active one. Being called from both OnDisable and OnDestroy does no harm,
  // as the second RemoveListeners finds nothing wired.
  if (SFSObj_.get() == component) SFSObj_ = {};
  component->RemoveListeners();
}

void SFS::AssignListeners() {
  // Makes repeated calls cheap and keeps each handler registered once per client; a second
  // registration would run every handler twice for one event.
  if (listenersAssigned_ && wiredClient_ == client_.get()) return;
  // The old ids belong to the previously wired client, so they are withdrawn there before
  // `listenerIds_` is filled with ids from the new one.
  RemoveListeners();
  gc::GameClient& client = sfs();
  using K = gc::EventKind;
  const std::pair<K, void (*)(const gc::Event&)> handlers[] = {
      {K::kConnection, &OnConnection},
      {K::kConnectionLost, &OnConnectionLost},
      {K::kLogin, &OnLogin},
      {K::kLoginError, &OnLoginError},
      {K::kLogout, &OnLogout},
      {K::kRoomJoin, &OnRoomJoin},
      {K::kRoomJoinError, &OnRoomJoinError},
      {K::kUserEnterRoom, &OnUserEnterRoom},
      {K::kUserExitRoom, &OnUserExitRoom},
      {K::kSpectatorToPlayer, &OnSpectatorToPlayer},
      {K::kSpectatorToPlayerError, &OnSpectatorToPlayerError},
      {K::kPlayerToSpectator, &OnPlayerToSpectator},
      {K::kExtensionResponse, &OnExtensionResponse},
      {K::kPublicMessage, &OnPublicMessage},
      {K::kUserVariablesUpdate, &OnUserVariablesUpdate},
      {K::kError, &OnServerError},
  };
  // What a connection reports after a newer attempt has started (a loss queued by a requested
  // Disconnect while nothing pumped, answers that were still on their way) belongs to no screen now.
  for (const auto& [kind, handler] : handlers)
    listenerIds_.push_back(client.AddEventListener(kind, [&client, handler = handler](const gc::Event& e) {
      // The comparison is made at delivery, not at wiring, so one set of listeners keeps filtering
      // correctly when the same client opens another connection.
      if (e.connection != client.connection()) return OnStaleNotification(e);
      handler(e);
    }));
  wiredClient_ = &client;
  listenersAssigned_ = true;
}

void SFS::RemoveListeners() {
  // The ids are given back to the client that issued them, which need not be the current
  // `client_`. That client must still exist at this point.
  if (wiredClient_ != nullptr)
    for (auto id : listenerIds_) wiredClient_->RemoveEventListener(id);
  listenerIds_.clear();
  wiredClient_ = nullptr;
  listenersAssigned_ = false;
}

}  // namespace ludo
